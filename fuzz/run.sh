#!/usr/bin/env bash
# fuzz/run.sh BINARY SECONDS: runs the fuzz target for SECONDS on a working copy of the seed corpus
# (fuzz/corpus-work/, kept between runs, not in git), with inputs up to 110,000 bytes: past the
# editor's 102,400, which the engine cuts itself. Inputs may take that length from the start
# (-len_control=0): the faults of this engine hide in lines of ten thousand bytes and more.
# Exits non-zero when an input crashes the target or fails one of its checks; that input is left in
# fuzz/corpus-work/artifacts/.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY SECONDS" >&2
  exit 2
fi
binary=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$here/corpus-work
mkdir -p "$work/corpus" "$work/artifacts"
for seed in "$here"/corpus/*; do
  [ -e "$work/corpus/$(basename "$seed")" ] || cp "$seed" "$work/corpus/"
done
"$binary" -max_len=110000 -len_control=0 -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
