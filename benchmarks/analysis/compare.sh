#!/usr/bin/env bash
# Compares two builds of the analysis benchmark on one machine: runs them by turns, ROUNDS
# times per input set (default 5), and prints each build's median MB/s and mails/s per set
# with its heap figures. A shared or loaded machine slows both builds alike this way.
#
#   benchmarks/analysis/compare.sh OLD_BUILD_DIR NEW_BUILD_DIR INPUT_DIR [ROUNDS]
#
# INPUT_DIR holds the generated inputs (baitward-analysis-benchmark --generate INPUT_DIR).
# Wine must be set up for NEW_BUILD_DIR (scripts/test or scripts/run did that once).
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR INPUT_DIR [ROUNDS]" >&2; exit 2; }
old=$(cd "$1" && pwd) new=$(cd "$2" && pwd) inputs=$(cd "$3" && pwd) rounds=${4:-5}
export WINEPREFIX="$new/wineprefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1 || true

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

for set in small newsletter-x1 newsletter-x2 newsletter-x4; do
  files=("$inputs"/"$set"-*.eml)
  : >"/tmp/compare.$$.old" ; : >"/tmp/compare.$$.new"
  for round in $(seq 1 "$rounds"); do
    for build in old new; do
      dir=$old; [ $build = new ] && dir=$new
      wine "$dir/bin/baitward-analysis-benchmark.exe" --runs 3 "${files[@]}" >"/tmp/compare.$$.out"
      grep '^median' "/tmp/compare.$$.out" | awk '{print $2, $4}' >>"/tmp/compare.$$.$build"
      grep -E '^(heap|body-sized)' "/tmp/compare.$$.out" >"/tmp/compare.$$.$build.heap"
    done
  done
  for build in old new; do
    mbs=$(awk '{print $2}' "/tmp/compare.$$.$build" | median)
    mails=$(awk '{print $1}' "/tmp/compare.$$.$build" | median)
    echo "$set $build: $mbs MB/s, $mails mails/s (median of $rounds)"
    sed 's/^/    /' "/tmp/compare.$$.$build.heap"
  done
done
rm -f /tmp/compare.$$.*
