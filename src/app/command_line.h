// SPDX-License-Identifier: MIT
// The command line of the program: windowed play, the headless driver and the developer tools.
#pragma once

namespace app {

/// Parses the arguments and runs what they ask for; returns the process exit status.
int RunCommandLine(int argc, char** argv);

} // namespace app
