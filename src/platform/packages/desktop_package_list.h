// SPDX-License-Identifier: MIT
// A fixed list of installed packages that records launches: the desktop default (empty) and tests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/packages/desktop_packages.h"

namespace engine {

/// Installed means listed. Launch records the id and answers whether it is installed.
class DesktopPackageList : public DesktopPackages {
public:
    DesktopPackageList() = default;
    explicit DesktopPackageList(std::set<std::string> installed) : installed_(std::move(installed)) {}

    void Install(const std::string& packageId) { installed_.insert(packageId); }
    bool IsInstalled(const std::string& packageId) override { return installed_.count(packageId) != 0; }
    bool Launch(const std::string& packageId) override {
        launched_.push_back(packageId);
        return IsInstalled(packageId);
    }
    /// Every id given to Launch, oldest first.
    const std::vector<std::string>& launched() const { return launched_; }

private:
    std::set<std::string> installed_;
    std::vector<std::string> launched_;
};

} // namespace engine
