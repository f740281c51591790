// SPDX-License-Identifier: MIT
// What the desktop offers in place of Android's installed packages.
#pragma once

#include <string>

namespace engine {

/// The desktop's stand-in for installed packages: which package ids count as installed, and starting
/// one. The desktop Java bridge asks it for the package manager's launch intents and for startActivity
/// of such an intent.
class DesktopPackages {
public:
    virtual ~DesktopPackages() = default;

    virtual bool IsInstalled(const std::string& packageId) = 0;
    /// Starts the program that stands for the package; false when it could not be started.
    virtual bool Launch(const std::string& packageId) = 0;
};

} // namespace engine
