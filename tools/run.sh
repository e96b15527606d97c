#!/usr/bin/env bash
# Runs the desktop client from a build folder: tools/run.sh <build folder>.
# For now it starts the client offscreen for a few seconds on its first (placeholder)
# scene. The local server and the real scenes come in later work; then this script will
# start ddz-server on loopback and point the client at it.
set -euo pipefail

build="${1:-build}"
client="$build/platform/desktop/ddz"
if [ ! -x "$client" ]; then
  echo "run.sh: $client is missing; build first (make build)" >&2
  exit 1
fi

echo "run.sh: starting the client offscreen for 3 s (no local server and no real scenes yet;"
echo "run.sh: they come in later work)"
"$client" --offscreen --seconds 3
