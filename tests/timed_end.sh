# Sourced by the window tests that time how fast the app ends on SIGTERM. The app's own work at its
# end takes longer on a busy machine, while a wait on a server or a hung process does not get shorter:
# so each timed end is compared with a plain end of the same app, a reference window without the
# cause under test, ended at the same moment on the same display. An end may take the seconds
# allowed more than the reference took.

# window_of PID: prints the id of PID's visible window once it shows; nothing if PID ends first or no
# window shows within 120 s (a start takes a few seconds, many more on a busy machine).
window_of() {
  local pid=$1 wid="" until=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$until" ]; do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    ended "$pid" && break
    sleep 0.05
  done
  echo "$wid"
}

# reference_window APP DATA LOG: starts the app with no cloud storage on a data folder of its own;
# its process id goes to $reference.
reference_window() {
  mkdir -p "$2"
  env -u TINCTURA_CLOUD "$1" --device phone --data-dir "$2" >"$3" 2>&1 &
  reference=$!
}

# ended PID...: whether every process given has ended (a zombie has).
ended() {
  local pid
  for pid in "$@"; do
    if [ -d "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then return 1; fi
  done
}

# Microseconds since the epoch, without a process per reading.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }

# end_together GIVE_UP TIMED... -- REFERENCE...: sends TERM to every process at once, then prints the
# seconds until all the timed ones ended and until all the reference ones ended ("none" for a group
# still running GIVE_UP seconds later).
end_together() {
  local give_up=$1 timed=() references=() start now timed_took=none reference_took=none
  shift
  while [ "$1" != -- ]; do timed+=("$1"); shift; done
  shift
  references=("$@")
  start=$(now_us)
  kill -TERM "${timed[@]}" "${references[@]}" 2>/dev/null || true
  while :; do
    now=$(now_us)
    if [ "$timed_took" = none ] && ended "${timed[@]}"; then timed_took=$(seconds $((now - start))); fi
    if [ "$reference_took" = none ] && ended "${references[@]}"; then reference_took=$(seconds $((now - start))); fi
    [ "$timed_took" = none ] || [ "$reference_took" = none ] || break
    [ $((now - start)) -le $((give_up * 1000000)) ] || break
    sleep 0.01
  done
  echo "$timed_took $reference_took"
}

# seconds MICROSECONDS: as seconds with two decimals.
seconds() { printf '%d.%02d' $(($1 / 1000000)) $(($1 % 1000000 / 10000)); }

# within TOOK REFERENCE ALLOWED: whether an end that took TOOK seconds (two decimals) is at most ALLOWED
# whole seconds longer than the reference's.
within() {
  [ "$1" != none ] && [ "$2" != none ] && [ $((10#${1/./})) -le $((10#${2/./} + $3 * 100)) ]
}
