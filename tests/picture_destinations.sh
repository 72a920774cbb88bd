#!/usr/bin/env bash
# Where a screenshot is asked to go, it goes, and nothing takes that place: a device node, a FIFO with its reader, a
# link to this run's standard output (as /dev/stdout is) whether that is a pipe, a file or a terminal, as root and as
# a user. Only nodes of the test's own are written to, never the machine's /dev.
#   picture_destinations.sh APP
set -uo pipefail
app=$(realpath "${1:?usage: picture_destinations.sh APP}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
export ASAN_OPTIONS=detect_leaks=0
failed=0
fail() { echo "FAILED: $*"; failed=1; }
png_signature=$'\x89PNG'

# shot PATH [RUNNER...]: a headless screenshot to PATH, its standard output and error left to the caller
shot() {
  local path=$1
  shift
  timeout 120 "$@" "$app" --headless --screenshot "$path" --data-dir "$(mktemp -d -p "$work")"
}
is_png() { [ "$(head -c 4 "$1")" = "$png_signature" ]; }
kind_of() { stat -c %F "$1"; }

# A FIFO: its reader gets the picture, and the FIFO stays.
mkfifo "$work/fifo"
cat "$work/fifo" >"$work/from-fifo.png" &
reader=$!
shot "$work/fifo" || fail "the screenshot to a FIFO failed"
if [ "$(kind_of "$work/fifo")" = fifo ]; then
  wait "$reader"
  is_png "$work/from-fifo.png" || fail "the FIFO's reader got no picture"
else
  fail "the FIFO was replaced by a $(kind_of "$work/fifo")"
  kill "$reader"  # it would wait for ever
fi

# A link to standard output, in a folder of the test's own: down a pipe, into a file, onto a terminal.
ln -s /proc/self/fd/1 "$work/stdout"
shot "$work/stdout" | cat >"$work/piped.png"
is_png "$work/piped.png" || fail "nothing came down the pipe"
shot "$work/stdout" >"$work/redirected.png" || fail "the screenshot to standard output redirected to a file failed"
is_png "$work/redirected.png" || fail "the file standard output went to holds no picture"
if command -v script >/dev/null; then
  script -qec "$(printf '%q ' "$app") --headless --screenshot $(printf '%q' "$work/stdout") --data-dir $(printf '%q' "$work/tty-data")" \
    "$work/typescript" >/dev/null </dev/null || fail "the screenshot onto a terminal failed"
  grep -qa PNG "$work/typescript" || fail "the terminal was sent no picture"
fi
[ "$(kind_of "$work/stdout")" = "symbolic link" ] || fail "the link to standard output was replaced"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  # As a user, who may make nothing beside /dev/stdout.
  mkdir "$work/user-data" && chown nobody: "$work/user-data"
  setpriv --reuid=65534 --regid=65534 --clear-groups -- env HOME="$work" "$app" --headless --screenshot /dev/stdout \
    --data-dir "$work/user-data" 2>"$work/user.err" | cat >"$work/user.png"
  is_png "$work/user.png" || { fail "as a user, /dev/stdout got no picture"; cat "$work/user.err"; }
  # As root with a HOME of the user's (sudo -E): a screenshot saved in the home is the user's.
  mkdir "$work/home" && chown nobody: "$work/home"
  HOME=$work/home shot "$work/home/shot.png" 2>"$work/sudo.err" || { fail "the run with sudo did not save"; cat "$work/sudo.err"; }
  [ "$(stat -c %U "$work/home/shot.png")" = nobody ] || fail "a run with sudo left a screenshot of root's in the home"
  # As root, a device node of the test's own such as /dev/null: written to, never replaced.
  if mknod -m 666 "$work/null" c 1 3 2>/dev/null; then
    shot "$work/null" || fail "the screenshot to a device failed"
    [ "$(kind_of "$work/null")" = "character special file" ] || fail "the device was replaced by a $(kind_of "$work/null")"
  fi
fi
exit $failed
