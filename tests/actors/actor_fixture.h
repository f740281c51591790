// SPDX-License-Identifier: MIT
// The kick game scene as the outcome receiver, with runner actors made next to it: enemies, a bird and
// droppings from a registered template.
#pragma once

#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "game_fixture.h"

namespace testing_support {

// Starts the game scene with the clips and the dropping template its actors need, then offers
// builders that hang enemies, birds and tagged objects under one raised stage. Tests either let
// the physics bring the actors together through Frame, or call a contact handler directly with
// what Contact returns. The outcome is then read back from the game scene through Judged,
// MissShown and HeadshotShown. Enemy returns before any frame has run, while Bird runs one itself,
// so a test that needs a started enemy must call Frame.
class ActorFixture : public GameFixture {
protected:
    ActorFixture() {
        // The builders below load these clips by name, so they have to be registered before the
        // first actor is made.
        for (const char* name : {"swoosh", "enemy_die", "drop"})
            engine.resources().RegisterClip({name, 1000, std::vector<int16_t>(100)});
        engine.resources().RegisterPrefab("Prefabs/Dropping", {"Dropping", [](engine::SceneObject& root) {
                                                                  // The Player tag sets a dropping apart from the
                                                                  // objects the checkers look for, Enemy and Arrow.
                                                                  root.SetTag("Player");
                                                                  root.AddComponent<engine::RigidBody2D>();
                                                                  root.AddComponent<engine::BoxCollider2D>().SetSize(
                                                                      {0.3f, 0.3f});
                                                              }});
        StartGame();
        // Contacts are ignored in the RESULTS state, so the scene is put in IDLE to let strikes
        // and misses count. Tests of the ignored case switch to RESULTS themselves.
        gs().m_eState = game::GAME_STATE::IDLE;
        // High above the kick game's world, so nothing of it gets in the way.
        stage = &engine.scenes().CreateObject("Stage");
        // The builders' positions are local to the stage: an enemy at y -3 stands at 47 in the
        // world.
        stage->transform().SetPosition({0, 50, 0});
    }
    engine::SceneObject* stage = nullptr;

    /// A standing enemy (gravity off, rotation frozen) with a cheer text and four props.
    game::MTEnemy& Enemy(float x, float y = -3, int variant = 0) {
        engine::SceneObject& o = engine.scenes().CreateObject("Enemy", stage);
        o.SetTag("Enemy");
        o.transform().SetLocalPosition({x, y, 0});
        auto& body = o.AddComponent<engine::RigidBody2D>();
        // Without gravity the enemy keeps its height over many frames even though there is no
        // ground under it.
        body.SetGravityScale(0);
        body.SetFreezeRotation(true);
        o.AddComponent<engine::BoxCollider2D>().SetSize({1, 2});
        auto& e = o.AddComponent<game::MTEnemy>();
        e.m_currentMode = variant;
        e.m_audioDie = engine.resources().LoadClip("enemy_die");
        e.m_textChant = &engine.scenes().CreateObject("Chant", &o).AddComponent<engine::WorldText>();
        e.m_textChant->SetText("start");
        e.m_objectUmbrella = &engine.scenes().CreateObject("Umbrella", &o);
        e.m_objectSkateboard = &engine.scenes().CreateObject("Skateboard", &o);
        e.m_objectPlackard = &engine.scenes().CreateObject("Placard", &o);
        e.m_objectBird = &engine.scenes().CreateObject("BirdProp", &o);
        return e;
    }

    /// The bird at a local position, with its effects, swoosh and droppings; its start-up has run.
    game::MTCharacter& Bird(engine::Vec3 at = {0, 3, 0}, int variant = 0, const char* dropping = "Dropping") {
        engine::SceneObject& o = engine.scenes().CreateObject("Bird", stage);
        o.transform().SetLocalPosition(at);
        auto& body = o.AddComponent<engine::RigidBody2D>();
        body.SetGravityScale(0);
        o.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
        auto& b = o.AddComponent<game::MTCharacter>();
        b.m_currentMode = variant;
        b.m_audioSwoosh = engine.resources().LoadClip("swoosh");
        // A name with no registered template leaves m_prefabPoop null, which one test relies on.
        b.m_prefabPoop = engine.resources().LoadPrefab(std::string("Prefabs/") + dropping);
        b.m_rootPoop = &engine.scenes().CreateObject("Droppings", stage);
        b.m_objectHairRoot = &engine.scenes().CreateObject("HairRoot", &o);
        b.m_objectHairRoot->transform().SetLocalPosition({0, -0.5f, 0});
        b.m_rootParticle = &engine.scenes().CreateObject("RootParticle", &o);
        auto effect = [&](const char* name) {
            engine::SceneObject& p = engine.scenes().CreateObject(name);
            // Effects start inactive, so a later activeSelf() of true proves that the bird has
            // shown them.
            p.AddComponent<engine::ParticleSystem>();
            p.SetActive(false);
            return &p;
        };
        b.m_objectParticle = effect("BirdHit");
        b.m_objectParticleChar = effect("BirdDeath");
        b.m_sfxPoopSpawn.m_listAudio.push_back(engine.resources().LoadClip("drop"));
        // The frame comes after the fields are filled because start-up reads them, for instance to
        // fill the pool of droppings from the template.
        Frame();
        return b;
    }

    engine::SceneObject& Tagged(const std::string& tag, engine::Vec3 at = {}) {
        engine::SceneObject& o = engine.scenes().CreateObject(tag + "Object", stage);
        // No collider or body is added here; a test that needs physical contact adds its own.
        o.SetTag(tag);
        o.transform().SetLocalPosition(at);
        return o;
    }

    static engine::Collision2D Contact(engine::SceneObject& other) {
        // Just the other object is filled in, which is enough to call a collision handler without
        // running the physics.
        engine::Collision2D c;
        c.gameObject = &other;
        return c;
    }

    /// Whether the game scene took a verdict (a score or a miss) since its last set-up.
    bool Judged() { return gs().m_ekState == game::KGAME_STATE::RESULT; }
    // The null check makes a scene whose miss object is not set count as showing no miss.
    bool MissShown() { return gs().m_objectMiss && gs().m_objectMiss->activeSelf(); }
    bool HeadshotShown() { return gs().m_objectHeadshot && gs().m_objectHeadshot->activeSelf(); }
};

} // namespace testing_support
