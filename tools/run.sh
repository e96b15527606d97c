#!/usr/bin/env bash
# Runs the client against the local server from a build folder: tools/run.sh <build folder>.
#
# 1. ddz-server on loopback with free ports and a fresh database under out/run/.
# 2. The desktop client `ddz` against it:
#    - with a display, in its window, for a person to play (close the window to stop);
#    - without one, offscreen in autoplay: the local seat logs in, enters a classic room
#      and plays 3 hands by itself, one progress line per hand, with pictures of the
#      scenes and of each hand's deal and result in out/run/screenshots/.
# 3. Without a display, the headless player `ddz-bot` also plays 1 wildcard hand: the
#    wildcard table scene is not built yet, so the wildcard game is checked through the
#    client core alone. While a scene `ddz` needs is still a stand-in (ddz exits with
#    status 3), ddz-bot plays the classic hands instead.
# The server is stopped on exit, whatever happens; its log stays in out/run/server.log and
# the client's in out/run/client.log.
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
bot_args=(--login-host 127.0.0.1 --login-port "$login_port" --web-host 127.0.0.1
          --web-port "$web_port" --data-dir "$run_dir/bot" --timeout-s 300 --quiet)

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: opening ddz; close its window to stop (log: $run_dir/client.log)"
  "$client" --windowed "${client_args[@]}" 2>"$run_dir/client.log"
  echo "run.sh: done"
  exit 0
fi

echo "run.sh: no display: ddz plays 3 classic hands by itself, offscreen"
status=0
"$client" --offscreen --autoplay --hands 3 --timeout-s 300 --screenshots "$run_dir/screenshots" \
  "${client_args[@]}" 2>"$run_dir/client.log" || status=$?
grep -m 1 "start scene shown after" "$run_dir/client.log" | sed 's/^/run.sh: /' || true
if [ "$status" -eq 3 ]; then
  grep "^ddz: autoplay stopped" "$run_dir/client.log" | tail -n 1 || true
  echo "run.sh: the headless player plays the 3 classic hands instead"
  "$bot" "${bot_args[@]}" --kind 203 --hands 3
elif [ "$status" -ne 0 ]; then
  grep -E "^ddz: autoplay (failed|timed out|interrupted|ended)" "$run_dir/client.log" | tail -n 1 >&2 || true
  echo "run.sh: ddz failed (status $status); see $run_dir/client.log" >&2
  exit 1
else
  echo "run.sh: screenshots in $run_dir/screenshots/"
fi

echo "run.sh: the headless player plays 1 wildcard hand"
"$bot" "${bot_args[@]}" --kind 2001 --hands 1
echo "run.sh: done"
