// SPDX-License-Identifier: MIT
#include "actors/mt_enemy.h"

#include <algorithm>
#include <string>

#include "engine/core/random_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "framework/z_audio_mgr.h"
#include "gameplay/game_scene.h"

namespace game {

namespace {

// A part left unset is skipped, so the animation states can be applied to a figure that has just
// some of the props.
void Show(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The cheers of each set: columns for draws 0, 1, 2 and 3-4.
constexpr const char* kChants[9][4] = {
    {"Animo!", "Go Go Green!", "Fight!", "Animo!"},
    {"Go Go Go", "Soar High!", "Falcons!", "Lets go win this fight!"},
    {"Go Go Go", "Cheer!", "Lets Go!", "Bulldogs!"},
    {"Tamaraw!", "Animo Cheers!", "Tamaraw!", "Power!"},
    {"Bitter is Better", "Dont worry im strong", "#hugot!", "Its Complicated"},
    {"Go Fight", "Animo", "Go Fight", "Lions!"},
    {"Go Fight", "Warriors!", "Go Go Go!", "Go Fight Red and White!"},
    {"Fight!", "Shout and Cheer!", "Hey hey!", "Maroons!"},
    {"Fight!", "Go Fight!", "Victory!", "Charge!"},
};

} // namespace

// A value outside the four states, such as one cast from an integer, gives "?" rather than null,
// so the result can be printed without a check.
const char* Name(MTENEMY_STATES state) {
    switch (state) {
    case MTENEMY_STATES::IDLE: return "IDLE";
    case MTENEMY_STATES::RUN: return "RUN";
    case MTENEMY_STATES::RUNFAST: return "RUNFAST";
    case MTENEMY_STATES::DIE: return "DIE";
    }
    return "?";
}

// Looked up at first use and kept. A null result is not remembered, so the search repeats at the
// next call, and callers must test the pointer.
engine::RigidBody2D* MTEnemy::body() {
    if (!body_) body_ = GetComponent<engine::RigidBody2D>();
    return body_;
}

engine::BoxCollider2D* MTEnemy::box() {
    if (!box_) box_ = GetComponent<engine::BoxCollider2D>();
    return box_;
}

// With no game scene the answer is true, so a figure on its own still turns at the sides and can
// be hit.
bool MTEnemy::Playing() const {
    return !GameScene::instance || GameScene::instance->m_eState != GAME_STATE::RESULTS;
}

void MTEnemy::Start() { m_currentState = MTENEMY_STATES::RUN; }

// A dead figure returns here, which leaves its velocity to the forces given in OnCollisionEnter2D.
// Direction 1 runs left and any other value runs right. VerticalLimiter has to come last, because
// both moves write the vertical velocity anew each frame.
void MTEnemy::Update() {
    if (m_currentState != MTENEMY_STATES::RUN && m_currentState != MTENEMY_STATES::RUNFAST) return;
    if (m_moveDirection == 1) MoveLeft();
    else MoveRight();
    VerticalLimiter();
}

// Despite its name, m_moveSpeedMultiplierVertical is the vertical velocity itself, while the
// horizontal one is a product: speed 5 with multiplier 2 gives -10.
void MTEnemy::MoveLeft() {
    if (engine::RigidBody2D* b = body()) b->SetVelocity({-(m_moveSpeed * m_moveSpeedMultiplier), m_moveSpeedMultiplierVertical});
    transform().SetLocalScale({m_currentScale, m_currentScale, m_currentScale});
    if (m_textChant) m_textChant->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    AtSide(transform().localPosition().x, true);
}

void MTEnemy::MoveRight() {
    if (engine::RigidBody2D* b = body()) b->SetVelocity({m_moveSpeed * m_moveSpeedMultiplier, m_moveSpeedMultiplierVertical});
    transform().SetLocalScale({-m_currentScale, m_currentScale, m_currentScale});
    // Cancels the figure's mirroring, so the cheer reads the right way round.
    if (m_textChant) m_textChant->transform().SetLocalScale({-0.01f, 0.01f, 0.01f});
    AtSide(transform().localPosition().x, false);
}

// Modes 0 to 3 keep running past the turn line and end the game once beyond the escape line as
// well; other modes turn back. On the left, direction becomes -1, which Update takes as a run to
// the right. In the results state neither happens and the figure runs on.
void MTEnemy::AtSide(float x, bool leftSide) {
    const bool pastTurn = leftSide ? x < -kTurnX : x > kTurnX;
    if (!pastTurn || !Playing()) return;
    if (m_currentMode < 0 || m_currentMode > 3) {
        m_moveDirection = leftSide ? -1.0f : 1.0f;
        return;
    }
    // Every frame while out there; the game scene ignores the repeats in its own result state.
    const bool escaped = leftSide ? x < -kEscapeX : x > kEscapeX;
    if (escaped && GameScene::instance) GameScene::instance->Die();
}

// Stops vertical motion outside the band but keeps the horizontal speed and does not move the
// figure back. The top edge itself still counts as inside, the bottom edge does not.
void MTEnemy::VerticalLimiter() {
    engine::RigidBody2D* b = body();
    if (!b) return;
    const float y = transform().localPosition().y;
    if (y > kBandTop) b->SetVelocity({b->velocity().x, 0});
    if (y <= kBandBottom) b->SetVelocity({b->velocity().x, 0});
}

// Makes a fallen figure fit to run again by undoing what Die and the hit changed: state, tilt,
// trigger, free rotation and gravity. Direction 1 means left. With deleteHair false, a dropping
// stuck to the figure stays visible.
void MTEnemy::Reset(int direction, float speed, float verticalSpeed, bool deleteHair) {
    m_moveSpeedMultiplier = speed;
    m_moveDirection = static_cast<float>(direction);
    m_currentState = MTENEMY_STATES::RUN;
    transform().SetLocalEulerZ(0);
    m_moveSpeedMultiplierVertical = verticalSpeed;
    if (engine::BoxCollider2D* c = box()) c->SetTrigger(false);
    if (engine::RigidBody2D* b = body()) {
        b->SetFreezeRotation(true);
        b->SetGravityScale(0);
    }
    if (m_textChant) m_textChant->object().SetActive(true);
    if (m_objectHair && deleteHair) {
        // The object is deactivated, not destroyed; clearing the pointer keeps a later Reset from
        // switching it off again.
        m_objectHair->SetActive(false);
        m_objectHair = nullptr;
    }
}

// The state check keeps a second call from playing the sound again. Gravity is not touched here:
// after Reset it is 0, so the caller has to set it for the figure to fall.
void MTEnemy::Die() {
    if (m_currentState == MTENEMY_STATES::DIE) return;
    // A trigger falls through the ground.
    if (engine::BoxCollider2D* c = box()) c->SetTrigger(true);
    // Reset froze the rotation; without this the torque of a hit could not spin the figure.
    if (engine::RigidBody2D* b = body()) b->SetFreezeRotation(false);
    m_currentState = MTENEMY_STATES::DIE;
    if (m_textChant) m_textChant->object().SetActive(false);
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(m_audioDie);
}

void MTEnemy::SetAnimState(MTENEMY_ANIM_STATES state) {
    switch (state) {
    case MTENEMY_ANIM_STATES::RUNNING:
        Show(m_objectUmbrella, false), Show(m_objectSkateboard, false), Show(m_objectPlackard, false);
        Show(m_objectBird, false);
        break;
    case MTENEMY_ANIM_STATES::SKATEBOARD:
        Show(m_objectUmbrella, false), Show(m_objectSkateboard, true), Show(m_objectPlackard, false);
        Show(m_objectBird, false);
        break;
    case MTENEMY_ANIM_STATES::UMBRELLA: // shows the placard; only the combined state shows the umbrella
        Show(m_objectUmbrella, false), Show(m_objectSkateboard, false), Show(m_objectPlackard, true);
        Show(m_objectBird, false);
        break;
    case MTENEMY_ANIM_STATES::BIRD:
        Show(m_objectUmbrella, false), Show(m_objectSkateboard, false), Show(m_objectPlackard, false);
        Show(m_objectBird, true);
        break;
    // The placard and the bird keep whatever visibility they had before.
    case MTENEMY_ANIM_STATES::SKATEBOARD_UMBRELLA:
        Show(m_objectUmbrella, true), Show(m_objectSkateboard, true);
        break;
    case MTENEMY_ANIM_STATES::PLACKARD:
    case MTENEMY_ANIM_STATES::BOSS: break;
    }
}

void MTEnemy::SetPlackard(bool visible) { Show(m_objectPlackard, visible); }

// Hiding the bird does not bring the skateboard back.
void MTEnemy::SetGriphon(bool visible) {
    Show(m_objectBird, visible);
    if (visible) Show(m_objectSkateboard, false);
}

void MTEnemy::SetMinMaxScale(float minScale, float maxScale) {
    const float s = engine::Random::Range(minScale, maxScale);
    transform().SetLocalScale({s, s, s});
    // The moves rewrite the scale from this field each frame, so a size set on the transform alone
    // would be lost at the next Update.
    m_currentScale = s;
}

// Draws 3 and 4 share the last column: set 2 with draw 4 gives "Bulldogs!". A set or draw out of
// range gives null, which SetChant takes as "leave the text alone".
const char* MTEnemy::ChantText(int currentbird, int draw) {
    if (currentbird < 0 || currentbird > 8 || draw < 0 || draw > 4) return nullptr;
    return kChants[currentbird][draw < 3 ? draw : 3];
}

namespace {
// Measured from the table, so a longer cheer added there raises the reserve by itself. At present
// it is 23 characters, the length of "Lets go win this fight!".
constexpr size_t LongestChant() {
    size_t longest = 0;
    for (const auto& bird : kChants)
        for (const char* chant : bird) longest = std::max(longest, std::char_traits<char>::length(chant));
    return longest;
}
} // namespace

void MTEnemy::ReserveChant() {
    if (m_textChant) m_textChant->ReserveText(LongestChant());
}

void MTEnemy::SetChant(int currentbird) {
    const int a = engine::Random::Range(0, 5);
    const char* text = ChantText(currentbird, a);
    if (!text || !m_textChant) return;
    // Room for every chant at the first, so a runner back from the pool changes its chant in place.
    m_textChant->ReserveText(LongestChant());
    m_textChant->SetText(text);
}

// Die comes first, since it ends the running that would overwrite the velocity and frees the
// rotation for the torque below. One draw, a, then picks the strength of the throw in both
// branches.
void MTEnemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::SceneObject* other = collision.gameObject;
    if (!Playing() || !other || !other->CompareTag("Player")) return;
    Die();
    ballObject_ = other;
    // Kept so that Reset can put the dropping away when the figure is used again.
    m_objectHair = other;
    // The dropping rides on the falling figure.
    other->SetParent(&object());
    // With its collider off and its body kinematic, the dropping strikes nothing more and follows
    // its parent instead of falling by itself.
    if (auto* c = other->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(false);
    if (auto* b = other->GetComponent<engine::RigidBody2D>()) b->SetKinematic(true);
    const int a = engine::Random::Range(0, 100);
    const engine::Vec3 drop = other->transform().position();
    const engine::Vec3 at{drop.x, drop.y + 1, drop.z};
    const float dx = drop.x - transform().position().x;
    // A headshot is a hit less than 0.1 to either side of the figure's centre: a dropping at x
    // 2.05 on a figure at 2 counts, one at 2.2 is a plain hit.
    const bool headshot = dx > -0.1f && dx < 0.1f;
    engine::RigidBody2D* b = body();
    auto draw = [](int lo, int hi) { return static_cast<float>(engine::Random::Range(lo, hi)); };
    GameScene* gs = GameScene::instance;
    if (headshot) {
        if (gs) gs->HitHeadshot(at);
        if (gs) gs->Score(2);
        // The points are already given, so a figure without a rigid body still scores and just
        // isn't thrown.
        if (!b) return;
        if (a > 60) {
            b->AddForce({draw(-200, 200), 1300});
            b->SetGravityScale(draw(3, 6));
            b->AddTorque(draw(600, 800));
        } else if (a > 30) {
            b->AddForce({draw(-200, 200), draw(1000, 1300)});
            b->SetGravityScale(4);
            b->AddTorque(draw(-600, -800));
        } else {
            b->AddForce({draw(-200, 200), draw(1000, 1300)});
            b->SetGravityScale(2);
            b->AddTorque(draw(1000, 800));
        }
    } else {
        if (gs) gs->Hit(at);
        if (gs) gs->Score(1);
        if (!b) return;
        b->AddForce({0, a > 60 ? 400.0f : draw(0, 400)});
        // Running figures have gravity 0 from Reset; this light pull lets the figure drop, more
        // slowly than after a headshot, where the scale is at least 2.
        b->SetGravityScale(0.8f);
        b->AddTorque(draw(-400, 400));
    }
}

} // namespace game
