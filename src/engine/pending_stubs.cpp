// Temporary: placeholders so the core links until the real modules land. Removed on merge.
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/rigid_body_2d.h"

namespace engine {
struct TweenManager::TweenState {};
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Update(float) {}
PrefStore::PrefStore(Logger& log, std::string folder, std::string, FileOps*) : log_(log), folder_(folder), ops_(nullptr) {}
PrefStore::~PrefStore() = default;
void PrefStore::Load() {}
bool PrefStore::Save() { return true; }
} // namespace engine
