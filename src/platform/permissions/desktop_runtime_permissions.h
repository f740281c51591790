// SPDX-License-Identifier: MIT
// Runtime permissions on a desktop: there are none to ask for.
#pragma once

#include <deque>

#include "platform/permissions/runtime_permissions.h"

namespace engine {

/// A desktop program holds every permission a phone asks for at run time: all are granted, and a
/// request answers "granted" on the next Poll.
class DesktopRuntimePermissions : public RuntimePermissions {
public:
    bool IsGranted(const std::string&) override { return true; }
    void Request(const std::string&, std::function<void()> granted, std::function<void()>) override {
        if (granted) due_.push_back(std::move(granted));
    }
    void Poll() override {
        if (due_.empty()) return; // every frame calls this; an empty queue would still allocate
        std::deque<std::function<void()>> now;
        now.swap(due_);
        for (auto& answer : now) answer();
    }

private:
    std::deque<std::function<void()>> due_;
};

} // namespace engine
