#!/usr/bin/env bash
# A start never waits on what stands at a settings file's name in the data folder: with a named pipe or a
# folder at defaults.json (and at cloud.conf, with cloud storage on) the headless start sets defaults.json
# aside, does not use cloud.conf, says why on standard error, and ends with its picture. A start still
# waiting after 60 s fails the test rather than holding it (one that waits on a pipe never ends).
#   settings_at_odd_names.sh APP
set -euo pipefail
app=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

plant() {  # plant KIND PATH
  if [ "$1" = pipe ]; then mkfifo "$2"; else mkdir "$2"; fi
}
told() {  # how the start names KIND
  if [ "$1" = pipe ]; then echo "it is a named pipe"; else echo "it is a folder"; fi
}

failed=0
for kind in pipe folder; do
  for name in defaults.json cloud.conf; do
    data="$work/$kind-$name"
    mkdir -p "$data"
    # cloud.conf is read only with cloud storage on.
    [ "$name" = cloud.conf ] && echo '{"CLOUD_STORAGE": true}' >"$data/defaults.json"
    plant "$kind" "$data/$name"
    start=$(date +%s.%N)
    status=0
    timeout 60 "$app" --headless --screenshot "$data/shot.png" --data-dir "$data" >/dev/null 2>"$data/err" ||
      status=$?
    took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    if [ "$name" = defaults.json ]; then
      expected="Defaults: cannot read $data/defaults.json ($(told "$kind")); moved it to $data/defaults.json.corrupt-"
    else
      expected="Cloud storage setting in $data/cloud.conf not used: $(told "$kind")"
    fi
    if [ "$status" -ne 0 ] || [ ! -s "$data/shot.png" ] || ! grep -qF "$expected" "$data/err"; then
      echo "a $kind at $name: status $status after $took s (124: still waiting), saying:"; cat "$data/err"
      failed=1
    else
      echo "a $kind at $name: the start ended with its picture in $took s"
    fi
  done
done
exit $failed
