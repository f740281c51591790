// SPDX-License-Identifier: MIT
// Tinbounce: the program. Everything lives in the libraries; this only hands over the command line, once
// the allocator is told to keep what the game frees.
#include "app/command_line.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

/// The game's big blocks (art, textures, text pictures, a frame's scratch) are freed and asked for again
/// at about the same sizes. By default each one over 128 KiB is mapped from the system and unmapped when
/// freed, so every new one is faulted in, page by page, afresh (costly on a virtual machine); unmapping
/// costs too, at the end of a scene and when the program leaves. Kept in the heap instead, a freed block
/// serves the next one.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest glibc takes: a full-screen picture is 8 MiB
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    return app::RunCommandLine(argc, argv);
}
