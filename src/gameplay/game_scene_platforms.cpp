// SPDX-License-Identifier: MIT
// The endless platforms: the statistics table of a level and the platforms laid out from it.
#include "gameplay/game_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_enums.h"
#include "gameplay/platform_object.h"

namespace game {

namespace {
// Turns the statistics table into platforms in the scene. GetPlatform maps any level to one table
// entry, whose z picks the prefab, y the height and x the step along the row. ResetPlatforms
// empties the pool, then spawns the level's platform and the target after it, using
// PlatformsBefore to find where the row has got to. SpawnPlatforms instead draws entries at random
// and keeps its own running width and index. Spawned platforms are numbered first and then
// height-locked, and a spawn that yields nothing is passed along as null.
int FloorMod(int a, int n) { return ((a % n) + n) % n; }
} // namespace

// The same level and mode always give the same entry, so the target of one level comes back as the
// current platform of the next. Levels from 299 on use the random list, and that rule wins over
// the relaxed list of mode 3. With 50 random entries, level 299 takes the first and level 350 the
// second.
engine::Vec3 GameScene::GetPlatform(int level) const {
    const auto& S = m_listPlatformStats;
    const auto& R = m_listPlatformStatsControlledRandom;
    const auto& X = m_listPlatformStatsControlledRandomRelax;
    if (S.empty()) throw std::out_of_range("GameScene: the platform table is empty");
    level = std::max(level, 0);
    const int count = int(S.size());
    const bool relax = m_currentMode == 3;
    // A level below 299 gets here when the table is short, which makes the difference negative:
    // level 290 with 50 entries gives -9, wrapped to 41. Without a list the level itself is
    // returned and wrapped into the table below.
    auto random = [&] { return R.empty() ? level : R[size_t(FloorMod(level - 299, int(R.size())))]; };
    int index = level;
    if (level >= 299) index = random();
    else if (relax && level >= 2 && !X.empty()) index = X[size_t(FloorMod(level - 2, int(X.size())))];
    // A level beyond a shorter table plays on the random rule too.
    else if (level >= count) index = random();
    // The lists may name entries the table does not have; those wrap round instead of reading
    // outside it.
    if (index < 0 || index >= count) index = FloorMod(index, count);
    engine::Vec3 e = S[size_t(index)];
    // The caps act on the copy, so the table keeps its full values for the other modes.
    if (relax) {
        e.x = std::min(e.x, 17.0f);
        e.y = std::min(e.y, 8.0f);
    }
    return e;
}

// Adds up the x steps of all levels below this one without walking through each. With 50 random
// entries, level 1000 is 299 single steps, then 701 more: 14 full rounds and the first entry of
// the next.
double GameScene::PlatformsBefore(int level) const {
    constexpr int kDrawnFrom = 299;
    const int n = std::max(level, 0);
    double sum = 0;
    for (int i = 0; i < std::min(n, kDrawnFrom); ++i) sum += double(GetPlatform(i).x);
    if (n <= kDrawnFrom) return sum;
    // From there on the entries come round with the random list (the table itself when it has none).
    const size_t listed = m_listPlatformStatsControlledRandom.empty() ? m_listPlatformStats.size()
                                                                       : m_listPlatformStatsControlledRandom.size();
    // Not zero here: with an empty table, GetPlatform has already thrown in the loop above.
    const long long period = static_cast<long long>(listed);
    const long long rest = static_cast<long long>(n) - kDrawnFrom;
    const long long part = rest % period;
    double round = 0, partial = 0;
    for (long long k = 0; k < period; ++k) {
        // Taken before the step of k is added, so partial holds exactly the first part steps of a
        // round.
        if (k == part) partial = round;
        round += double(GetPlatform(int(kDrawnFrom + k)).x);
    }
    return sum + double(rest / period) * round + partial;
}

engine::SceneObject* GameScene::SpawnObject(int index, engine::Vec3 position) {
    // An index outside the prefab list throws, a negative one included, as it turns into a huge
    // size_t. An empty slot or an absent pool gives null instead.
    const engine::Prefab* prefab = m_listPlatformPrefabObjects.at(size_t(index));
    ZObjectMgr* pool = ZObjectMgr::Instance();
    if (!prefab || !pool) return nullptr;
    return &pool->Spawn2D(prefab->name, {position.x, position.y});
}

void GameScene::HeightLock(engine::SceneObject& platform) {
    const auto* p = platform.GetComponent<PlatformObject>();
    if (!p || !p->isHeightLock) return;
    platform.transform().SetLocalPosition({platform.transform().localPosition().x, p->defaultHeight, 0});
}

namespace {
engine::SceneObject* Numbered(engine::SceneObject* platform, int number) {
    if (!platform) return nullptr;
    if (auto* p = platform->GetComponent<PlatformObject>()) p->currentNumber = number;
    return platform;
}
MOVESTATES MovingOf(const engine::SceneObject* platform) {
    const auto* p = platform ? platform->GetComponent<PlatformObject>() : nullptr;
    return p ? p->isMoving : MOVESTATES::STATIC;
}
} // namespace

engine::SceneObject* GameScene::ResetPlatforms() {
    // The target is numbered one above the current platform: the level stops one below the largest.
    const int L = std::min(m_currentLevel, std::numeric_limits<int>::max() - 1);
    // Wrapped while still a double: a float loses its fine steps at large values, so far levels
    // would otherwise be placed coarsely.
    const float sum = float(std::fmod(PlatformsBefore(L), kPlatformRowSpan));
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    const engine::Vec3 p = GetPlatform(L);
    engine::SceneObject* current = Numbered(SpawnObject(int(std::floor(p.z)), {sum, p.y, 0}), L);
    if (current) HeightLock(*current);
    const engine::Vec3 q = GetPlatform(L + 1);
    engine::SceneObject* target = Numbered(SpawnObject(int(std::floor(q.z)), {sum + p.x, q.y, 0}), L + 1);
    if (target) HeightLock(*target);
    m_targetPlatform = target;
    auto putBottle = [this](engine::SceneObject& platform) {
        const auto* po = platform.GetComponent<PlatformObject>();
        if (m_objectBottle && po && po->spawnArea) m_objectBottle->transform().SetPosition(po->spawnArea->transform().position());
    };
    const MOVESTATES currentMove = MovingOf(current), targetMove = MovingOf(target);
    // A platform that moved as a target must stand still once it is the current one, so its tween
    // is cancelled and not replaced.
    if (current && currentMove == MOVESTATES::MOVELEFTRIGHT) {
        engine::Tween::Cancel(*current);
        putBottle(*current);
    }
    if (target && targetMove == MOVESTATES::MOVELEFTRIGHT) {
        engine::Tween::Cancel(*target);
        engine::Tween::MoveLocalAxis(*target, 0, target->transform().localPosition().x - 8,
                                     engine::Random::Range(2.0f, 5.0f))
            .SetLoopPingPong(-1);
    }
    if (current && currentMove == MOVESTATES::MOVEUPDOWN) {
        engine::Tween::Cancel(*current);
        putBottle(*current);
    }
    if (target && targetMove == MOVESTATES::MOVEUPDOWN) {
        engine::Tween::Cancel(*target);
        // Swings without end between the height set above and 8 below it, so from 3 down to -5 and
        // back. It has to come after HeightLock, which would otherwise change the starting height.
        engine::Tween::MoveLocalAxis(*target, 1, target->transform().localPosition().y - 8,
                                     engine::Random::Range(2.0f, 5.0f))
            .SetLoopPingPong(-1);
    }
    return current;
}

engine::SceneObject* GameScene::SpawnPlatforms(bool isInitial) {
    const auto& S = m_listPlatformStats;
    if (S.empty()) throw std::out_of_range("GameScene: the platform table is empty");
    // Entries 0 to 99; a shorter table gives its own entries only.
    const engine::Vec3 e = S[size_t(engine::Random::Range(0, std::min(100, int(S.size()))))];
    // The first platform stays at the present width; each later one moves on by its own x before
    // it is placed. From width 0, a next entry with x = 12 lands at 12.
    if (!isInitial) m_currentPlatformWidth += e.x;
    engine::SceneObject* platform =
        Numbered(SpawnObject(int(std::floor(e.z)), {m_currentPlatformWidth, e.y, 0}), m_currentPlatformIndex);
    if (platform) HeightLock(*platform);
    m_currentPlatformIndex += 1;
    return platform;
}

void GameScene::DebugSpawnAll() {
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    float sum = 0;
    int n = 0;
    for (const engine::Vec3& e : m_listPlatformStats) {
        sum += e.x;
        if (engine::SceneObject* platform = Numbered(SpawnObject(int(std::floor(e.z)), {sum, e.y, 0}), n))
            HeightLock(*platform);
        // Counted even when nothing was spawned, so a platform's number stays its row in the
        // table.
        ++n;
    }
}

} // namespace game
