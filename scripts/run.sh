#!/usr/bin/env bash
# Installs what is missing, builds the two programs, and starts Morvalitren on the embedded
# SQLite database. The programs are built in the optimised tree build/ that the test command
# shares (same options and flags), so neither command rebuilds what the other built.
# When the demo database (build/demo/Morvalitren.db3) is missing, ombrelix builds it
# from db/base.nuc first; the program finds it through the INI file beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh optimised morvalitren ombrelix

demo=$root/build/demo
# The version db/base.nuc brings a new database to.
base_version=5.3.2
db=Morvalitren.db3
if [ ! -f "$demo/$db" ]; then
  echo "== building the demo database $demo/$db from db/base.nuc"
  mkdir -p "$demo"
  # Built under a temporary name and moved into place only when every line applied.
  tmp=building-$$.db3
  rm -f "$demo/$tmp" "$demo/$tmp-journal"
  # A build stopped midway (Ctrl+C, a kill) leaves no file behind: the next start builds anew.
  trap 'rm -f "$demo/$tmp" "$demo/$tmp-journal"' EXIT
  trap 'exit 130' INT TERM HUP
  # -v-: the database must hold no version yet; -n: the version stored once every line applied.
  if ! build/updater/ombrelix -tL "-d$demo" "-b$tmp" "-f$root/db/base.nuc" "-l$demo/log" -v- "-n$base_version"; then
    echo "ombrelix could not build the demo database; see $demo/log" >&2
    exit 1
  fi
  mv "$demo/$tmp" "$demo/$db"
  trap - EXIT INT TERM HUP
else
  # A demo database built before gets the corrections of the shipped data (the script changes
  # nothing once applied, and keeps the version).
  if ! build/updater/ombrelix -tL "-d$demo" "-b$db" "-f$root/db/correccions-$base_version.nuc" "-l$demo/log" \
      "-v$base_version"; then
    echo "ombrelix could not apply db/correccions-$base_version.nuc to the demo database; see $demo/log" >&2
  fi
fi

ini=$root/build/app/carvmorvalitren.ini
if [ ! -f "$ini" ]; then
  printf '[Config]\nCamiBDSQLite=%s/\nNomBDSQLite=%s\n[Ent]\nn1=Morvalitren\nt1=BDSQLite\n' "$demo" "$db" >"$ini"
fi
exec build/app/morvalitren "$@"
