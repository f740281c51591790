// SPDX-License-Identifier: MIT
// The game's seam to the platform's runtime permissions.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Asks whether a permission ("android.permission.WRITE_EXTERNAL_STORAGE") is granted and asks the
/// player for it. Exactly one of a request's callbacks runs, later, on the main thread (from Poll).
class RuntimePermissions {
public:
    virtual ~RuntimePermissions() = default;

    virtual bool IsGranted(const std::string& permission) = 0;
    virtual void Request(const std::string& permission, std::function<void()> granted,
                         std::function<void()> denied) = 0;
    /// Delivers the answers that are due; the platform calls it once per frame.
    virtual void Poll() = 0;
};

} // namespace engine
