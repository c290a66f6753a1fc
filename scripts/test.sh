#!/usr/bin/env bash
# Installs what is missing, builds everything (plus a sanitizer build of the
# non-widget libraries), starts a private MariaDB server and runs every test
# once (those of the non-widget libraries under the sanitizers).
# The optimised tree build/ is configured with its own options each time
# (tests in), whatever configured it before; a tree without tests fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh

jobs=$(nproc)
echo "== build (optimised)"
scripts/build.sh optimised
echo "== build (address and undefined-behaviour sanitizers, non-widget libraries)"
# -O1 keeps the sanitizers' reports exact and runs the tests much faster than -O0.
scripts/build.sh build-san -DMORV_TESTS=ON -DMORV_SANITIZE=ON -DMORV_WIDGETS=OFF -DMORV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1"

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

# The tests of the libraries without windows run once, under the sanitizers;
# the optimised tree builds and runs the rest (the update tool's tests in
# both: built with windows they also start the windowed tool). Many tests
# wait on the database server, so one more test than cores keeps the cores
# busy.
status=0
echo "== tests under sanitizers"
(cd build-san && ctest --no-tests=error --output-on-failure -j"$((jobs + 1))" --timeout 600) || status=1
echo "== tests"
(cd build && ctest --no-tests=error --output-on-failure -j"$((jobs + 1))" --timeout 600) || status=1
exit $status
