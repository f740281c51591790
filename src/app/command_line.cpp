// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <cstdio>

namespace app {

int RunCommandLine(int, char**) {
    std::puts("tinbounce");
    return 0;
}

} // namespace app
