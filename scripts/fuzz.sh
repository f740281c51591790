#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs one of them. Not part of ./check.
# Usage: scripts/fuzz.sh                 build the targets and list them
#        scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]   run TARGET (default 600 s)
# TARGET is a fuzz/*_fuzz.cpp name without ".cpp" (pref_store_fuzz, driver_steps_fuzz, ...). Its seeds
# are fuzz/corpus/AREA (the name without "_fuzz"); new inputs that reach new code are kept in
# build/fuzz/corpus/TARGET and crashes land in build/fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tb_install_deps clang libclang-rt-14-dev
tb_build fuzz -j "${TB_JOBS:-$(nproc)}"
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
if [ $# -eq 0 ]; then
    echo "fuzz targets:"; echo "$targets" | sed 's/^/  /'
    exit 0
fi
target=$1
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
echo "$targets" | grep -qx "$target" || { echo "no fuzz target $target (have: $(echo $targets))" >&2; exit 2; }
corpus=build/fuzz/corpus/$target findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
seeds=()
[ -d "fuzz/corpus/${target%_fuzz}" ] && seeds+=("fuzz/corpus/${target%_fuzz}")
exec "build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$@" "$corpus" "${seeds[@]}"
