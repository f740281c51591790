// SPDX-License-Identifier: MIT
// The command line of the program: windowed play, the headless driver and the developer tools.
#pragma once

#include <iosfwd>
#include <string>

namespace app {

/// The largest screen side the headless driver draws, in pixels.
inline constexpr int kMaxScreenSide = 16384;

/// Reads a screen size "WxH" into w and h; on a bad size returns why (naming the limit), else "".
std::string ParseScreenSize(const std::string& text, int& w, int& h);

/// The `--data-dir` folder as an absolute, normal path (empty stays empty): the share hands over only
/// files whose absolute path lies inside the data folder, as Android's file provider does.
std::string AbsoluteDataDir(const std::string& dir);

/// `--read-csv FILE`: prints "size = C,R" and the grid the file splits into; 2 when it cannot be read.
int ReadCsvCommand(const std::string& path, std::ostream& out, std::ostream& err);

/// Parses the arguments and runs what they ask for; returns the process exit status.
int RunCommandLine(int argc, char** argv);

} // namespace app
