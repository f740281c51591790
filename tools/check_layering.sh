#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The folders' include rules, checked: each folder of src/ includes only the folders its role allows,
# and the game reaches the outside world only through platform/ (no SDL, curl or POSIX headers).
# Usage: check_layering.sh SRC_DIR   (exit 1 with the offending lines when a rule is broken)
set -u
src=${1:?usage: check_layering.sh SRC_DIR}
game="framework gameplay economy actors services promo ui"

# What each folder may include, by the include's first path component.
allowed() {
    case $1 in
    engine | platform) echo "engine platform" ;; # the engine knows nothing of the game
    ui) echo "engine platform framework ui" ;;   # animators and fixers: UI helpers under every scene
    framework | gameplay | economy | actors | services | promo) echo "engine platform $game" ;;
    content) echo "engine platform $game content" ;;
    app) echo "engine platform $game content app tools" ;;
    *) echo "" ;;
    esac
}

status=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    rules=$(allowed "$folder")
    if [ -z "$rules" ]; then
        echo "$dir: a folder without a role; give it one in tools/check_layering.sh"
        status=1
        continue
    fi
    is_game=0
    case " $game content " in *" $folder "*) is_game=1 ;; esac
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        if [[ $text =~ \#include[[:space:]]*\"([a-z_0-9]+)/ ]]; then
            target=${BASH_REMATCH[1]}
            case " $rules " in
            *" $target "*) ;;
            *) echo "$file:$line: $folder/ may not include $target/ (allowed: $rules): $text"; status=1 ;;
            esac
        elif [ $is_game = 1 ] && [[ $text =~ \#include[[:space:]]*\<(SDL|curl/|unistd\.h|fcntl\.h|dirent\.h|poll\.h|sys/|jni\.h) ]]; then
            echo "$file:$line: $folder/ reaches the outside world only through platform/: $text"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$dir" --include='*.h' --include='*.cpp')
done
[ $status = 0 ] && echo "layering: every include keeps to its folder's role"
exit $status
