// SPDX-License-Identifier: MIT
#include "framework/z_db_mgr.h"

#include "engine/storage/pref_store.h"

namespace game {

// Forwards each name and value unchanged to the matching engine::Prefs setter; no key is checked
// and no copy is kept here.
void ZDBMgr::SetInt(const std::string& name, int value) { engine::Prefs::SetInt(name, value); }
void ZDBMgr::SetFloat(const std::string& name, float value) { engine::Prefs::SetFloat(name, value); }
void ZDBMgr::SetString(const std::string& name, const std::string& value) { engine::Prefs::SetString(name, value); }

} // namespace game
