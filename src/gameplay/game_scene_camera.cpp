// SPDX-License-Identifier: MIT
// The camera fit: the camera band of a level and the orthographic size fitted to the screen's shape.
#include "gameplay/game_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace game {

int GameScene::CameraBand(int level, int bands) {
    // Halves go to the even neighbour (level 11 gives 0.5, band 0); in floating point, so the levels at
    // the ends of int stay in range.
    const double b = std::nearbyint((double(level) - 1.0) / 20.0);
    return int(std::clamp(b, 0.0, double(std::max(0, bands - 1))));
}

void GameScene::UpdateCamera() {
    if (m_listCameraPosition.empty()) return;
    const engine::Vec3 e = m_listCameraPosition[size_t(CameraBand(m_currentLevel, int(m_listCameraPosition.size())))];
    if (m_CameraComponent) m_CameraComponent->SetOrthographicSize(e.x);
    GameplayResolutionFix(e.x);
    if (m_objectCamera) m_objectCamera->transform().SetLocalPosition({e.z, e.y, m_cameraDepth});
}

float GameScene::ResolutionFitSize(float base, float referenceWidth, int w, int h) {
    const float c = float(std::clamp(w, 500, 650));
    const float d = float(h / 3 + 700);
    return base + (referenceWidth / (c / d)) / 200;
}

void GameScene::GameplayResolutionFix(std::optional<float> setReferenceOrthoSize) {
    if (setReferenceOrthoSize) m_referenceOrthoSize = setReferenceOrthoSize;
    if (!m_referenceOrthoSize) return;
    if (m_CameraComponent)
        m_CameraComponent->SetOrthographicSize(ResolutionFitSize(*m_referenceOrthoSize, m_referenceScreenWidth,
                                                                 engine::Screen::width(), engine::Screen::height()));
}

int GameScene::GetCameraLevel() const {
    if (m_currentLevel >= 100) return 3;
    // Rounded down, below zero too.
    return std::min(int(std::floor(double(m_currentLevel) / 20.0)), 2);
}

} // namespace game
