#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, in a folder of its own.
#   test-postgres.sh start FOLDER   makes a cluster in FOLDER, starts it on 127.0.0.1 and a free
#                                   port (socket in FOLDER) and prints the URI of its superuser
#   test-postgres.sh restart FOLDER stops it (ending every session) and starts it again
#   test-postgres.sh pause FOLDER   stops it (ending every session), keeping its data
#   test-postgres.sh resume FOLDER  starts a paused server again on the same port
#   test-postgres.sh stop FOLDER    stops it at once and removes FOLDER
# The server refuses to run as root: as root it runs as the system user korvtest (made when
# missing), otherwise as the calling user. As root it also gets a tablespace korv_small on a
# 2 MB file system of its own, which the tests fill to see a full disk.
set -euo pipefail

command=${1:-}
folder=${2:-}
if [ -z "$command" ] || [ -z "$folder" ]; then
  echo "usage: $0 start|restart|stop FOLDER" >&2
  exit 2
fi

bindir=$(pg_config --bindir 2>/dev/null || true)
if [ ! -x "$bindir/pg_ctl" ]; then
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
fi
if [ ! -x "$bindir/pg_ctl" ]; then
  echo "PostgreSQL server programs not found (Debian package postgresql)" >&2
  exit 1
fi

as_server_user() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u korvtest -- "$@"
  else
    "$@"
  fi
}

start_server() {
  as_server_user "$bindir/pg_ctl" --pgdata="$folder/data" --log="$folder/server.log" --wait \
    --options="$(cat "$folder/options")" start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
}

case "$command" in
start)
  mkdir -p "$folder"
  if [ "$(id -u)" = 0 ]; then
    id korvtest >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin korvtest
    chown korvtest "$folder"
  fi
  chmod 700 "$folder"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" >"$folder/password"
  if [ "$(id -u)" = 0 ]; then
    chown korvtest "$folder/password"
  fi
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_server_user "$bindir/initdb" --pgdata="$folder/data" --username=korv --pwfile="$folder/password" \
    --auth-host=scram-sha-256 --auth-local=trust --encoding=UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
  # Thrown away afterwards: nothing is flushed to disk.
  echo "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$folder -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" >"$folder/options"
  start_server

  uri="postgresql://korv:$password@127.0.0.1:$port/postgres"
  if [ "$(id -u)" = 0 ] && mkdir "$folder/small" &&
     mount -t tmpfs -o size=2m,mode=700,uid="$(id -u korvtest)" tmpfs "$folder/small"; then
    psql --quiet --no-psqlrc "$uri" -c "CREATE TABLESPACE korv_small LOCATION '$folder/small'" >/dev/null ||
      echo "no small tablespace: full disks are not tested on this server" >&2
  fi
  echo "$uri"
  ;;
restart)
  as_server_user "$bindir/pg_ctl" --pgdata="$folder/data" --log="$folder/server.log" --wait \
    --mode=fast restart >/dev/null
  ;;
pause)
  as_server_user "$bindir/pg_ctl" --pgdata="$folder/data" --wait --mode=fast stop >/dev/null
  ;;
resume)
  start_server
  ;;
stop)
  if [ -d "$folder/data" ]; then
    as_server_user "$bindir/pg_ctl" --pgdata="$folder/data" --mode=immediate stop >/dev/null 2>&1 || true
  fi
  if mountpoint -q "$folder/small" 2>/dev/null; then
    umount "$folder/small"
  fi
  rm -rf "$folder"
  ;;
*)
  echo "usage: $0 start|restart|pause|resume|stop FOLDER" >&2
  exit 2
  ;;
esac
