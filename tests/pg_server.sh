#!/usr/bin/env bash
# A throwaway database server for the cloud storage tests: a fresh cluster in DIR, reachable only through
# the Unix socket in DIR, with trust for the role "tinctura". The server refuses to run as root, so under
# root it runs as the "postgres" user (or "nobody").
#   pg_server.sh start DIR   prints the shell lines that point the tests at it
#   pg_server.sh stop DIR    stops it and removes DIR
#   pg_server.sh pause DIR / resume DIR   stops and starts it again, keeping its data
#   pg_server.sh snapshot DIR   copies its data folder while it is stopped, as a file-system snapshot does
#   pg_server.sh putback DIR    puts that copy back in place of its data folder
#   pg_server.sh standby DIR    starts a streaming copy of it (pg_basebackup -R) in DIR/standby, reachable through
#                               the socket in DIR/standby-socket
#   pg_server.sh lag DIR        once the copy has replayed all the server wrote, cuts it off: it lags from then on
#   pg_server.sh failover DIR   the server stops as in a crash, and the copy is promoted in its place
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "pg_server.sh: no PostgreSQL server installed" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    local user=postgres
    id "$user" >/dev/null 2>&1 || user=nobody
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

ctl() { as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 "$@" >/dev/null; }
standby_ctl() { as_server "$bin/pg_ctl" -D "$dir/standby" -l "$dir/standby.log" -w -t 30 "$@" >/dev/null; }

# Waits up to 30 s for a query on the maintenance database at socket folder $1 to give $2.
await() {
  for _ in $(seq 300); do
    [ "$(psql -X -At -d "host=$1 user=tinctura dbname=postgres" -c "$3")" != "$2" ] || return 0
    sleep 0.1
  done
  echo "pg_server.sh: waited in vain for $3 to give $2" >&2
  return 1
}

case "$action" in
  start)
    mkdir -p "$dir/socket"
    chmod 755 "$dir"
    [ "$(id -u)" -ne 0 ] || chown -R "$(id postgres >/dev/null 2>&1 && echo postgres || echo nobody)" "$dir"
    as_server "$bin/initdb" -D "$dir/data" -U tinctura --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
    printf "listen_addresses = ''\nunix_socket_directories = '%s'\nfsync = off\n" "$dir/socket" |
      as_server tee -a "$dir/data/postgresql.conf" >/dev/null
    ctl start
    echo "export TINCTURA_TEST_PG='host=$dir/socket user=tinctura'"
    echo "export TINCTURA_TEST_PG_SCRIPT='$(realpath "$0")'"
    ;;
  pause) ctl -m immediate stop ;;
  resume) ctl start ;;
  snapshot)
    ctl stop
    as_server rm -rf "$dir/snapshot"
    as_server cp -a "$dir/data" "$dir/snapshot"
    ctl start
    ;;
  putback)
    ctl -m immediate stop
    as_server rm -rf "$dir/data"
    as_server cp -a "$dir/snapshot" "$dir/data"
    ctl start
    ;;
  standby)
    as_server "$bin/pg_basebackup" -D "$dir/standby" -R -c fast -d "host=$dir/socket user=tinctura"
    as_server mkdir -p "$dir/standby-socket"
    printf "unix_socket_directories = '%s'\n" "$dir/standby-socket" | as_server tee -a "$dir/standby/postgresql.conf" >/dev/null
    standby_ctl start
    ;;
  lag)
    written=$(psql -X -At -d "host=$dir/socket user=tinctura dbname=postgres" -c "SELECT pg_current_wal_lsn()")
    await "$dir/standby-socket" t "SELECT pg_last_wal_replay_lsn() >= '$written'"
    psql -X -q -d "host=$dir/standby-socket user=tinctura dbname=postgres" \
      -c "ALTER SYSTEM SET primary_conninfo = ''" -c "SELECT pg_reload_conf()" >/dev/null
    await "$dir/standby-socket" 0 "SELECT count(*) FROM pg_stat_wal_receiver"
    ;;
  failover)
    ctl -m immediate stop
    standby_ctl promote
    ;;
  stop)
    [ ! -d "$dir/standby" ] || standby_ctl -m immediate stop || true
    [ ! -f "$dir/data/postmaster.pid" ] || ctl -m immediate stop || true
    rm -rf "$dir"
    ;;
  *) echo "usage: pg_server.sh start|stop|pause|resume|snapshot|putback|standby|lag|failover DIR" >&2; exit 2 ;;
esac
