#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (tests/fuzz) and runs each
# from its seed corpus, all together for FUZZ_SECONDS (default 100) of wall
# time, shared out evenly. One line per target: "fuzz: <target> <N> runs,
# 0 crashes", or the path of the input that crashed it, which fails the run.
# Inputs found on the way stay in the build folder; the seeds in the
# repository change only by hand (a crash's input joins them once fixed).
# Usage: scripts/fuzz.sh [build-dir] (default build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/fuzz}")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=fuzzer-no-link,address,undefined \
  >/dev/null
cmake --build "$build" --target fuzz_targets >"$build/build.log" || { cat "$build/build.log"; exit 1; }

IFS=';' read -r -a targets <"$build/tests/fuzz/targets.txt"
seconds=$(( ${FUZZ_SECONDS:-100} / ${#targets[@]} ))
# The readers of files take each input as a file: in memory where there is
# a tmpfs, some fifty times faster than on disk.
TMPDIR=$(mktemp -d /dev/shm/corvanta-fuzz.XXXXXX 2>/dev/null || mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
status=0
for name in "${targets[@]}"; do
  found="$build/corpus/$name" crashes="$build/crashes/$name"
  mkdir -p "$found" "$crashes"
  log="$build/$name.log"
  if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" "$found" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
    echo "fuzz: $name ${runs:-0} runs, 0 crashes"
  else
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log")
    echo "fuzz: $name crashed on ${input:-an input not written}; see $log"
    status=1
  fi
done
exit "$status"
