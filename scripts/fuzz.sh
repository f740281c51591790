#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs them.
# Usage: scripts/fuzz.sh                 build the targets and list them
#        scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]   run TARGET (default 600 s)
#        scripts/fuzz.sh all SECONDS     run every target SECONDS over its seeds (./check does, briefly)
# TARGET is a fuzz/*_fuzz.cpp name without ".cpp" (pref_store_fuzz, driver_steps_fuzz, ...). Its seeds
# are fuzz/corpus/NAME, NAME being the target's name without "_fuzz" (every target has them). A run of one
# target keeps the new inputs that reach new code in build/fuzz/corpus/TARGET; crashes land in
# build/fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tb_install_deps clang libclang-rt-14-dev
tb_build fuzz -j "${TB_JOBS:-$(nproc)}"
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
for t in $targets; do
    [ -d "fuzz/corpus/${t%_fuzz}" ] || { echo "fuzz target $t has no seeds: fuzz/corpus/${t%_fuzz} is missing" >&2; exit 2; }
done
if [ $# -eq 0 ]; then
    echo "fuzz targets:"; echo "$targets" | sed 's/^/  /'
    exit 0
fi
target=$1
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

if [ "$target" = all ]; then
    # New inputs go to a scratch folder, so each run starts from the seeds alone and takes the same time.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for t in $targets; do
        mkdir -p "$scratch/$t" "build/fuzz/findings/$t"
        if ! "build/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t/" \
            "$@" "$scratch/$t" "fuzz/corpus/${t%_fuzz}" >"$scratch/$t.log" 2>&1; then
            tail -n 60 "$scratch/$t.log" >&2
            echo "fuzz target $t failed; the input is in build/fuzz/findings/$t/" >&2
            exit 1
        fi
        echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$t.log" | grep -o '[0-9]*$') runs in ${seconds} s, no findings"
    done
    exit 0
fi

echo "$targets" | grep -qx "$target" || { echo "no fuzz target $target (have: $(echo $targets))" >&2; exit 2; }
corpus=build/fuzz/corpus/$target findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
exec "build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$@" "$corpus" "fuzz/corpus/${target%_fuzz}"
