#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layering checker on a small tree of its own: every bad include must fail naming its file and line,
# every good one must pass. Each case is one file added to a tree that keeps every rule.
# Usage: check_layering_test.sh CHECKER
set -u
checker=${1:?usage: check_layering_test.sh CHECKER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

# The clean tree: every folder of the order, each with a file that keeps the rules.
fresh() {
    rm -rf "$tree"
    mkdir -p "$tree/tools"
    local folder
    for folder in engine/core platform/http framework ui services gameplay economy promo actors content app; do
        mkdir -p "$tree/src/$folder"
        printf '#include "engine/core/engine.h"\n#include <string>\n' >"$tree/src/$folder/clean.h"
    done
    printf '#include "content/scenes.h"\n#include <sys/wait.h>\n' >"$tree/tools/clean.cpp"
    # The checker reads C++ only in tools/: its own comments ("# include ...") are not includes.
    printf '# includes only what its level allows\n' >"$tree/tools/notes.sh"
}

# expect | file (under src/, or tools/...) | line the failure names (- the file alone, dir its folder) |
# contents
# (printf %b: \n a new line, \\ a backslash, \r a carriage return; LINK:target makes a link)
cases=$(
    cat <<'EOF'
fail|gameplay/a.cpp|1|#include "SDL2/SDL.h"
fail|gameplay/a.cpp|1|# include <SDL2/SDL.h>
fail|gameplay/a.cpp|1|#include <SDL.h>
fail|gameplay/a.cpp|1|#include <SDL_mixer.h>
fail|gameplay/a.cpp|1|#include <sdl2/sdl.h>
fail|gameplay/a.h|1|#include <curl/curl.h>
fail|gameplay/a.cpp|1|#include "curl/curl.h"
fail|gameplay/a.cpp|1|#include <unistd.h>
fail|gameplay/a.cpp|1|#include "unistd.h"
fail|economy/a.cpp|1|#include <sys/stat.h>
fail|actors/a.cpp|1|#include <dlfcn.h>
fail|promo/a.cpp|1|#include <pthread.h>
fail|services/a.cpp|1|#include <jni.h>
fail|content/a.cpp|1|#include <netinet/in.h>
fail|ui/a.cpp|1|#include </usr/include/SDL2/SDL.h>
fail|framework/a.cpp|1|#include <box2d/box2d.h>
fail|gameplay/a.cpp|1|#include "../engine/core/engine.h"
fail|gameplay/a.cpp|1|#include "../economy/z_rewards_mgr.h"
fail|gameplay/a.cpp|1|#include "./game_scene.h"
fail|gameplay/a.cpp|1|#include "game_scene.h"
fail|gameplay/a.cpp|1|#include "gameplay/../economy/z_rewards_mgr.h"
fail|engine/core/a.cpp|1|#include "../scene/scene.h"
fail|engine/core/a.cpp|1|#include <../src/gameplay/game_scene.h>
fail|gameplay/a.cpp|1|#include "Economy/z_rewards_mgr.h"
fail|gameplay/a.cpp|1|#include "ENGINE/core/engine.h"
fail|gameplay/a.cpp|1|#include <economy/z_rewards_mgr.h>
fail|gameplay/a.cpp|1|#include <engine/core/engine.h>
fail|gameplay/a.cpp|1|%:include <SDL.h>
fail|gameplay/a.cpp|1|#/**/include <SDL.h>
fail|gameplay/a.cpp|1|#include /* the window */ <unistd.h>
fail|gameplay/a.cpp|1|#inc\\\nlude <SDL.h>
fail|gameplay/a.cpp|1|#include \\\n    <SDL.h>
fail|gameplay/a.cpp|1|#include_next <SDL.h>
fail|gameplay/a.cpp|1|#import <SDL.h>
fail|gameplay/a.cpp|1|import <SDL.h>;
fail|gameplay/a.cpp|2|#define OUTSIDE <SDL.h>\n#include OUTSIDE
fail|gameplay/a.cpp|2|  /* a comment\n  */ #include <SDL.h>
fail|gameplay/a.cpp|2|// Windows line ends\r\n#include <SDL.h>\r\n
fail|gameplay/a.cpp|2|const char* s = "/*";\n#include <SDL.h>
fail|gameplay/a.cpp|2|const char* s = R"(/*)";\n#include <SDL.h>
fail|gameplay/a.cpp|3|const char* s = R"x(\n)" /* )x";\n#include <SDL.h>
fail|gameplay/a.cpp|2|int n = 1'000; // it's\n#include <SDL.h>
fail|gameplay/a.inc|1|#include <SDL.h>
fail|framework/a.cpp|1|#include "services/z_ads_mgr.h"
fail|services/a.cpp|1|#include "gameplay/game_scene.h"
fail|gameplay/a.cpp|1|#include "economy/z_rewards_mgr.h"
fail|framework/a.cpp|1|#include "ui/z_blinker.h"
fail|ui/a.cpp|1|#include "services/z_ads_mgr.h"
fail|economy/a.cpp|1|#include "promo/z_playnook.h"
fail|promo/a.cpp|1|#include "actors/ball.h"
fail|actors/a.cpp|1|#include "content/scenes.h"
fail|content/a.cpp|1|#include "app/command_line.h"
fail|content/a.cpp|1|#include "tools/level_solver.h"
fail|engine/core/a.cpp|1|#include "framework/z_game_mgr.h"
fail|platform/http/a.cpp|1|#include "gameplay/game_scene.h"
fail|app/a.cpp|1|#include "tests/test_support.h"
fail|tools/a.cpp|1|#include <gameplay/game_scene.h>
fail|newroom/a.cpp|dir|#include <vector>
fail|stray.h|-|#include <vector>
fail|gameplay/econ|-|LINK:../economy
pass|gameplay/a.cpp|-|#include "engine/core/engine.h"\n#include "platform/http/http_client.h"\n#include "framework/z_game_mgr.h"\n#include "ui/z_blinker.h"\n#include "services/z_ads_mgr.h"\n#include "gameplay/hole.h"\n#include <vector>\n#include <nlohmann/json.hpp>
pass|content/a.cpp|-|#  include   "actors/ball.h"\n#include<cstdint>\n#include "promo/z_playnook.h"\n#include "economy/z_rewards_mgr.h"
pass|engine/core/a.cpp|-|#include <SDL.h>\n#include "platform/http/http_client.h"
pass|platform/http/a.cpp|-|#include <curl/curl.h>\n#include "engine/core/log.h"
pass|app/a.cpp|-|#include "tools/level_solver.h"\n#include "content/scenes.h"\n#include <SDL.h>
pass|tools/a.cpp|-|#include "app/command_line.h"\n#include <unistd.h>
pass|gameplay/a.cpp|-|// #include <SDL.h>\n/* #include <SDL.h>\n   #include <unistd.h> */\nconst char* s =\n    "#include <SDL.h>";\nint n = 1'000'000;\n#include <vector> // <SDL.h>
pass|gameplay/a.cpp|-|const char* s = R"(\n#include <SDL.h>\n)";
EOF
)

failures=0
count=0
while IFS='|' read -r expect file line contents; do
    count=$((count + 1))
    fresh
    case $file in
    tools/*) path=$tree/$file ;;
    *) path=$tree/src/$file ;;
    esac
    mkdir -p "$(dirname "$path")"
    case $contents in
    LINK:*) ln -s "${contents#LINK:}" "$path" ;;
    *) printf '%b\n' "$contents" >"$path" ;;
    esac
    output=$(bash "$checker" "$tree" 2>&1)
    status=$?
    case $line in
    -) wanted=$path ;;
    dir) wanted=$(dirname "$path")/ ;;
    *) wanted="$path:$line:" ;;
    esac
    if [ "$expect" = pass ] && [ $status -ne 0 ]; then
        echo "should pass, failed: $file: $contents"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    elif [ "$expect" = fail ] && { [ $status -ne 1 ] || [[ $output != *"$wanted"* ]]; }; then
        echo "should fail naming ${wanted#"$tree/"}, did not (status $status): $file: $contents"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done <<<"$cases"

# A checker given a tree without files must not pass it.
rm -rf "$tree" && mkdir -p "$tree/src" "$tree/tools"
if bash "$checker" "$tree" >/dev/null 2>&1; then
    echo "should fail, passed: an empty tree"
    failures=$((failures + 1))
fi
count=$((count + 1))

if [ $failures -gt 0 ]; then
    echo "$failures of $count cases went wrong"
    exit 1
fi
echo "check_layering: all $count cases as expected"
