#!/usr/bin/env bash
# Installs what is missing, builds, and starts Morvalitren on the embedded SQLite database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build -DMORV_TESTS=OFF -DMORV_BENCH=OFF
exec build/app/morvalitren "$@"
