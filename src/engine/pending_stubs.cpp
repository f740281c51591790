// Temporary: placeholders so the core links until the real modules land. Removed on merge.
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/rigid_body_2d.h"

namespace engine {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(SceneManager&) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Simulate(float) {}
} // namespace engine
