/*
 * Small helpers shared by the roadside cameras: level lookup, the saved level, the player-car
 * test, head turning, sign text and listing with the screens. They are free functions that keep no
 * state of their own: the saved level lives in the preference store and the camera lists in
 * GameUIManager.
 */
#include "driving/CameraLevels.h"

#include <algorithm>

#include "content/RoadsideProps.h"
#include "driving/GameUIManager.h"
#include "driving/MissionArea.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/store/PreferenceStore.h"

namespace tv {

std::optional<CameraLevelValues> CameraLevel(const std::vector<CameraLevelStep>& steps, int level,
                                             int firstPrize, int firstRequired, int levelStep) {
    if (level < 1 || level > static_cast<int>(steps.size())) return std::nullopt;
    const CameraLevelStep& s = steps[static_cast<std::size_t>(level - 1)];
    // With first values 500 and 100, a row of prizeAdd 200, requiredTimes 1 and requiredAdd 20,
    // and levelStep 5, level 3 gives prize 700 and requirement 100 + 20 + 10 = 130.
    return CameraLevelValues{firstPrize + s.prizeAdd,
                             firstRequired * s.requiredTimes + s.requiredAdd + levelStep * (level - 1)};
}

int ReadCameraLevel(const std::string& key) {
    PreferenceStore& prefs = Prefs();
    if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
    return prefs.GetInt(key, 1);
}

bool IsPlayerCarBody(const Collider& other) {
    return other.gameObject().layer() == LayerNames::kPlayerCar;
}

bool IsPlayerCarBody(const Collision& c) {
    // Either pointer may be null, so both are tested before use.
    return (c.collider && IsPlayerCarBody(*c.collider)) ||
           (c.gameObject && c.gameObject->layer() == LayerNames::kPlayerCar);
}

float FaceCameraHead(Transform& head, glm::vec3 target) {
    return MissionArea::FaceAboutVertical(head, target, kCameraHeadTiltDeg);
}

void WriteSignLine(TextMesh3D& line, std::string text) {
    line.SetText(std::move(text));
    // Fitted after the text is set, since the fit depends on the new text.
    content::FitSignLine(line);
}

void ShowSignLinesAt(float distanceM, std::span<TextMesh3D* const> lines) {
    // At exactly kSignReadableM the lines are already off. Null entries are skipped.
    const bool readable = distanceM < kSignReadableM;
    for (TextMesh3D* line : lines) {
        if (line && line->enabled() != readable) line->SetEnabled(readable);
    }
}

void ListOnScreens(GameObject& camera, std::vector<Ref<GameObject>> GameUIManager::*list) {
    GameUIManager* screens = GameUIManager::TryInstance();
    if (!screens) return;
    std::vector<Ref<GameObject>>& games = screens->*list;
    // Compared by object, so listing the same camera twice adds it once.
    if (std::none_of(games.begin(), games.end(),
                     [&](const Ref<GameObject>& g) { return g.get() == &camera; }))
        games.push_back(Ref<GameObject>(camera));
}

}  // namespace tv
