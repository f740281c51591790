#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's set-up, sourced by ./play web and ./check web after scripts/deps.sh: Debian's
# emscripten, chromium and Node.js, the C libraries built for the browser from Debian's own source
# packages (at the versions the native build links), puppeteer-core from npm. Everything it makes or
# fetches lives under build/.
TB_WEB_PACKAGES=(emscripten chromium dpkg-dev)
TB_WEB_LIBS=build/web-libs        # sources, build trees and the installed prefix of the C libraries
TB_WEB_PREFIX=$TB_WEB_LIBS/prefix
# The source packages, by Debian's names; each is unpacked into $TB_WEB_LIBS/src/<name>-<version>.
TB_WEB_SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer box2d)

# emscripten's optimiser runs on node and needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

tb_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
    else
        echo "Cannot run without root: $*" >&2
        return 1
    fi
}

# apt-get source needs Debian's source index: a deb-src entry for bookworm's main, added once.
tb_web_deb_src() {
    local list=/etc/apt/sources.list.d/tinbounce-src.sources
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src ' /etc/apt/sources.list \
        /etc/apt/sources.list.d/*.list; then
        apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2' && return 0
    fi
    echo "Adding bookworm's source packages to apt ($list)" >&2
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        tb_as_root tee "$list" >/dev/null && tb_as_root apt-get update -qq
}

tb_install_web_deps() {
    local extra=("${TB_WEB_PACKAGES[@]}")
    # A Node.js from elsewhere (with its own npm) is used as it is; Debian's otherwise.
    command -v node >/dev/null 2>&1 || extra+=(nodejs)
    command -v npm >/dev/null 2>&1 || extra+=(npm)
    tb_install_deps "${extra[@]}" && tb_web_deb_src
}

# Version of a source package as apt knows it, without the epoch and Debian's revision: 1:1.2.13.dfsg-1
# unpacks into zlib-1.2.13.dfsg.
tb_web_source_dir() {
    local pkg=$1 version
    version=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | head -1)
    version=${version#*:}
    echo "$TB_WEB_LIBS/src/$pkg-${version%-*}"
}

# One CMake project configured with emscripten's wrapper, built and installed into the prefix.
tb_web_cmake_lib() {
    local name=$1 src=$2
    shift 2
    local tree=$TB_WEB_LIBS/b/$name
    emcmake cmake -S "$src" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$PWD/$TB_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$PWD/$TB_WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PWD/$TB_WEB_PREFIX" "$@" >"$tree.log" 2>&1 &&
        cmake --build "$tree" -j "${TB_JOBS:-$(nproc)}" >>"$tree.log" 2>&1 &&
        cmake --install "$tree" >>"$tree.log" 2>&1 || {
        echo "Building $name for the browser failed; see $tree.log" >&2
        tail -20 "$tree.log" >&2
        return 1
    }
}

# zlib with its own configure: Debian's source lacks the Windows resource its CMake file names. The script
# builds in the folder it runs from, so it runs on a copy of the source.
tb_web_zlib() {
    local tree=$TB_WEB_LIBS/b/zlib
    rm -rf "$tree" && cp -r "$(tb_web_source_dir zlib)" "$tree" &&
        (cd "$tree" && emconfigure ./configure --static --prefix="$OLDPWD/$TB_WEB_PREFIX" &&
            emmake make -j "${TB_JOBS:-$(nproc)}" libz.a && emmake make install) >"$tree.log" 2>&1 || {
        echo "Building zlib for the browser failed; see $tree.log" >&2
        tail -20 "$tree.log" >&2
        return 1
    }
}

tb_build_web_libs() {
    local stamp=$TB_WEB_PREFIX/.built
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${TB_WEB_SOURCES[*]}" ] && return 0
    local start=$SECONDS pkg
    mkdir -p "$TB_WEB_LIBS/src" "$TB_WEB_LIBS/b"
    for pkg in "${TB_WEB_SOURCES[@]}"; do
        [ -d "$(tb_web_source_dir "$pkg")" ] && continue
        echo "Fetching Debian's source of $pkg" >&2
        (cd "$TB_WEB_LIBS/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
            echo "apt-get source $pkg failed (is a deb-src entry there? apt-get update?)" >&2
            return 1
        }
    done
    echo "Building the C libraries for the browser (once; kept in $TB_WEB_PREFIX)" >&2
    local zlib=(-DZLIB_ROOT="$PWD/$TB_WEB_PREFIX")
    tb_web_zlib &&
        tb_web_cmake_lib libpng "$(tb_web_source_dir libpng1.6)" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
            -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON &&
        tb_web_cmake_lib freetype "$(tb_web_source_dir freetype)" "${zlib[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
            -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON &&
        tb_web_cmake_lib sdl2 "$(tb_web_source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &&
        tb_web_cmake_lib sdl2_ttf "$(tb_web_source_dir libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
            -DSDL2TTF_SAMPLES=OFF &&
        tb_web_cmake_lib sdl2_image "$(tb_web_source_dir libsdl2-image)" "${zlib[@]}" -DSDL2IMAGE_VENDORED=OFF \
            -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
            -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF \
            -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
            -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &&
        tb_web_cmake_lib sdl2_mixer "$(tb_web_source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
            -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
            -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
            -DSDL2MIXER_WAVE=OFF &&
        tb_web_cmake_lib box2d "$(tb_web_source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
            -DBOX2D_BUILD_DOCS=OFF || return 1
    echo "${TB_WEB_SOURCES[*]}" >"$stamp"
    echo "C libraries for the browser built in $((SECONDS - start)) s" >&2
}

# puppeteer-core and what it needs, at the versions in package-lock.json; again only when the lock changed.
tb_npm_ci() {
    [ node_modules/.package-lock.json -nt package-lock.json ] && return 0
    echo "Installing the browser tests' packages (npm ci)" >&2
    npm ci --no-audit --no-fund --loglevel=error >&2
}

# The site in build/web: the C libraries (once), then the program.
tb_build_web() {
    tb_build_web_libs && tb_build web "$@"
}
