#!/usr/bin/env bash
# Configures and builds one build folder.
#   build.sh <folder> [cmake options...]   configures <folder> with the options and builds all of it
#   build.sh optimised [targets...]        the optimised tree build/ that the run and test commands
#                                          share (tests and benchmarks configured in, one build type
#                                          and one set of flags), building only the targets named
#                                          (all when none)
#   build.sh sanitized [targets...]        the sanitizer tree build-san/ of the test command (the
#                                          programs and the tests that run under AddressSanitizer and
#                                          UBSan), building only the targets named (all when none)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
targets=()
# Test folders whose programs run under the sanitizers (the sanitizer tree of
# test.sh); the optimised tree builds and runs the others, so that each test
# runs once.
sanitized_tests="common;data;roster;db;updater;records;views;browser;pages;app"
if [ "$dir" = sanitized ]; then
  dir=$root/build-san
  # The libraries and windows built with AddressSanitizer and UBSan, with the
  # test programs of the folders above. -O1 keeps the reports exact and runs
  # the tests much faster than -O0.
  options=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DMORV_WIDGETS=ON -DMORV_TESTS=ON
           -DMORV_BENCH=OFF -DMORV_SANITIZE=ON "-DMORV_TESTS_INCLUDE=$sanitized_tests" "-DMORV_TESTS_SKIP=")
  targets=("$@")
elif [ "$dir" = optimised ]; then
  dir=$root/build
  # The optimised tree needs no debug information; leaving it out halves the
  # compile time on small machines. Every option is given each time, so a
  # folder configured otherwise before is brought back to these. The tests
  # that run under the sanitizers instead (build-san, see test.sh) are left
  # out of this tree.
  options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DMORV_WIDGETS=ON -DMORV_TESTS=ON
           -DMORV_BENCH=ON -DMORV_SANITIZE=OFF "-DMORV_TESTS_SKIP=$sanitized_tests")
  targets=("$@")
else
  options=("$@")
fi
launcher=()
# A compiler cache, where the machine has one, makes repeated builds cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${options[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$dir" -j"$(nproc)"
fi
