// SPDX-License-Identifier: MIT
// The game scene controller, one behaviour holding the play state, the references to the playfield and
// its texts, and the outcome entry points the actors call. It only refers to the playfield's objects;
// the scene owns them. Its fields come first; its operations follow by concern, each group defined in
// a file of its own:
//   game_scene.cpp            start-up, saved state, the frame loop and the set-up of a try
//   game_scene_kick.cpp       the kick cycle and its verdict
//   game_scene_levels.cpp     levels and modes
//   game_scene_camera.cpp     the camera fit
//   game_scene_coins.cpp      coins, characters and balls; the shop and home overlay calls
//   game_scene_continue.cpp   continue, hit effects and level complete
//   game_scene_platforms.cpp  the endless platforms
//   game_scene_social.cpp     social links, the game service and sharing
// game_scene_internal.h holds the few file-local helpers more than one of those files uses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object_ref.h"
#include "engine/core/math.h"
#include "engine/resources/resource_store.h"
#include "platform/rewarded_video/rewarded_video.h"
#include "gameplay/game_enums.h"
#include "gameplay/shop_bird.h"
#include "services/panel_click.h"

namespace engine {
class Camera;
class SceneObject;
class SpriteRenderer;
class UiText;
} // namespace engine

namespace game {

class KChicken;
class WatchVideoOffer;

/// One score message: used while the tries counted are at most `upTo` (the last rule takes the rest);
/// "{tries}" in the text stands for the count.
struct ScoreMessageRule {
    int upTo = 0;
    bool last = false;
    std::string text;
};

class GameScene : public engine::Behaviour, public PanelClick {
public:
    static inline GameScene* instance = nullptr;

    // ---- play state ----
    KGAME_STATE m_ekState = KGAME_STATE::START;
    GAME_STATE m_eState = GAME_STATE::START;
    bool mouseDown = false;
    float currentStrength = 0;
    int m_currentLevel = 0;
    int m_currentScore = 0;
    int m_currentHits = 0;
    int m_currentMode = 0;
    int m_currentBird = 0;
    int m_currentPurchaseCount = 0;
    int m_currentAttempts = 0;

    // ---- playfield (editor-set) ----
    engine::SceneObject* m_objectCharacter = nullptr;
    KChicken* m_scriptCharacter = nullptr;
    engine::SceneObject* m_objectCan = nullptr;
    engine::SceneObject* m_objectPole = nullptr;
    engine::SceneObject* m_objectPoleRoot = nullptr;
    engine::SceneObject* m_objectHole = nullptr;
    engine::SceneObject* m_objectCamera = nullptr;
    engine::SceneObject* m_objectShop = nullptr;
    engine::SceneObject* m_objectParticle = nullptr;
    engine::SceneObject* m_objectParticlePerfect = nullptr;
    engine::SceneObject* m_objectHitParticle = nullptr;
    engine::SceneObject* m_objectBall = nullptr;
    engine::SceneObject* m_objectBlonkoHairHead = nullptr;
    engine::SpriteRenderer* m_rendererCharacterChicken = nullptr;
    std::vector<engine::SceneObject*> m_listEnemies, m_listBirds;

    // ---- interface (editor-set) ----
    engine::UiText* m_textScore = nullptr;
    engine::UiText* m_textLevel = nullptr;
    engine::UiText* m_textHit = nullptr;
    engine::UiText* m_textMiss = nullptr;
    engine::UiText* m_textModes = nullptr;
    engine::UiText* m_textTries2 = nullptr;
    engine::SceneObject* m_objectMiss = nullptr;
    engine::SceneObject* m_objectSuccess = nullptr;
    engine::SceneObject* m_objectTutorial = nullptr;
    engine::SceneObject* m_objectEarned = nullptr;
    engine::SceneObject* m_objectNoInternet = nullptr;
    engine::SceneObject* m_objectReadyUnlock = nullptr;
    engine::SceneObject* m_objectHeadshot = nullptr;
    engine::SceneObject* m_objectWatchVideo = nullptr;
    engine::ComponentRef<WatchVideoOffer> m_watchVideoOffer; // waits for the verdicts this scene gives
    engine::SceneObject* m_objectTarget = nullptr;
    engine::SceneObject* m_objectTopBar = nullptr;
    engine::SceneObject* m_objectSplashBackground = nullptr;
    std::vector<engine::SceneObject*> m_listButtons;
    std::vector<ShopBird> m_listShopBirds;

    // ---- sounds (editor-set) ----
    const engine::AudioClip* m_audioThrow = nullptr;
    const engine::AudioClip* m_audioKick = nullptr;
    const engine::AudioClip* m_audioScore = nullptr;
    const engine::AudioClip* m_audioDie = nullptr;
    const engine::AudioClip* m_audioSuccess = nullptr;
    const engine::AudioClip* m_audioButton = nullptr;
    const engine::AudioClip* m_audioCatch = nullptr;
    const engine::AudioClip* m_audioHeadshot = nullptr;
    const engine::AudioClip* m_audioCoin = nullptr;
    const engine::AudioClip* m_audioBuy = nullptr;

    // ---- colours (editor-set) ----
    engine::Color m_colorTextCorrect{}, m_colorTextMiss{}, m_colorTextSuccess{};

    // ---- tables (editor-set) ----
    std::vector<engine::Vec3> m_listPolePosition, m_listPolePositionQuart, m_listCameraPosition;
    std::vector<engine::Vec3> m_listPlatformStats;
    std::vector<int> m_listPlatformStatsControlledRandom, m_listPlatformStatsControlledRandomRelax;
    std::vector<const engine::Prefab*> m_listPlatformPrefabObjects;
    std::vector<int> m_listPrices;
    int m_ballPrice = 250;
    /// The balance never rises above this, so no sum of rewards can overflow it.
    int m_maxCoins = 999999999;
    std::vector<std::string> m_listModes;

    // ---- settings and working values ----
    std::string m_stringSuffix = " KICKS";
    engine::Camera* m_CameraComponent = nullptr;
    /// The outcome messages, set by the scene: score messages by tries counted, miss messages by draw
    /// (m_textMissOtherwise for a draw beyond the list).
    std::vector<ScoreMessageRule> m_listScoreMessages;
    std::vector<std::string> m_listMissMessages;
    std::string m_textMissOtherwise;
    /// The camera's distance in front of the playfield (its z), set by the scene.
    float m_cameraDepth = 0;
    std::optional<float> m_referenceOrthoSize;
    float m_referenceScreenWidth = 480;
    bool m_hasNotch = false;
    float m_NotchOffset = 25;
    std::string ScreenshotName = "zorvik_screenshot.png";
    std::string m_screenshotText, m_screenshotPath;
    /// Asked first when the back key goes down: an overlay above the play (the cross-promotion panel)
    /// answers true when it took the key. Set by that overlay, which this folder cannot name.
    std::function<bool()> m_backKeyFirst;
    /// What GameButtonCallback(0) opens: the cross-promotion panel, which sets it.
    std::function<void()> m_openCrossPromotion;

    // ---- endless platforms (editor-set bottle; working values) ----
    engine::SceneObject* m_objectBottle = nullptr;
    engine::SceneObject* m_targetPlatform = nullptr;
    float m_currentPlatformWidth = 0;
    int m_currentPlatformIndex = 0;
    /// The scene's own step at the end of every set-up (the bottle scene lays out its platforms there);
    /// empty in the kick game.
    std::function<void()> m_onSetupLevel;
    /// A play style with a mode of its own (the bottle scene) sets its mode number here: the stored
    /// "Mode" of the kick game is then neither read nor written. -1: the stored mode.
    int m_fixedMode = -1;
    /// The scene the back key returns to when nothing is open; -1 quits (the kick game).
    int m_backSceneIndex = -1;

    // ======== start-up, saved state, frame loop and set-up of a try (game_scene.cpp)
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// The service panels' click: the button sound.
    const engine::AudioClip* ClickClip() const override { return m_audioButton; }
    void Update() override;
    /// Sets up a try; abandons one in progress: whatever the state, the cycle is back in IDLE with the
    /// can on the kicker.
    void SetupLevel();
    int GetMode() const { return m_currentMode; }
    /// The score in the endless mode, the level otherwise.
    int GetLevel() const;
    void Play() {}

private:
    /// A delayed call (game time) of one of this scene's steps, the follow-up of the try under way: it
    /// is dropped should another try begin first (a skipped video's set-up must not cut into a hold).
    void Later(float seconds, void (GameScene::*step)());
    void PlaySFX(const engine::AudioClip* clip);
    /// Tries begun since the scene started.
    uint64_t tries_ = 0;

public:
    // ======== the kick cycle and its verdict (game_scene_kick.cpp)
    void OnButtonDown();
    void OnButtonUp();
    /// A try begins (the kicker winds up, the bottle's hold builds): the cycle is CHARGING, and the
    /// follow-up steps still pending from earlier tries are dropped.
    void BeginTry();
    /// A panel opened over the field takes the finger: a wind-up in progress ends without a kick (the
    /// kicker back at rest, the cycle IDLE); the press flag is cleared whatever the state.
    void EndWindUp();
    /// One more attempt: the counters and the tries text (the kick's release, the bottle's throw).
    void IncreaseAttempts();
    /// The score message for `a` tries counted before the score, from m_listScoreMessages.
    std::string ScoreMessage(int a) const;
    /// The same into `out`, which keeps its room.
    void ScoreMessageInto(int a, std::string& out) const;
    /// The miss message for a draw of RandInt(0, 9), from m_listMissMessages.
    std::string MissMessage(int draw) const;
    /// Virtual so that another play style's scene controller can take the actors' outcomes.
    virtual void Score(int score);
    /// A verdict was just given (the state is RESULT): wakes what waits for one.
    void Judged();
    virtual void Die();

private:
    // The score message of the latest score, kept with its room.
    std::string scoreMessage_;
    void KickRoutine();
    /// What follows a miss: the shop offer, the reward button or a plain set-up.
    void AfterMiss();
    /// The attention tween on a text or banner.
    static void Pulse(engine::SceneObject& object, bool resetScale);
    void DieForce() {}
    void ScoreRoutine() {}

public:
    // ======== levels and modes (game_scene_levels.cpp)
    void ChangeMode();
    void ChangeObstacle();
    /// Places the pole and hole of table entry `k` and shows cup variant `n` (one at most).
    void PlaceLayout(int k, int n);

private:
    /// The mode table entry of the current mode's level key.
    const std::string& ModeSaveName() const;
    std::string ModeKey(const std::string& prefix) const;
    void RefreshMode();
    void ResetScore();
    void ResetModeText();
    void StoreModeLevel();
    void SpawnViaMode() {}

public:
    // ======== the camera fit (game_scene_camera.cpp)
    /// The camera band of a level, for a table of `bands` entries.
    static int CameraBand(int level, int bands);
    /// The orthographic size the resolution fit gives for a base size on a w x h screen.
    static float ResolutionFitSize(float base, float referenceWidth, int w, int h);
    int GetCameraLevel() const;
    /// The camera does not follow the bottle; kept for the bottle's reset.
    void MoveCamera(engine::Transform&) {}

private:
    void UpdateCamera();
    void GameplayResolutionFix(std::optional<float> setReferenceOrthoSize);

public:
    // ======== coins, characters and balls; the shop and home overlay calls (game_scene_coins.cpp)
    /// The price of the next character bought; the last price once the list is used up.
    int GetCurrentShopPrice() const;
    /// Adds `index` coins (kept within 0 and `m_maxCoins`), writes "Hit" and the coin text.
    void AddCoins(int index, bool playSound);
    /// Selects an owned character (closes the shop, dresses the kicker) or tries to buy one not owned.
    void UseBird(int count);
    void SetupBird();
    void BuyBird(int count);
    void BuyBall(int count);
    void ShowHomeUI();
    void ShowShop();
    /// The ready-to-unlock badge, then a new try 1.505 s later.
    void ShowShopAvailable();
    void ShowReward();
    void Resume();
    /// Whether the pointer is over any UI element.
    bool IsPointerOverUIObject() const;
    /// The menu's game buttons: 0 opens the cross-promotion panel; any other index does nothing.
    void GameButtonCallback(int getIndex);

private:
    void RefreshCoinText();

public:
    // ======== continue, hit effects and level complete (game_scene_continue.cpp)
    /// Bound to the watch-video prompt: shows the video of placement "rewardedVideo".
    void ShowRewardedVideo();
    /// The end of that video: a finished one continues the level, any other sets it up again after 1 s.
    void AdCallbackhanler(engine::VideoResult result);
    /// Hit effects of the runner actors, at a world position.
    void Hit(engine::Vec3 position);
    void HitHeadshot(engine::Vec3 position);
    /// The three-stage level-complete sequence; ignored while the play state is RESULTS.
    void Success();
    /// Starts the "whileTest" routine unless the play state is RESULTS.
    void SpawnEnemyQuick();

private:
    void ContinueLevel();
    /// Clears, moves, shows and plays a particle object.
    static void Burst(engine::SceneObject* particles, engine::Vec3 position);
    void HitHeadshotRoutine();
    /// The level-complete step for the runner crowd: the enemies still standing run away from the ball.
    void ScatterEnemies();
    void SuccessRoutine();
    void SuccessRoutine2();
    void SuccessRoutine3();
    engine::Routine whileTest();

public:
    // ======== the endless platforms (game_scene_platforms.cpp)
    /// The statistics entry of a level: x = width to the next platform, y = height, z = template index.
    engine::Vec3 GetPlatform(int level) const;
    /// The widths of the platforms before `level` added up (0 from level 0 down). Levels from 299 on
    /// repeat the random list, so its whole rounds are multiplied, not added: any level costs at most
    /// 299 entries and one round of the list.
    double PlatformsBefore(int level) const;
    /// The platform row starts again at x 0 every this many metres, so that the physics keeps its
    /// precision however high the level.
    static constexpr double kPlatformRowSpan = 4096;
    engine::SceneObject* SpawnObject(int index, engine::Vec3 position);
    /// Lays out the current platform (numbered with the level) and the target one; returns the current.
    engine::SceneObject* ResetPlatforms();
    engine::SceneObject* SpawnPlatforms(bool isInitial);
    void DebugSpawnAll();

private:
    /// Puts a freshly placed platform at its locked height when it has one.
    static void HeightLock(engine::SceneObject& platform);

public:
    // ======== social links, the game service and sharing (game_scene_social.cpp)
    void LikeUs();
    void FollowUs();
    void RateUs();
    void MoreGames();
    /// Shows the leaderboard of the current mode.
    void OpenLeaderboard();
    void OpenAchievements();
    /// The share control: asks for the storage permission when needed, then ZFollowUsMgr shares.
    void SharePhoto();
    /// This scene's own capture-and-share, with its own intent builder.
    void ShareScreenshotWithText(const std::string& text);

private:
    void PostAchievement(const std::string& id);
    engine::Routine ScreenshotWriteCheck();
    void ShareScreenshotRoutine();
    void AndroidShare(const std::string& shareText, const std::string& imagePath, const std::string& url,
                      const std::string& subject);
};

} // namespace game
