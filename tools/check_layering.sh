#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The folders' include rules, checked: the folders of src/ stand in one order and a folder includes only
# its own level and the levels below it; the game reaches the outside world only through platform/ (no
# SDL, curl, JNI or POSIX headers) and otherwise includes only the C++ standard library and nlohmann/json.
# Every spelling the compiler accepts is read as the compiler reads it: backslash-newlines spliced,
# comments dropped, "%:" for "#", include_next and import, quoted or angled, any case, relative paths.
# Usage: check_layering.sh ROOT   (checks ROOT/src and ROOT/tools; exit 1 naming each offending line)
set -u
shopt -s nullglob
root=${1:?usage: check_layering.sh ROOT}
src=$root/src

# The order, lowest first. Folders on one level may include one another.
levels=("engine platform" framework ui services gameplay economy promo actors content "app tools")
# The game: it reaches the outside world through platform/ only.
game=" framework ui services gameplay economy promo actors content "
project=" ${levels[*]} src tests bench fuzz "

declare -A level=()
order=""
for i in "${!levels[@]}"; do
    for f in ${levels[$i]}; do level[$f]=$i; done
    order+="${order:+ < }${levels[$i]// /, }"
done

# What a game file may include in angle brackets: the C++ standard library (C++23, with the C headers
# under both names) and the JSON library.
std_headers=" algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
 condition_variable coroutine deque exception execution expected filesystem flat_map flat_set format
 forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
 iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional
 ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
 span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf string string_view
 syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
 valarray variant vector version
 cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef cstdint
 cstdio cstdlib cstring ctime cuchar cwchar cwctype
 assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h stdarg.h
 stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
 nlohmann/json.hpp nlohmann/json_fwd.hpp "
std_headers=${std_headers//$'\n'/ }

# The outside world, by name (lower case, an SDL2/ prefix dropped): only for a clearer message, since
# anything off the list above already fails in a game file.
outside_re='^(sdl|curl/|jni|android/|x11/|gl/|egl/|gles|emscripten|unistd\.h|fcntl\.h|dirent\.h|poll\.h|'
outside_re+='sys/|netinet/|arpa/|net/|netdb\.h|ifaddrs\.h|spawn\.h|dlfcn\.h|pthread\.h|semaphore\.h|sched\.h|'
outside_re+='termios\.h|pwd\.h|grp\.h|syslog\.h|glob\.h|fnmatch\.h|wordexp\.h|libgen\.h|strings\.h|aio\.h|'
outside_re+='mqueue\.h|utime\.h|ftw\.h|nl_types\.h|iconv\.h|langinfo\.h|regex\.h)'

# Prints FILE<TAB>LINE<TAB>DIRECTIVE<TAB>REST for every include directive of the files named, read as the
# preprocessor reads it: backslash-newlines spliced, comments (outside literals) a space, "%:" a "#".
# C++20 header-unit imports ("import <x>;") are listed too.
directives() {
    awk '
    function scan(line,    out, i, n, c, two, j, ident) {
        out = ""; n = length(line); i = 1; ident = ""
        while (i <= n) {
            if (inblock) {
                j = index(substr(line, i), "*/")
                if (j == 0) return out
                i += j + 1; inblock = 0; out = out " "; continue
            }
            if (inraw) {
                j = index(substr(line, i), rawend)
                if (j == 0) return out
                i += j - 1 + length(rawend); inraw = 0; out = out "\"\""; continue
            }
            c = substr(line, i, 1); two = substr(line, i, 2)
            if (two == "/*") { inblock = 1; i += 2; continue }
            if (two == "//") return out
            if (c == "\"" && ident ~ /^(u8|u|U|L)?R$/) {
                j = index(substr(line, i + 1), "(")
                if (j > 0) {
                    rawend = ")" substr(line, i + 1, j - 1) "\""
                    inraw = 1; i += j + 1; ident = ""; continue
                }
            }
            if (c == "\"" || (c == "\047" && ident == "")) {
                j = i + 1
                while (j <= n && substr(line, j, 1) != c) j += substr(line, j, 1) == "\\" ? 2 : 1
                out = out substr(line, i, j - i + 1); i = j + 1; ident = ""; continue
            }
            if (c ~ /[A-Za-z0-9_]/) ident = ident c
            else ident = ""
            out = out c; i++
        }
        return out
    }
    BEGIN {
        for (a = 1; a < ARGC; a++) {
            file = ARGV[a]; nr = 0; inblock = 0; inraw = 0
            while ((getline raw < file) > 0) {
                nr++; sub(/\r$/, "", raw); start = nr
                while (raw ~ /\\[ \t]*$/ && (getline more < file) > 0) {
                    nr++; sub(/\r$/, "", more); sub(/\\[ \t]*$/, "", raw); raw = raw more
                }
                text = scan(raw)
                if (match(text, /^[[:space:]]*(#|%:)[[:space:]]*(include_next|include|import)/)) {
                    rest = substr(text, RSTART + RLENGTH)
                    written = substr(text, RSTART, RLENGTH)
                    sub(/^[[:space:]]+/, "", written)
                    if (rest !~ /^[A-Za-z0-9_]/) {
                        sub(/^[[:space:]]+/, "", rest)
                        print file "\t" start "\t" written "\t" rest
                    }
                } else if (match(text, /^[[:space:]]*(export[[:space:]]+)?import[[:space:]]*[<"]/)) {
                    rest = substr(text, RSTART + RLENGTH - 1)
                    written = substr(text, RSTART, RLENGTH - 1)
                    sub(/^[[:space:]]+/, "", written)
                    sub(/[[:space:]]+$/, "", written)
                    print file "\t" start "\t" written "\t" rest
                }
            }
            close(file)
        }
    }' "$@"
}

status=0
fail() {
    echo "$1"
    status=1
}

# Every file of src/ is in a folder with a place in the order; nothing is a link (a link would let one
# folder's include reach another's files).
while IFS= read -r path; do
    fail "$path: a link; the include rules read folders by name, so src/ and tools/ hold no links"
done < <(find "$src" "$root/tools" -type l)
while IFS= read -r path; do
    fail "$path: a file outside the folders; put it in the folder of its role"
done < <(find "$src" -mindepth 1 -maxdepth 1 -type f)
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [ -n "${level[$folder]:-}" ] ||
        fail "$dir: a folder without a place in the order; give it one in tools/check_layering.sh"
done

# src/ is read whole, whatever a file's name (an included ".inc" counts as much as a ".h"); tools/ for
# its C++ files.
mapfile -d '' files < <(
    find "$src" -mindepth 2 -type f -print0
    find "$root/tools" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.inc' \
        -o -name '*.ipp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' \) -print0
)
[ ${#files[@]} -gt 0 ] || fail "$src: no files to check"

while IFS=$'\t' read -r file line directive rest; do
    case $file in
    "$root/tools/"*) folder=tools ;;
    *) folder=${file#"$src/"} && folder=${folder%%/*} ;;
    esac
    where="$file:$line"
    mine=${level[$folder]:-}
    [ -n "$mine" ] || continue # reported above
    is_game=0
    case $game in *" $folder "*) is_game=1 ;; esac

    case $rest in
    \"*) delim=\" && name=${rest#\"} ;;
    \<*) delim=\< && name=${rest#<} ;;
    *) fail "$where: an include names its header literally, \"folder/file.h\" or <header>: $directive $rest" && continue ;;
    esac
    close=$delim
    [ "$delim" = "<" ] && close=">"
    case $name in
    *"$close"*) name=${name%%"$close"*} ;;
    *) fail "$where: an include the checker cannot read (unterminated): $directive $rest" && continue ;;
    esac
    spelled="$directive $delim$name$close"

    first=${name%%/*}
    lower_first=${first,,}
    if [[ $name == /* || $name == *\\* || /$name/ == */./* || /$name/ == */../* ]]; then
        fail "$where: an include names its folder under src/, without absolute paths, '.', '..' or '\\': $spelled"
        continue
    fi
    case $project in
    *" $lower_first "*)
        if [ "$delim" = "<" ]; then
            fail "$where: the project's headers are included in quotes: $spelled"
        elif [ "$first" != "$lower_first" ]; then
            fail "$where: folder names are lower case: $spelled"
        else
            target=${level[$first]:--1}
            if [ "$target" -lt 0 ]; then
                fail "$where: $first/ is not a folder of src/ an include may name: $spelled"
            elif [ "$target" -gt "$mine" ]; then
                fail "$where: $folder/ may not include $first/, which stands above it ($order): $spelled"
            fi
        fi
        continue
        ;;
    esac

    plain=${name,,}
    plain=${plain#sdl2/}
    if [ "$delim" = "\"" ]; then
        if [[ $is_game = 1 && $plain =~ $outside_re ]]; then
            fail "$where: $folder/ reaches the outside world only through platform/: $spelled"
        else
            fail "$where: a quoted include names its folder under src/ (\"engine/core/engine.h\"); libraries in angle brackets: $spelled"
        fi
    elif [ $is_game = 1 ]; then
        case $std_headers in
        *" $name "*) ;;
        *)
            if [[ $plain =~ $outside_re ]]; then
                fail "$where: $folder/ reaches the outside world only through platform/: $spelled"
            else
                fail "$where: $folder/ includes only the standard library and nlohmann/json besides the project's own headers: $spelled"
            fi
            ;;
        esac
    fi
done < <(directives "${files[@]}")

[ $status = 0 ] && echo "layering: every include keeps to its folder's place in the order"
exit $status
