#!/usr/bin/env bash
# Installs what is missing, builds everything (plus a build of the libraries,
# windows and programs under the sanitizers), starts a private MariaDB server
# and runs every test once: the window tests of the cards, lists, pages,
# views and program, and the tests of the libraries without windows, under
# the sanitizers; the others in the optimised tree.
# The optimised tree build/ is configured with its own options each time
# (tests in), whatever configured it before; a tree without tests fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh

jobs=$(nproc)
echo "== build (optimised)"
scripts/build.sh optimised
echo "== build (address and undefined-behaviour sanitizers)"
scripts/build.sh sanitized

echo "== MariaDB test server"
servidor=$(scripts/mariadb-test-server.sh start) || { echo "The MariaDB test server could not be started." >&2; exit 1; }
eval "$servidor"
trap 'scripts/mariadb-test-server.sh stop "${MORV_TEST_MYSQL_DIR:-}"' EXIT
export MORV_TEST_REQUIRE_MYSQL=1
export MORV_TEST_REQUIRE_SQLFLUFF=1
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each test runs once: those build.sh lists under the sanitizers, the rest in
# the optimised tree. Many tests wait on the database server, so one more
# test than cores keeps the cores busy.
status=0
echo "== tests under sanitizers"
(cd build-san && ctest --no-tests=error --output-on-failure -j"$((jobs + 1))" --timeout 600) || status=1
echo "== tests"
(cd build && ctest --no-tests=error --output-on-failure -j"$((jobs + 1))" --timeout 600) || status=1
exit $status
