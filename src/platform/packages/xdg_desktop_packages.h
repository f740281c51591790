// SPDX-License-Identifier: MIT
// Installed packages on a Linux desktop: a package counts as installed when a desktop entry named after
// its id ("<id>.desktop") is in one of the XDG application folders, and it is started from that entry.
#pragma once

#include <string>
#include <vector>

#include "platform/packages/desktop_packages.h"

namespace engine {

class XdgDesktopPackages : public DesktopPackages {
public:
    /// The user's and the system's application folders ($XDG_DATA_HOME, $XDG_DATA_DIRS, with their
    /// defaults), user first.
    XdgDesktopPackages();
    /// Only these folders, in this order (the headless driver's --apps).
    explicit XdgDesktopPackages(std::vector<std::string> folders);
    ~XdgDesktopPackages() override;
    XdgDesktopPackages(const XdgDesktopPackages&) = delete;
    XdgDesktopPackages& operator=(const XdgDesktopPackages&) = delete;

    /// False for an id that cannot name a file of its own (empty, '/', a leading '.', controls).
    bool IsInstalled(const std::string& packageId) override;
    /// Runs the entry's Exec line as a program with its arguments, never through a shell, without waiting
    /// for it. False when there is no entry, it has no Exec line, or the program cannot be started.
    bool Launch(const std::string& packageId) override;

    const std::vector<std::string>& folders() const { return folders_; }

    /// The program and arguments of an Exec value: words split at unquoted spaces, double quotes and
    /// backslash escapes undone, field codes (%f, %U, ...) dropped and "%%" kept as '%'. Empty when the
    /// value is malformed (an open quote).
    static std::vector<std::string> ParseExec(const std::string& exec);

private:
    /// The entry's path in the first folder that has it; empty when none does.
    std::string Find(const std::string& packageId) const;
    void Reap();
    std::vector<std::string> folders_;
    std::vector<int> children_;
};

} // namespace engine
