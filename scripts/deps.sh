#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build needs, when any is missing. Sourced by ./check and ./play.
TB_PACKAGES=(cmake ninja-build g++ pkg-config ccache
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev zlib1g-dev fonts-dejavu-core
    libharfbuzz-dev libfreetype-dev
    libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev)
# What the test suite needs beyond the build: the window's recording test plays the real window on a
# virtual display with X input and compares its pictures; the fuzz targets ./check runs are built with
# clang and its libFuzzer runtime.
TB_TEST_PACKAGES=(xvfb xdotool imagemagick clang libclang-rt-14-dev)

tb_install_deps() {
    local missing=() pkg
    for pkg in "${TB_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    echo "Installing missing packages: ${missing[*]}" >&2
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive $line
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $line
    else
        echo "Cannot install packages without root. Please run:" >&2
        echo "  sudo apt-get update && sudo $line" >&2
        return 1
    fi
}

tb_build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "$@"
}
