#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The feature map and the glossary of docs/architecture.md name files; this fails when one of them is
# gone, so the map cannot drift from the tree. Within those two sections every `quoted` word that looks
# like a path (it holds a "/" or ends in a file's extension) must exist: from src/ or from the root
# ("assets/...", "docs/...", "tests/...", "tools/..."), a folder when it ends in "/", a glob ("*") when
# it matches something. A bare file name without its folder is an error too: the map gives every file
# its folder. Words with spaces, "<" or an `=` are prose, not paths.
# Usage: check_doc_paths.sh ROOT [DOC]   (DOC defaults to ROOT/docs/architecture.md; exit 1 naming each)
set -u
shopt -s nullglob
root=${1:?usage: check_doc_paths.sh ROOT [DOC]}
doc=${2:-$root/docs/architecture.md}
[ -r "$doc" ] || { echo "cannot read $doc"; exit 1; }

# The sections that name files: from the map's heading to the next heading after the glossary.
sections=$(awk '/^## /{on = ($0 ~ /^## The feature map/ || $0 ~ /^## Glossary/)} on' "$doc")
[ -n "$sections" ] || { echo "$doc: no '## The feature map' or '## Glossary' section"; exit 1; }

exists() {
    local p=$1 base
    for base in "$root/src" "$root"; do
        if [[ $p == *'*'* ]]; then
            local matches=($base/$p)
            [ ${#matches[@]} -gt 0 ] && return 0
        elif [ -e "$base/$p" ]; then
            return 0
        fi
    done
    return 1
}

bad=0
checked=0
while IFS= read -r word; do
    case $word in *' '* | *'<'* | *'='* | *'('*) continue ;; esac
    if [[ $word != */* && ! $word =~ \.(cpp|h|json|md|txt|sh|tbs|png|cmake)$ ]]; then continue; fi
    [[ $word == CMakeLists.txt ]] && { exists "$word" || { echo "missing: $word"; bad=1; }; checked=$((checked + 1)); continue; }
    checked=$((checked + 1))
    if [[ $word != */* ]]; then
        echo "no folder: $word (write its path from src/ or the root)"
        bad=1
    elif ! exists "$word"; then
        echo "missing: $word"
        bad=1
    fi
done < <(grep -o '`[^`]*`' <<< "$sections" | tr -d '`' | sort -u)

[ "$checked" -gt 0 ] || { echo "$doc: the feature map names no path"; exit 1; }
[ "$bad" -eq 0 ] && echo "$checked paths named in the feature map and the glossary, all present"
exit "$bad"
