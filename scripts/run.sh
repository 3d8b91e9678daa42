#!/usr/bin/env bash
# Installs what is needed, builds, and starts the programs on the demo
# installation that the build assembles in build/stage, in a Polish session
# (pl_PL.UTF-8).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
# The user's build: the default linker, full debug information and every
# test, whatever an earlier configure left in build/'s cache.
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERAK_LINKER= -DMERAK_DEBUG_INFO=full -DMERAK_TEST_CODE_OPT= -DMERAK_SANITIZED_TESTS=
cd build/stage
if [ -d demo_medium ] && [ -x ./merak_kolmaris ]; then
  echo "Archiver: \"Dodaj\" adds the demo medium (choose $(pwd)/demo_medium/dunmar.dat)."
fi
# The programs run in a Polish session, as on a Polish desktop: the toolkit's
# own texts (file selectors, print dialogs, calendars) and date forms follow
# it. install-deps.sh has made sure the system has the locale.
export LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8
unset LANGUAGE
# The programs take their heap in transparent huge pages where the kernel
# offers them on request: a full periodic report or a long list touches tens
# of megabytes of fresh memory, and on a virtual machine faulting it in page
# by page costs more than building it.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
started=0
for prog in merak_kolmaris merak_uwt; do
  if [ -x "./$prog" ]; then
    "./$prog" &
    started=1
  fi
done
if [ "$started" = 0 ]; then
  echo "No program has been built yet." >&2
  exit 1
fi
wait
