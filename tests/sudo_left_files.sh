#!/usr/bin/env bash
# What a run with sudo (HOME kept, as `sudo -E` keeps it for the display) leaves in a user's home folders, met by
# that user's next starts: the start names every file and folder it cannot open on standard error with one command,
# which names each path itself and follows no link; pasted once as told, the next start is quiet and keeps the
# settings. The user is nobody, played with setpriv: the test runs as root.
#   sudo_left_files.sh APP
set -euo pipefail
app=$(realpath "$1")
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null || { echo "needs root and setpriv"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -m 1777 "$work/shots"
export ASAN_OPTIONS=detect_leaks=0
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

failed=0
fail() { echo "FAILED: $*"; failed=1; }

home_of_the_user() {  # home_of_the_user NAME: a fresh home folder of the user's, as useradd -m leaves it
  mkdir "$work/$1"
  chown nobody: "$work/$1"
  echo "$work/$1"
}

# start WHO HOME NAME [OPTION...]: a headless start as root or user, with HOME and no XDG folders; prints its status,
# its standard error in $work/NAME.err
start() {
  local who=$1 home=$2 name=$3 status=0
  shift 3
  local run=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home"
             "$app" --headless --screenshot "$work/shots/$name.png" "$@")
  [ "$who" = user ] && run=("${as_user[@]}" "${run[@]}")
  timeout 120 "${run[@]}" >/dev/null 2>"$work/$name.err" || status=$?
  echo "$status"
}

# told_command NAME: the command the start NAME told on standard error
told_command() { sed -n 's/.*for example with \(.*\)) and restart Tinctura.*/\1/p' "$work/$1.err" | head -n 1; }

# run_the_command NAME: the command the start NAME told, pasted as told: sudo's part as root, the rest as the user.
run_the_command() {
  local all first then=""
  all=$(told_command "$1")
  [ -n "$all" ] || { echo "$1 told no command"; return 1; }
  first=${all%% and then *}
  [ "$first" != "$all" ] && then=${all#* and then }
  for step in "$first" "$then"; do
    if [[ $step == "sudo "* ]]; then sh -c "${step#sudo }" || fail "$1's command failed: $step"
    elif [ -n "$step" ]; then "${as_user[@]}" sh -c "$step" || fail "$1's command failed: $step"; fi
  done
}

expect_told() {  # expect_told NAME TEXT
  grep -qF -- "$2" "$work/$1.err" || { fail "$1 does not tell: $2"; cat "$work/$1.err"; }
}
# quiet_and_counted NAME HOME COUNT: the start NAME told nothing closed, and the settings count COUNT starts
quiet_and_counted() {
  if grep -q "cannot be opened\|cannot be used" "$work/$1.err"; then fail "$1 is not quiet"; cat "$work/$1.err"; fi
  grep -q "\"APP_OPEN_TIMES\": $3\b" "$2/.config/tinctura/defaults.json" ||
    { fail "$1: the settings do not count $3 starts"; cat "$2/.config/tinctura/defaults.json"; }
}

# A first start ever with sudo: both folders made root's, with all they hold. The user's start is refused at the
# lock, naming both folders (what they hold cannot be looked at, so they are given back whole); after the command,
# starts are quiet and count on from the run with sudo's settings.
home=$(home_of_the_user first)
[ "$(start root "$home" first-sudo)" = 0 ] || fail "the run with sudo did not start"
status=$(start user "$home" first-refused)
[ "$status" = 1 ] || fail "the start after a first run with sudo: status $status"
expect_told first-refused "Make them yours again (for example with sudo chown -hR nobody $home/.config/tinctura $home/.local/share/tinctura) and restart Tinctura."
run_the_command first-refused
[ "$(start user "$home" first-mended)" = 0 ] || fail "the start after the command did not start"
quiet_and_counted first-mended "$home" 2
start user "$home" first-again >/dev/null
quiet_and_counted first-again "$home" 3

# The same, with the data folder alone given back by hand: the start names the settings folder, whose settings it
# could not read and would lose.
home=$(home_of_the_user partly)
start root "$home" partly-sudo >/dev/null
chown -R nobody: "$home/.local/share/tinctura"
[ "$(start user "$home" partly-closed)" = 0 ] || fail "the start with the settings folder closed did not start"
expect_told partly-closed "Your settings could not be read: the folder $home/.config/tinctura cannot be opened, as it belongs to another user. Make it yours again (for example with sudo chown -hR nobody $home/.config/tinctura) and restart Tinctura."
run_the_command partly-closed
start user "$home" partly-mended >/dev/null
quiet_and_counted partly-mended "$home" 2

# Cloud storage on, a first run with sudo, then the data folder and the settings alone given back by hand (as the
# lock's old message asked): the store's and the stand-in's files and the lock file are root's. The stand-in, in use,
# is named, not set aside; a link planted beside the store (by anything run as the user) is never named nor followed.
home=$(home_of_the_user own)
mkdir -p "$home/.config/tinctura" && echo '{"CLOUD_STORAGE": true}' >"$home/.config/tinctura/defaults.json"
chown -R nobody: "$home/.config"
start root "$home" own-sudo >/dev/null
data=$home/.local/share/tinctura
chown nobody: "$data" "$home/.config/tinctura/defaults.json"
echo "a system file" >"$work/victim" && chmod 600 "$work/victim"
"${as_user[@]}" ln -s "$work/victim" "$data/DataModel.sqlite-x"
[ "$(stat -c %U "$data/CloudDatabase.sqlite")" = root ] || fail "the run with sudo left no stand-in of root's"
[ "$(start user "$home" own-closed)" = 0 ] || fail "the start beside root's files did not start"
expect_told own-closed "and cloud storage cannot be used: the files $data/DataModel.sqlite"
command=$(told_command own-closed)
case "$command" in
  "sudo chown -h nobody $data/DataModel.sqlite"*" $data/CloudDatabase.sqlite"*) ;;
  *) fail "own-closed told the command: $command"; cat "$work/own-closed.err" ;;
esac
if grep -q "DataModel.sqlite-x\|\*" "$work/own-closed.err"; then fail "the command names the link or a pattern"; fi
if ls "$data" | grep -q unreadable; then fail "a file of root's was set aside"; ls -l "$data"; fi
run_the_command own-closed
[ "$(stat -c %U "$work/victim")" = root ] || fail "the command gave the linked file away"
start user "$home" own-mended >/dev/null
quiet_and_counted own-mended "$home" 3
if ls "$data" | grep -q unreadable; then fail "a file was set aside after the command"; ls -l "$data"; fi

# Another user's folder given as the data folder is theirs: refused as before, with no command to take it.
others=$(home_of_the_user others)/data
mkdir -m 700 "$others" && chown 4242:4242 "$others"
status=$(start user "$home" others-refused --data-dir "$others")
[ "$status" = 1 ] || fail "a start on another user's folder: status $status"
expect_told others-refused "cannot be used: Permission denied. Give your user the right to write the lock file and its folder"
if grep -q chown "$work/others-refused.err"; then fail "the refusal offers to take another user's folder"; fi

[ "$failed" = 0 ] && echo "every start told what it should, and each command mended what it named"
exit $failed
