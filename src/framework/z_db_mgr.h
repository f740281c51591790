// SPDX-License-Identifier: MIT
// A thin writer into the preference store; it stores without saving.
#pragma once

#include <string>

#include "framework/z_singleton.h"

namespace game {

class ZDBMgr : public ZSingleton<ZDBMgr> {
public:
    static constexpr const char* kTypeName = "ZDBMgr";
    void SetInt(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetString(const std::string& name, const std::string& value);
};

} // namespace game
