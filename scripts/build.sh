#!/usr/bin/env bash
# Configures and builds one build folder.
#   build.sh <folder> [cmake options...]   configures <folder> with the options and builds all of it
#   build.sh optimised [targets...]        the optimised tree build/ that the run and test commands
#                                          share (tests and benchmarks configured in, one build type
#                                          and one set of flags), building only the targets named
#                                          (all when none)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
targets=()
if [ "$dir" = optimised ]; then
  dir=$root/build
  # The optimised tree needs no debug information; leaving it out halves the
  # compile time on small machines. Every option is given each time, so a
  # folder configured otherwise before is brought back to these. The tests of
  # the libraries without windows are built and run under the sanitizers
  # instead (build-san, see test.sh), so this tree leaves them out.
  options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DMORV_WIDGETS=ON -DMORV_TESTS=ON
           -DMORV_BENCH=ON -DMORV_SANITIZE=OFF "-DMORV_TESTS_SKIP=common;data;roster;db")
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
