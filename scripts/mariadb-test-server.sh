#!/usr/bin/env bash
# Starts a private MariaDB server on 127.0.0.1 for the tests, with its data in a
# temporary folder, and prints the environment the tests read:
#   MORV_TEST_MYSQL_HOST, MORV_TEST_MYSQL_PORT, MORV_TEST_MYSQL_USER,
#   MORV_TEST_MYSQL_PASSWORD, MORV_TEST_MYSQL_SOCKET, MORV_TEST_MYSQL_DIR
# Usage: eval "$(scripts/mariadb-test-server.sh start)"; ... ; scripts/mariadb-test-server.sh stop <dir>
set -euo pipefail
cmd=${1:-start}
if [ "$cmd" = stop ]; then
  dir=${2:-}
  [ -n "$dir" ] || exit 0
  if [ -f "$dir/mariadb.pid" ]; then
    kill "$(cat "$dir/mariadb.pid")" 2>/dev/null || true
    for _ in $(seq 1 50); do [ -f "$dir/mariadb.pid" ] || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  exit 0
fi
port=${MORV_TEST_MYSQL_PORT:-33061}
dir=$(mktemp -d /tmp/morv-mariadb.XXXXXX)
chmod 755 "$dir"
user=morvtest
password=${MORV_TEST_MYSQL_PASSWORD:-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')}
runas=()
# A temporary folder of its own: a server that starts removes the temporary
# table files it finds in its folder, those of other servers too (the tests
# start private servers of their own beside this one).
mkdir -p "$dir/tmp"
[ "$(id -u)" = 0 ] && { chown mysql:mysql "$dir" "$dir/tmp" 2>/dev/null || true; runas=(--user=mysql); }
mariadb-install-db --no-defaults "${runas[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --auth-root-authentication-method=socket \
  --skip-test-db >"$dir/install.log" 2>&1

# Starts the server on the first free port from $port; another server may
# take a port between the check and the bind, so a server that dies at start
# is tried again on the next port.
started=
for _ in $(seq 1 20); do
  while (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; do port=$((port + 1)); done
  mariadbd --no-defaults "${runas[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$dir/mariadb.sock" \
    --pid-file="$dir/mariadb.pid" --port="$port" --bind-address=127.0.0.1 \
    --skip-name-resolve --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --log-error="$dir/error.log" \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    if mariadb --no-defaults -uroot --socket="$dir/mariadb.sock" -e 'SELECT 1' >/dev/null 2>&1; then
      started=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$started" ] && break
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  port=$((port + 1))
done
if [ -z "$started" ]; then
  echo "The MariaDB test server did not start; its log:" >&2
  tail -20 "$dir/error.log" >&2 || true
  exit 1
fi
mariadb --no-defaults -uroot --socket="$dir/mariadb.sock" <<SQL
CREATE USER IF NOT EXISTS '$user'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$user'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
echo "export MORV_TEST_MYSQL_HOST=127.0.0.1"
echo "export MORV_TEST_MYSQL_PORT=$port"
echo "export MORV_TEST_MYSQL_USER=$user"
echo "export MORV_TEST_MYSQL_PASSWORD=$password"
echo "export MORV_TEST_MYSQL_SOCKET=$dir/mariadb.sock"
echo "export MORV_TEST_MYSQL_DIR=$dir"
