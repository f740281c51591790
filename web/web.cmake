# SPDX-License-Identifier: MIT
# The browser build: included by the top-level CMakeLists.txt when configured with emscripten's toolchain
# (the `web` preset). The C libraries come from TB_WEB_PREFIX, built by scripts/web.sh from Debian's source
# packages; the header-only libraries are Debian's own headers.
set(TB_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "The C libraries built for the browser")
set(TB_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the site (index.html and all it loads) is written")
if(NOT EXISTS "${TB_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No C libraries for the browser in ${TB_WEB_PREFIX}: run ./play web or ./check web once "
                        "(scripts/web.sh builds them from Debian's source packages)")
endif()
set(TB_ASSETS_DIR /assets)
list(APPEND CMAKE_PREFIX_PATH "${TB_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${TB_WEB_PREFIX}")

# Emscripten's sysroot carries stand-ins that would pull in its own downloaded ports: name the real ones.
foreach(pkg SDL2 SDL2_ttf SDL2_image SDL2_mixer box2d freetype)
    set(${pkg}_DIR "${TB_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
set(ZLIB_ROOT "${TB_WEB_PREFIX}")
set(PNG_ROOT "${TB_WEB_PREFIX}")

# The static builds name their targets *-static; the build links the plain names, as on the desktop.
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
endforeach()

# nlohmann/json and CLI11 are headers only: Debian's copies, seen through a folder that holds nothing else,
# so no other host header can shadow the browser's libc.
set(TB_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann CLI)
    if(NOT EXISTS "/usr/include/${dir}")
        message(FATAL_ERROR "/usr/include/${dir} is missing: install nlohmann-json3-dev and libcli11-dev")
    endif()
    file(MAKE_DIRECTORY "${TB_WEB_HOST_HEADERS}")
    file(CREATE_LINK "/usr/include/${dir}" "${TB_WEB_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_HOST_HEADERS}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_HOST_HEADERS}")

# Everything compiles with C++ exceptions on (emscripten's default catches none) and sees web/include first:
# its <coroutine> maps the standard names onto libc++'s experimental coroutine library.
add_compile_options(-fexceptions)
# clang 14 calls the experimental coroutine library deprecated; it is the only one this libc++ has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# The engine on the web: SDL2_mixer is linked in (there is no loader to open it later).
function(tb_web_engine)
    target_link_libraries(tb_engine PRIVATE SDL2_mixer::SDL2_mixer)
    target_compile_definitions(tb_engine PRIVATE TB_MIXER_LINKED=1)
endfunction()

# The site: the program as wasm and its loader, the packaged assets and fonts, and the page around them.
function(tb_web_site target)
    file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    set(fonts /usr/share/fonts/truetype/dejavu)
    foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
        if(NOT EXISTS "${fonts}/${font}")
            message(FATAL_ERROR "${fonts}/${font} is missing: install fonts-dejavu-core")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES OUTPUT_NAME tinbounce SUFFIX ".js"
                                               RUNTIME_OUTPUT_DIRECTORY "${TB_WEB_SITE}")
    target_link_options(${target} PRIVATE
        -sMODULARIZE=1 -sEXPORT_NAME=createTinbounce -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
        # A save returns only once IndexedDB holds it: the wait for the browser's answer suspends the program.
        -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
        -lidbfs.js
        # SDL's audio calls these from its own JavaScript; emscripten includes them only when asked (read
        # from a file: the names start with a $, which the shell would take).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
        "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString']"
        "-sEXPORTED_FUNCTIONS=['_main','_fflush','_malloc','_free']"
        "--preload-file=${CMAKE_SOURCE_DIR}/assets@${TB_ASSETS_DIR}"
        "--preload-file=${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
        "--preload-file=${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
    # A change of the packaged files must relink (the package is written by the link).
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
    # The page around the program.
    foreach(page index.html page.js sw.js manifest.webmanifest icon.svg)
        configure_file("${CMAKE_SOURCE_DIR}/web/${page}" "${TB_WEB_SITE}/${page}" COPYONLY)
    endforeach()
endfunction()
