#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The doc path checker on a small tree of its own: a map naming a file that is gone, or a file without
# its folder, must fail naming it; a map whose every path is there must pass.
# Usage: check_doc_paths_test.sh CHECKER
set -u
checker=${1:?usage: check_doc_paths_test.sh CHECKER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/gameplay" "$work/src/content" "$work/assets/content" "$work/docs"
touch "$work/src/gameplay/k_can.cpp" "$work/src/content/hud_builder.cpp" "$work/assets/content/hud.json"

# expect | what the output must name (- nothing) | the map's row
cases=$(
    cat <<'EOF2'
pass|-|`gameplay/k_can.cpp` → `content/hud_builder.cpp` → `assets/content/hud.json`
pass|-|`gameplay/` (a folder), `content/*_builder.cpp` (a glob), `src/gameplay/k_can.cpp` (from the root)
pass|-|`gameplay/k_can.cpp`: `m_currentHits` and `KCan::Update` are names, `press 3 s` and `a < b` are prose
fail|missing: gameplay/k_cup.cpp|`gameplay/k_can.cpp` → `gameplay/k_cup.cpp`
fail|missing: content/*_maker.cpp|`content/*_maker.cpp`
fail|missing: services/|`services/`
fail|no folder: k_can.cpp|`k_can.cpp`
fail|missing: docs/levels.md|`docs/levels.md`
EOF2
)

failures=0
count=0
while IFS='|' read -r expect wanted row; do
    count=$((count + 1))
    printf '# Doc\n\n## The feature map\n\n| f | files |\n|---|---|\n| x | %s |\n\n## Elsewhere\n\n`not/checked.cpp`\n' \
        "$row" >"$work/docs/architecture.md"
    output=$(bash "$checker" "$work" 2>&1)
    status=$?
    if [ "$expect" = pass ] && [ $status -ne 0 ]; then
        echo "should pass, failed (status $status): $row"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    elif [ "$expect" = fail ] && { [ $status -ne 1 ] || [[ $output != *"$wanted"* ]]; }; then
        echo "should fail naming '$wanted', did not (status $status): $row"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done <<<"$cases"

# A doc without the map must not pass: the check would then guard nothing.
count=$((count + 1))
printf '# Doc\n\n## Something else\n\n`gameplay/k_can.cpp`\n' >"$work/docs/architecture.md"
if bash "$checker" "$work" >/dev/null 2>&1; then
    echo "should fail, passed: a doc without a feature map"
    failures=$((failures + 1))
fi

if [ $failures -gt 0 ]; then
    echo "$failures of $count cases went wrong"
    exit 1
fi
echo "check_doc_paths: all $count cases as expected"
