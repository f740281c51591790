// SPDX-License-Identifier: MIT
// Runtime permissions for tests: granted as the test says, requests answered when the test says.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/permissions/runtime_permissions.h"

namespace engine {

/// Nothing is granted until Grant. Requests wait, recorded, until Answer; Poll does nothing.
class FakeRuntimePermissions : public RuntimePermissions {
public:
    void Grant(const std::string& permission) { granted_.insert(permission); }
    bool IsGranted(const std::string& permission) override { return granted_.count(permission) != 0; }
    void Request(const std::string& permission, std::function<void()> granted, std::function<void()> denied) override {
        asked_.push_back(permission);
        requests_.push_back({permission, std::move(granted), std::move(denied)});
    }
    void Poll() override {}

    /// Answers the oldest waiting request as the player would; false when none waits.
    bool Answer(bool grant) {
        if (requests_.empty()) return false;
        Pending p = std::move(requests_.front());
        requests_.erase(requests_.begin());
        if (grant) granted_.insert(p.permission);
        if (grant && p.granted) p.granted();
        if (!grant && p.denied) p.denied();
        return true;
    }
    size_t waiting() const { return requests_.size(); }
    /// Every permission asked for, oldest first (answered ones included).
    const std::vector<std::string>& asked() const { return asked_; }

private:
    struct Pending {
        std::string permission;
        std::function<void()> granted, denied;
    };
    std::set<std::string> granted_;
    std::vector<Pending> requests_;
    std::vector<std::string> asked_;
};

} // namespace engine
