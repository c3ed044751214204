#!/usr/bin/env bash
# Counts with callgrind the instructions of one conversion of each of the benchmark's texts, and of
# md4c on the realistic document's Markdown twin: steady figures on a shared machine, where times
# vary by a fifth. Builds the bench preset (build-bench/) first. Prints instructions per conversion
# and per input byte, and the ratios the benchmark's summary gives for time.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench > /dev/null
cmake --build --preset bench -j2 --target zephtal_instructions > /dev/null
binary=build-bench/bench/zephtal_instructions
times=5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions inside one call of the named function, on average over $times calls.
count() {
  local name=$1 function=$2
  local bytes
  bytes=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$function" \
    "$binary" "$name" "$times" 2> "$out/log")
  local total
  total=$(sed -n 's/^summary: //p' "$out/cg")
  echo "$name $bytes $((total / times))"
}

{
  count md4c 'md_html'
  for name in realistic worked "worst/only tags" "worst/only spaces" "worst/only tabs" \
    "worst/only tabs at width 16" "worst/only <" "worst/10,242 short lines" "worst/one very long line"; do
    count "$name" 'zephtal::Engine::ConvertText(char const*)'
  done
} | awk '
  { name = $1; for (i = 2; i < NF - 1; ++i) name = name " " $i
    bytes[name] = $(NF - 1); ir[name] = $NF; order[n++] = name }
  END {
    printf "%-32s %12s %14s %9s\n", "text", "bytes", "instructions", "per byte"
    for (i = 0; i < n; ++i)
      printf "%-32s %12d %14d %9.2f\n", order[i], bytes[order[i]], ir[order[i]], ir[order[i]] / bytes[order[i]]
    r = ir["realistic"] / bytes["realistic"]
    printf "\nrealistic against md4c per input byte: %.2fx fewer instructions\n", (ir["md4c"] / bytes["md4c"]) / r
    print "worst cases against realistic:"
    for (i = 0; i < n; ++i)
      if (order[i] ~ /^worst\//) printf "  %-30s %5.2fx\n", order[i], ir[order[i]] / ir["realistic"]
  }'
