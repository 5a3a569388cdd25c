#!/usr/bin/env bash
# Builds and runs benchmarks by name; without a name, all of them:
#   latency       how soon a report's key is sent: the real worker and reader
#                 under Wine, reports at random moments of the cycle
#   output_wait   the worker's CPU time and how its periods stray, under Wine
#   output_cycle  the cost of one output cycle's work (native)
#   cycle_period  the period of the busy-wait over 2,000 cycles (native)
# Run them on an idle machine: any other load shows in the figures.
# Usage: scripts/bench.sh [latency|output_wait|output_cycle|cycle_period...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/bench.sh [latency|output_wait|output_cycle|cycle_period...]"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(latency output_wait output_cycle cycle_period)
for name in "${names[@]}"; do
  case $name in
    latency|output_wait|output_cycle|cycle_period) ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
"$root/scripts/deps.sh"
build=${CORVANTA_BUILD_DIR:-$root/build}
source "$root/scripts/build-env.sh" "$root" "$build"

wine_up=""
trap '[ -z "$wine_up" ] || wine_prefix_down' EXIT
for name in "${names[@]}"; do
  echo "== $name"
  case $name in
    latency|output_wait)
      cmake -S "$root" -B "$build/mingw" -G Ninja "${mingw_args[@]}" >/dev/null
      cmake --build "$build/mingw" --target "${name}_bench"
      if [ -z "$wine_up" ]; then
        source "$root/scripts/wine-env.sh" "$build/mingw"
        wine_prefix_up
        wine_up=yes
      fi
      wine "$build/mingw/bench/$name/${name}_bench.exe"
      ;;
    output_cycle)
      cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
      cmake --build "$build/native" --target output_cycle_bench
      "$build/native/bench/output_cycle_bench"
      ;;
    cycle_period)
      cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
      cmake --build "$build/native" --target cycle_period
      "$build/native/bench/cycle_period"
      ;;
  esac
done
