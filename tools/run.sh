#!/usr/bin/env bash
# Runs the client against the local server from a build folder: tools/run.sh <build folder>.
#
# 1. ddz-server on loopback with free ports and a fresh database under out/run/.
# 2. The desktop client `ddz` against it:
#    - with a display, in its window, for a person to play (close the window to stop);
#    - without one, offscreen in autoplay: the local seat logs in, enters a classic room
#      and plays 3 hands by itself, one progress line per hand, with pictures of the
#      scenes and of each hand's deal and result in out/run/screenshots/; then it logs in
#      again, enters a wildcard room and plays 1 wildcard hand, with its pictures (the
#      reveal of the wildcard rank too) in out/run/screenshots/wildcard/.
# The server is stopped on exit, whatever happens; its log stays in out/run/server.log and
# the client's in out/run/client.log (out/run/client-wildcard.log for the wildcard hand).
set -euo pipefail

build="${1:-build}"
client="$build/platform/desktop/ddz"
server="$build/server/ddz-server"
for program in "$client" "$server"; do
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

client_args=(--login "127.0.0.1:$login_port" --web "127.0.0.1:$web_port"
             --data-dir "$run_dir/client")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: opening ddz; close its window to stop (log: $run_dir/client.log)"
  "$client" --windowed "${client_args[@]}" 2>"$run_dir/client.log"
  echo "run.sh: done"
  exit 0
fi

# One autoplay run: autoplay KIND HANDS SCREENSHOTS LOG. A failure ends the script.
autoplay() {
  local kind="$1" hands="$2" shots="$3" log="$4" status=0
  "$client" --offscreen --autoplay --kind "$kind" --hands "$hands" --timeout-s 300 \
    --screenshots "$shots" "${client_args[@]}" 2>"$log" || status=$?
  grep -m 1 "start scene shown after" "$log" | sed 's/^/run.sh: /' || true
  if [ "$status" -ne 0 ]; then
    grep -E "^ddz: autoplay (stopped|failed|timed out|interrupted|ended)" "$log" | tail -n 1 >&2 || true
    echo "run.sh: ddz failed at the $kind table (status $status); see $log" >&2
    exit 1
  fi
  echo "run.sh: screenshots in $shots/"
}

echo "run.sh: no display: ddz plays 3 classic hands by itself, offscreen"
autoplay classic 3 "$run_dir/screenshots" "$run_dir/client.log"
echo "run.sh: ddz plays 1 wildcard hand by itself, offscreen"
autoplay wildcard 1 "$run_dir/screenshots/wildcard" "$run_dir/client-wildcard.log"
echo "run.sh: done"
