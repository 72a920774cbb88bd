#!/usr/bin/env bash
# A start refused because another holds its data folder shows its message box, and still ends on SIGTERM
# (as a session manager or a script sends it) within 2 s more than a plain window ended at the same moment
# takes, leaving no process of it behind: not the box's own drawing process either. The folder stays held when its lock file is deleted: a second start is refused
# with the very message it got while the file stood. Needs xvfb-run and xdotool.
#   refused_start.sh APP     prints the seconds from SIGTERM to the end of the refused start, and the plain
#                            window's
set -euo pipefail
source "$(dirname "$(realpath "$0")")/refusal_box.sh"
source "$(dirname "$(realpath "$0")")/timed_end.sh"
app=$(realpath "$1")
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null ||
  { echo "no xvfb-run, xdotool or xwininfo"; exit 77; }
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

work=$(mktemp -d)
first=""
second=""
reference=""
cleanup() {
  for pid in $first $second $reference; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0

"$app" --device phone --data-dir "$work/data" >"$work/first.log" 2>&1 &
first=$!
[ -n "$(window_of "$first")" ] || { echo "the first start showed no window"; cat "$work/first.log"; exit 1; }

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
reference_window "$app" "$work/reference" "$work/reference.log"
box=$(refusal_box "$second")
[ -n "$box" ] || { echo "no message box showed"; cat "$work/second.log"; exit 1; }
[ -n "$(window_of "$reference")" ] || { echo "the plain window did not show"; cat "$work/reference.log"; exit 1; }

# Every process of the refused start: itself and what it forked (the box).
read -r -a tree <<<"$second $(pgrep -P "$second" | tr '\n' ' ')"
read -r ended plain < <(end_together 60 "${tree[@]}" -- "$reference")
alive=""
for pid in "${tree[@]}"; do ended "$pid" || alive="$alive $pid"; done
if [ -n "$alive" ]; then
  echo "the refused start lives on 60 s after SIGTERM:$alive"; ps -o pid,ppid,stat,cmd -p "${alive// /,}" || true
  kill -KILL "${tree[@]}" 2>/dev/null || true
fi
[ "$plain" != none ] || kill -KILL "$reference"
wait "$second" 2>/dev/null || true
wait "$reference" 2>/dev/null || true
second=""
reference=""
echo "the refused start and its box ended $ended s after SIGTERM (processes: ${tree[*]}), a plain window $plain s"
within "$ended" "$plain" 2 || failed=1
kill -0 "$first" 2>/dev/null || { echo "the first start did not live on"; cat "$work/first.log"; failed=1; }
kill -TERM "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
first=""
exit $failed
