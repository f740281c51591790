// SPDX-License-Identifier: MIT
// The cross-promotion panel's manager: the promoted-games list (document, install and store checks,
// launching) and the panel that slides up to show it (featured slot, grid, counter, close control).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "framework/z_singleton.h"
#include "promo/playnook_data.h"
#include "promo/tag_properties.h"

namespace engine {
class GraphicRaycaster;
class RectTransform;
class Routine;
class ScrollRect;
class SceneObject;
class UiText;
struct Prefab;
} // namespace engine

namespace game {

class PlaynookBtn;

class ZPlaynook : public ZSingleton<ZPlaynook> {
public:
    static constexpr const char* kTypeName = "ZPlaynook";
    /// The packaged document of promoted games.
    static constexpr const char* kDocumentPath = "Playnook/GameData";

    // ---- the list ----
    /// The listed (not featured) games, in document order. A deque, so the buttons' references to its
    /// entries stay good.
    std::deque<PlaynookData> NookGameList;
    /// One button per entry of NookGameList, same order.
    std::vector<PlaynookBtn*> NookGameListBtn;
    /// The featured game; none before the first opening, or when the document has none.
    PlaynookData* currentFeatured = nullptr;
    /// Entries of the document's "GameList" array (the counter's denominator is this minus 1).
    size_t m_GamesJsonCount = 0;
    /// Badge styles by tag value (editor-set).
    std::vector<game::TagProperties> m_TagProperties;
    /// The template of a grid button (carries a PlaynookBtn), and the grid the copies go into.
    const engine::Prefab* PrefabBtn = nullptr;
    engine::SceneObject* GameListCanvas = nullptr;

    // ---- settings ----
    /// Scheme and host of the store's web pages ("https://play.google.com"); the checks add the path.
    std::string m_StoreAddress = "https://play.google.com";
    /// The package-id prefix of the diagnostic check.
    std::string m_DiagnosticPrefix;
    /// Whole-transfer time-out of a store check, in milliseconds.
    int m_StoreTimeoutMs = 15000;

    // ---- the panel (editor-set) ----
    const engine::AudioClip* audioButton = nullptr;
    const engine::AudioClip* audioCloseBtn = nullptr;
    engine::SceneObject* NookBackground = nullptr;
    engine::SceneObject* m_RaycastBlockerObj = nullptr;
    /// The panel's movable root (a UI rect: its local y is its anchored y).
    engine::SceneObject* GameRoot = nullptr;
    PlaynookBtn* FeaturedGame = nullptr;
    engine::UiText* Text_totalGamesDownload = nullptr;
    engine::GraphicRaycaster* m_GraphicRaycaster = nullptr;
    engine::ScrollRect* m_ScrollRect = nullptr;
    engine::RectTransform* m_TopBarRect = nullptr;
    engine::RectTransform* m_GamesRegionRect = nullptr;
    /// The slide: from this far below (canvas units), over these seconds; taps wait for the guard.
    float m_SlideDistance = 750;
    float m_SlideSeconds = 0.5f;
    float m_InputGuardSeconds = 0.35f;

    // ---- lifecycle ----
    /// The panel starts hidden, not taking taps.
    void Awake() override;
    /// Claims the game scene's back key while the panel shows.
    void Start() override;

    // ---- the panel ----
    /// Opens the panel: builds the list the first time, refreshes it later, and slides it in.
    void Initialize();
    /// 0: closes the panel with its slide, when it takes taps. Anything else: nothing.
    void ButtonCallback(int _getIndex);
    bool PanelEnabled() const;
    void SetPanelEnabled(bool enabled);
    bool isInteractable() const { return m_isInteractable; }
    bool isInit() const { return m_isInit; }

    // ---- the list ----
    /// Re-tests every game for installation and refreshes the badges (later openings).
    void RefreshInstalledGames();
    /// Whether the device can launch that package.
    bool IsAppInstalled(const std::string& p_bundleID);
    /// Sets the tag of grid entry p_idx and restyles its button; an index outside the list is ignored.
    void ChangeGameValue(int p_idx, int p_tag, const std::string& bundleId);
    /// Starts the game, or opens its store page, then closes the panel at once.
    void LoadApp(const std::string& p_bundleID);
    int32_t TotalAppsInstalled() const { return m_TotalAppsInstalled; }
    bool IsAppAvailable() const { return true; }
    const std::vector<game::TagProperties>& TagProperties() const { return m_TagProperties; }

    /// The store's web page of a package: m_StoreAddress + "/store/apps/details?id=" + the id,
    /// percent-encoded.
    std::string StorePageAddress(const std::string& bundleId) const;
    /// The store app's link: "market://details?id=" + the id, percent-encoded.
    static std::string StoreAppLink(const std::string& bundleId);

private:
    void InitGamesList();
    engine::Routine CheckIfAppExistsInAppstore(std::string bundleId, int idx);
    engine::Routine CheckIfAppExists(std::string id);
    engine::Routine PanelTransitionSequence(bool _toTransitionIn);
    void SetRaycaster(bool on);
    void PlaySFX(const engine::AudioClip* clip);
    /// Asks the system to start the package; false when it has no launch intent for it.
    bool LaunchInstalled(const std::string& bundleId);

    int32_t m_TotalAppsInstalled = 0;
    bool m_isInit = false;
    bool m_isInteractable = false;
    /// Counts slides; a slide's end step applies only while it is still the latest one, so reopening during
    /// a slide-out does not hide the panel just opened.
    uint64_t slideGeneration_ = 0;
    std::deque<PlaynookData> featured_; // holds the featured game; currentFeatured points into it
};

} // namespace game
