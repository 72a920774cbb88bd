#!/usr/bin/env bash
# A start refused because another holds its data folder shows its message box, and still ends within 2 s
# of SIGTERM (as a session manager or a script sends it), leaving no process of it behind: not the box's
# own drawing process either. The folder stays held when its lock file is deleted: a second start is refused
# with the very message it got while the file stood. Needs xvfb-run and xdotool.
#   refused_start.sh APP     prints the seconds from SIGTERM to the end of the refused start
set -euo pipefail
source "$(dirname "$(realpath "$0")")/refusal_box.sh"
app=$(realpath "$1")
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null ||
  { echo "no xvfb-run, xdotool or xwininfo"; exit 77; }
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

work=$(mktemp -d)
first=""
second=""
cleanup() {
  for pid in $first $second; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0

"$app" --device phone --data-dir "$work/data" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 300); do
  [ -n "$(xdotool search --onlyvisible --pid "$first" 2>/dev/null || true)" ] && break
  sleep 0.1
done

# Without a display to show a box in: the refusal on standard error, with the file and after it is deleted.
second_without_box() {  # second_without_box NAME: the refused start's status, its message in $work/NAME.err
  local status=0
  DISPLAY= timeout 60 "$app" --headless --screenshot "$work/never.png" --data-dir "$work/data" \
    >/dev/null 2>"$work/$1.err" || status=$?
  echo "$status"
}
failed=0
status=$(second_without_box with-file)
if [ "$status" -ne 1 ] || ! grep -q "already open on this data folder.* in use by process $first\." "$work/with-file.err"; then
  echo "a second start beside the lock file: status $status"; cat "$work/with-file.err"; failed=1
fi
rm "$work/data/tinctura.lock"
status=$(second_without_box deleted)
if [ "$status" -ne 1 ] || ! cmp -s "$work/with-file.err" "$work/deleted.err"; then
  echo "a second start after the lock file was deleted: status $status, saying"; cat "$work/deleted.err"; failed=1
else
  echo "a second start after the lock file was deleted is refused as before: $(cat "$work/deleted.err")"
fi
[ -e "$work/never.png" ] && { echo "a refused start wrote its screenshot"; failed=1; }

"$app" --device phone --data-dir "$work/data" >"$work/second.log" 2>&1 &
second=$!
box=$(refusal_box "$second")
[ -n "$box" ] || { echo "no message box showed"; cat "$work/second.log"; exit 1; }

# Every process of the refused start: itself and what it forked (the box).
tree="$second $(pgrep -P "$second" | tr '\n' ' ')"
start=$(date +%s.%N)
kill -TERM "$second"
ended=""
for _ in $(seq 1 200); do
  alive=""
  for pid in $tree; do
    if [ -d "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then alive="$alive $pid"; fi
  done
  [ -z "$alive" ] && { ended=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'); break; }
  sleep 0.01
done
[ -z "$ended" ] && kill -KILL $tree 2>/dev/null
wait "$second" 2>/dev/null || true
second=""
if [ -z "$ended" ]; then
  echo "the refused start lives on 2 s after SIGTERM:$alive"; ps -o pid,ppid,stat,cmd -p "${alive// /,}" || true
  failed=1
else
  echo "the refused start and its box ended $ended s after SIGTERM (processes: $tree)"
  awk -v e="$ended" 'BEGIN { exit !(e > 2) }' && failed=1
fi
kill -0 "$first" 2>/dev/null || { echo "the first start did not live on"; cat "$work/first.log"; failed=1; }
kill -TERM "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
first=""
exit $failed
