#!/usr/bin/env bash
# What a run with sudo (HOME kept, as `sudo -E` keeps it for the display, and the user's umask 077, as sudo keeps it)
# leaves in a user's home folders (or an earlier version's, or an administrator's mishap), met by that user's next
# starts: the start names every file and folder it cannot open on standard error with one command, which names each
# path itself, follows no link and hands over nothing outside them; pasted once as told, the next start is quiet and
# keeps the settings, and nothing of root's is left in the home. The user is nobody, played with setpriv: the test
# runs as root.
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
  (umask 077; timeout 120 "${run[@]}" >/dev/null 2>"$work/$name.err") || status=$?
  echo "$status"
}

# told_command NAME: the command the start NAME told on standard error
told_command() { sed -n 's/.*for example with \(.*\)) and restart Tinctura.*/\1/p' "$work/$1.err" | head -n 1; }

# run_the_command NAME: the command the start NAME told, pasted as told: sudo's steps as root, the rest as the user.
run_the_command() {
  local rest step
  rest=$(told_command "$1")
  [ -n "$rest" ] || { echo "$1 told no command"; return 1; }
  while [ -n "$rest" ]; do
    step=${rest%% and then *}
    [ "$step" = "$rest" ] && rest="" || rest=${rest#* and then }
    if [[ $step == "sudo "* ]]; then sh -c "${step#sudo }" || fail "$1's command failed: $step"
    else "${as_user[@]}" sh -c "$step" || fail "$1's command failed: $step"; fi
  done
}

# nothing_of_roots NAME HOME: nothing in the home is root's, and the user makes folders of their own beside the app's
nothing_of_roots() {
  local left
  left=$(find "$2" -user root)
  [ -z "$left" ] || { fail "$1: root's in the home: $left"; ls -laR "$2"; }
  "${as_user[@]}" mkdir "$2/.config/other" "$2/.local/share/other" || fail "$1: the user cannot make their folders"
}

# find_command FOLDER...: the command that gives back folders whose contents the user may not look at
find_command() { echo "sudo find $* -xdev -uid 0 \\( -type d -o -type f -links 1 \\) -exec chown -h nobody {} +"; }

expect_told() {  # expect_told NAME TEXT
  grep -qF -- "$2" "$work/$1.err" || { fail "$1 does not tell: $2"; cat "$work/$1.err"; }
}
# quiet_and_counted NAME HOME COUNT: the start NAME told nothing closed, and the settings count COUNT starts
quiet_and_counted() {
  if grep -q "cannot be opened\|cannot be used" "$work/$1.err"; then fail "$1 is not quiet"; cat "$work/$1.err"; fi
  grep -q "\"APP_OPEN_TIMES\": $3\b" "$2/.config/tinctura/defaults.json" ||
    { fail "$1: the settings do not count $3 starts"; cat "$2/.config/tinctura/defaults.json"; }
}

# A first start ever with sudo, on a home without ~/.config and ~/.local: the folders on the way are made the user's,
# the app's two folders root's, with all they hold. The user's start is refused at the lock, naming both folders (what
# they hold cannot be looked at, so they are given back with it); after the command, starts are quiet and count on
# from the run with sudo's settings, and nothing of root's is left.
home=$(home_of_the_user first)
[ "$(start root "$home" first-sudo)" = 0 ] || fail "the run with sudo did not start"
for folder in .config .local .local/share; do
  [ "$(stat -c %U "$home/$folder")" = nobody ] || fail "the run with sudo made $folder $(stat -c %U "$home/$folder")'s"
done
status=$(start user "$home" first-refused)
[ "$status" = 1 ] || fail "the start after a first run with sudo: status $status"
expect_told first-refused "Make them yours again (for example with $(find_command "$home/.config/tinctura" "$home/.local/share/tinctura")) and restart Tinctura."
run_the_command first-refused
[ "$(start user "$home" first-mended)" = 0 ] || fail "the start after the command did not start"
quiet_and_counted first-mended "$home" 2
nothing_of_roots first-mended "$home"
start user "$home" first-again >/dev/null
quiet_and_counted first-again "$home" 3

# The same, with the data folder alone given back by hand: the start names the settings folder, whose settings it
# could not read and would lose.
home=$(home_of_the_user partly)
start root "$home" partly-sudo >/dev/null
chown -R nobody: "$home/.local/share/tinctura"
[ "$(start user "$home" partly-closed)" = 0 ] || fail "the start with the settings folder closed did not start"
expect_told partly-closed "Your settings could not be read: the folder $home/.config/tinctura cannot be opened, as it belongs to another user. Make it yours again (for example with $(find_command "$home/.config/tinctura")) and restart Tinctura."
run_the_command partly-closed
start user "$home" partly-mended >/dev/null
quiet_and_counted partly-mended "$home" 2

# The folders on the way root's and closed (~/.config, ~/.local, ~/.local/share, as an earlier version's run with
# sudo left them): the start cannot make its data folder, and says so once, naming the closed folders on the way with
# the command that gives them back with what they hold.
home=$(home_of_the_user earlier)
(umask 077; mkdir -p "$home/.config" "$home/.local/share")
start root "$home" earlier-sudo >/dev/null
[ "$(start user "$home" earlier-refused)" = 1 ] || fail "the start below closed folders was not refused"
expect_told earlier-refused "Tinctura cannot make its data folder. The data folder $home/.local/share/tinctura could not be made: Permission denied. The folders $home/.config and .local cannot be opened, as they belong to another user. Make them yours again (for example with $(find_command "$home/.config" "$home/.local")) and restart Tinctura. Or start with another --data-dir."
[ "$(wc -l <"$work/earlier-refused.err")" = 1 ] || { fail "the refusal is told more than once"; cat "$work/earlier-refused.err"; }
run_the_command earlier-refused
start user "$home" earlier-mended >/dev/null
quiet_and_counted earlier-mended "$home" 2
nothing_of_roots earlier-mended "$home"

# The pictures folder as an earlier version's run with sudo left it in a fresh home: ~/Pictures root's and closed, with
# the app's folder and a picture in it. The one command of the user's start names it beside the app's folders, given
# back with what it holds; once it has run, nothing of root's is left.
home=$(home_of_the_user pictures)
(umask 077; mkdir -p "$home/Pictures/Tinctura" && echo "a picture" >"$home/Pictures/Tinctura/combination-1.png")
start root "$home" pictures-sudo >/dev/null
[ "$(start user "$home" pictures-refused)" = 1 ] || fail "the start after a run with sudo beside closed pictures was not refused"
expect_told pictures-refused "Make them yours again (for example with $(find_command "$home/.config/tinctura" "$home/.local/share/tinctura" "$home/Pictures")) and restart Tinctura."
run_the_command pictures-refused
start user "$home" pictures-mended >/dev/null
quiet_and_counted pictures-mended "$home" 2
nothing_of_roots pictures-mended "$home"

# A ~/.config of root's with nothing of the app's in it (an administrator's mishap): no setting can be saved there,
# which the start tells with the command; once it has run, the settings are kept.
home=$(home_of_the_user config)
mkdir -m 755 "$home/.config"
[ "$(start user "$home" config-closed)" = 0 ] || fail "the start below a ~/.config of root's did not start"
expect_told config-closed "Your settings cannot be saved: the folder $home/.config cannot be opened, as it belongs to another user. Make it yours again (for example with sudo chown -h nobody $home/.config) and restart Tinctura. Until then changes to the settings last only until Tinctura ends."
run_the_command config-closed
start user "$home" config-mended >/dev/null
quiet_and_counted config-mended "$home" 1
start user "$home" config-again >/dev/null
quiet_and_counted config-again "$home" 2
nothing_of_roots config-again "$home"

# defaults.json and cloud.conf as links to files of root's elsewhere, one symbolic and one hard (as a backup made with
# cp -al leaves), each way round, beside the store's files of root's: the command names the store's files and never a
# link, which the start tells with what to do; the files outside stay root's, as they were, when the command has run.
# Done as told, the next start is quiet.
link() {  # link KIND FILE NAME
  if [ "$1" = symbolic ]; then ln -s "$2" "$3"; else ln "$2" "$3"; fi
}
told_link() {  # told_link KIND FILE: what the start says stands at a name linked to FILE
  if [ "$1" = symbolic ]; then echo "as it is a symbolic link to $2, a file of another user's. Point the link at a file of yours, or remove it, and restart Tinctura."
  else echo "as it is one of 2 names of a file of another user's. Remove this name and restart Tinctura: the file stays as it is at its other names."; fi
}
for kinds in "hard symbolic" "symbolic hard"; do
  read -r settings cloud <<<"$kinds"
  home=$(home_of_the_user "links-$settings")
  config=$home/.config/tinctura
  # With cloud storage on, the run with sudo makes the store's files.
  mkdir -p "$config" && echo '{"CLOUD_STORAGE": true}' >"$config/defaults.json"
  chown -R nobody: "$home/.config"
  start root "$home" "links-$settings-sudo" >/dev/null
  chown nobody: "$config" "$home/.local/share/tinctura"
  for file in defaults cloud; do
    echo "{\"APP_OPEN_TIMES\": 40}" >"$work/$file-$settings" && chmod 600 "$work/$file-$settings"
  done
  rm "$config/defaults.json"
  link "$settings" "$work/defaults-$settings" "$config/defaults.json"
  link "$cloud" "$work/cloud-$settings" "$config/cloud.conf"
  name=links-$settings-closed
  [ "$(start user "$home" "$name")" = 0 ] || fail "$name did not start"
  expect_told "$name" "$(told_link "$settings" "$work/defaults-$settings")"
  expect_told "$name" "$(told_link "$cloud" "$work/cloud-$settings")"
  case "$(told_command "$name")" in
    *defaults.json* | *cloud.conf*) fail "$name names a link in its command"; cat "$work/$name.err" ;;
    "sudo chown -h nobody $home/.local/share/tinctura/DataModel.sqlite"*) ;;
    *) fail "$name told the command: $(told_command "$name")" ;;
  esac
  run_the_command "$name"
  for file in defaults cloud; do
    [ "$(stat -c '%U %a' "$work/$file-$settings")" = "root 600" ] || fail "$name: the command changed $file's file outside"
  done
  name=links-$settings-told
  start user "$home" "$name" >/dev/null
  expect_told "$name" "$(told_link "$settings" "$work/defaults-$settings")"
  [ -z "$(told_command "$name")" ] || fail "$name told a command: $(told_command "$name")"
  "${as_user[@]}" rm "$config/defaults.json" "$config/cloud.conf"
  start user "$home" "links-$settings-mended" >/dev/null
  quiet_and_counted "links-$settings-mended" "$home" 1
  nothing_of_roots "links-$settings-mended" "$home"
done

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
