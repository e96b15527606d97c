#!/usr/bin/env bash
# Runs the client against the local server from a build folder: tools/run.sh <build folder>.
#
# 1. A start-up check of the desktop program (offscreen, 3 s).
# 2. ddz-server on loopback with free ports and a fresh database under out/run/.
# 3. The headless player against it: 3 classic hands and 1 wildcard hand, one result line
#    per hand. With a display the player runs with its log in this terminal (the window-based
#    client comes with the user interface work).
# The server is stopped on exit, whatever happens; its log stays in out/run/server.log.
set -euo pipefail

build="${1:-build}"
client="$build/platform/desktop/ddz"
bot="$build/platform/desktop/ddz-bot"
server="$build/server/ddz-server"
for program in "$client" "$bot" "$server"; do
  if [ ! -x "$program" ]; then
    echo "run.sh: $program is missing; build first (make build)" >&2
    exit 1
  fi
done

run_dir="out/run"
rm -rf "$run_dir"
mkdir -p "$run_dir"

server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    echo "run.sh: ddz-server stopped"
  fi
  server_pid=""
}
trap stop_server EXIT
trap 'exit 130' INT TERM

echo "run.sh: start-up check of the client (offscreen, 3 s)"
"$client" --offscreen --seconds 3 --data-dir "$run_dir/client" 2>"$run_dir/client.log"

echo "run.sh: starting ddz-server on loopback"
"$server" --login-port 0 --web-port 0 --db "$run_dir/server.db" --robots 2 \
  --robot-delay-ms 300 --seed 1 >"$run_dir/server.out" 2>"$run_dir/server.log" &
server_pid=$!

# The first line of the server's output names its ports.
ports=""
for _ in $(seq 1 100); do
  ports="$(head -n 1 "$run_dir/server.out" 2>/dev/null || true)"
  [ -n "$ports" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run.sh: ddz-server did not start; see $run_dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ ! "$ports" =~ ^ddz-server\ login_port=([0-9]+)\ web_port=([0-9]+)$ ]]; then
  echo "run.sh: unexpected first line from ddz-server: \"$ports\"" >&2
  exit 1
fi
login_port="${BASH_REMATCH[1]}"
web_port="${BASH_REMATCH[2]}"
echo "run.sh: ddz-server is up (login port $login_port, web port $web_port)"

bot_args=(--login-host 127.0.0.1 --login-port "$login_port" --web-host 127.0.0.1
          --web-port "$web_port" --data-dir "$run_dir/bot" --timeout-s 300)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: the window-based client comes with the user interface work;"
  echo "run.sh: the headless player plays here instead, with its log in this terminal"
else
  bot_args+=(--quiet)
fi

echo "run.sh: playing 3 classic hands"
"$bot" "${bot_args[@]}" --kind 203 --hands 3
echo "run.sh: playing 1 wildcard hand"
"$bot" "${bot_args[@]}" --kind 2001 --hands 1
echo "run.sh: done"
