// SPDX-License-Identifier: MIT
// Tinbounce: the program. Everything lives in the libraries; this only hands over the command line.
#include "app/command_line.h"

int main(int argc, char** argv) { return app::RunCommandLine(argc, argv); }
