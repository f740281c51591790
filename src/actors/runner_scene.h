// SPDX-License-Identifier: MIT
// The runner play style's scene controller: a tap drops a dropping, a hold dives; enemies run in from the
// sides faster and more often as the level rises; one that gets past the side ends the attempt. It is
// the game scene of its scene, so the actors report to it through the same outcome entry points.
#pragma once

#include <string>
#include <vector>

#include "gameplay/game_scene.h"

namespace game {

class Ball;
class MTCharacter;
class MTEnemy;

/// What the runner scene's content sets; see assets/content/runner.json.
struct RunnerSettings {
    std::string levelKey = "RunnerLevel";
    int pointsPerLevel = 6;
    float holdSeconds = 0.18f;
    float pullUpY = -3.2f; // a dive that reaches this height turns back up
    float maxSpeedBase = 1.3f, maxSpeedPerLevel = 0.05f, maxSpeedCap = 2.2f;
    float enemySpeedBase = 1, enemySpeedPerLevel = 0.08f, enemySpeedCap = 2.2f;
    float spawnIntervalBase = 2.6f, spawnIntervalPerLevel = 0.15f, spawnIntervalMin = 0.9f, firstSpawnDelay = 0.8f;
    int maxAlive = 10;
    float spawnX = 6.3f, enemyY = -3.4f, enemyYJitter = 0.3f;
    float enemyScaleMin = 0.85f, enemyScaleMax = 1.05f;
    float turningShare = 0.15f;
    /// Prop states (MTENEMY_ANIM_STATES values) drawn for a new enemy, repeated by weight.
    std::vector<int> propStates{0};
    int chantSets = 9;
    int ballFromLevel = 3;
    float ballInterval = 7, ballCurveShare = 0.3f, ballStartY = 13, ballMinX = -4.5f, ballMaxX = 4.5f;
    float removeBelowY = -9;
    float restartDelay = 2;
    int coinsPerStrike = 1;
    std::string tutorial, levelCaption = "LEVEL", levelUp = "LEVEL UP!";
    std::vector<std::string> hitMessages{"SPLAT!"}, missMessages{"ONE GOT AWAY!"};
};

class RunnerScene : public GameScene {
public:
    // ---- editor-set ----
    MTCharacter* m_bird = nullptr;
    /// The whole crowd, made once; an enemy off the street waits inactive for its next run.
    std::vector<MTEnemy*> m_crowd;
    /// The figure sprite of each enemy of the crowd, and the looks drawn for it.
    std::vector<engine::SceneObject*> m_crowdFigures;
    std::vector<std::string> m_figureSprites;
    Ball* m_ball = nullptr;
    engine::SceneObject* m_cake = nullptr;
    engine::Vec3 m_cakeStart{};
    engine::Vec3 m_birdStart{0, 3, 0};
    /// Where the back key goes: the kick game's scene.
    int m_backSceneIndex = 1;
    RunnerSettings m_settings;

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- outcomes ----
    void Score(int score) override;
    void Die() override;

    // ---- the play control ----
    void PressDown();
    void PressUp();

    int AliveEnemies() const;
    /// Seconds between two enemies at a level.
    float SpawnInterval(int level) const;
    float EnemySpeed(int level) const;
    float BirdMaxSpeed(int level) const;

private:
    void NewRound();
    void StartPlay();
    void SpawnEnemy();
    void SpawnBall();
    void ShowLevel();
    void ShowScore();
    /// Shows only the cheers a player can read: wholly on the screen and clear of one another.
    void PlaceChants();
    /// Posts the style's best level to its board.
    void PostBest();
    const std::string& Pick(const std::vector<std::string>& list);

    bool pressed_ = false, diving_ = false;
    double pressedAt_ = 0;
    float spawnTimer_ = 0, ballTimer_ = 0;
    int pointsThisLevel_ = 0;
    int round_ = 0; // a restart scheduled for an earlier round does nothing
};

} // namespace game
