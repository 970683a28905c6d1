/*
 * Builds the parts that mission areas have in common, whatever their kind. AreaObject makes the
 * root at the area's base, and WireShared hangs the start volume, marker, start pose, props and
 * sound on it and stores a reference to each in the MissionArea. The root has to stand at its base
 * before children are added, because they are placed by map poses and would shift if it moved
 * later. HudHolder and PlayedLevels supply the panel parent and the level records under the area's
 * name.
 */
#include "scenes/MissionAreaSetup.h"

#include <algorithm>

#include "content/MissionProps.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"

namespace tv::scenes {

glm::quat YawOf(const content::MapPose& pose) {
    return QuatFromEuler({0.0f, pose.yawDeg, 0.0f});
}

GameObject& Placed(const std::string& name, Transform& parent, const content::MapPose& pose) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetPositionAndRotation(pose.position, YawOf(pose));
    return g;
}

GameObject& AreaObject(const content::MissionArea& area) {
    GameObject& root = GameObject::Create(content::MissionKindName(area.kind) + std::to_string(area.id));
    root.transform().SetPosition(area.base.position);
    return root;
}

void WireShared(MissionArea& m, GameObject& root, const content::MissionArea& area,
                const MissionSceneRefs& refs) {
    m.gameLocalIdentifierName = area.headerKey;
    m.headerSub = area.headerSub;
    m.areaId = area.id;
    m.carSettingsUI = refs.carSettingsUI;

    auto& trigger = root.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    // Keeps the start volume at least 1 m in radius: a map value of 0.2 becomes 1, while 6 stays
    // 6.
    trigger.radius = std::max(1.0f, area.radiusM);
    m.areaTrigger = Ref<Collider>(static_cast<Collider&>(trigger));

    GameObject& base = GameObject::Create("baseMarker", &root.transform());
    m.gameBaseLevelText = Ref<TextMesh3D>(content::BuildBaseMarker(base, area.kind));
    m.baseMarker = Ref<GameObject>(base);

    m.startPose = Ref<GameObject>(Placed("startPose", root.transform(), area.start));
    GameObject& props = Placed("startSignAndHumans", root.transform(), area.start);
    content::BuildStartProps(props, area.kind);
    // The props are built in full and then switched off, so showing them later only takes
    // activating the object held in startSignAndHumans.
    props.SetActive(false);
    m.startSignAndHumans = Ref<GameObject>(props);

    auto& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    m.audioSource = Ref<AudioSource>(audio);
    m.checkPointClip = SoundLibrary::Get().Clip("checkpoint");
}

ui::RectTransform* HudHolder(const MissionSceneRefs& refs, const std::string& areaName) {
    if (!refs.hudSafe) return nullptr;
    ui::RectTransform& holder = ui::CreateRect(refs.hudSafe->transform(), areaName + "Hud");
    holder.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    holder.Stretch();
    return &holder;
}

std::vector<content::MissionLevelRecord> PlayedLevels(const content::MissionArea& area,
                                                      const std::vector<content::MissionLevelRecord>& levels,
                                                      const std::string& name) {
    std::vector<content::MissionLevelRecord> recs = content::LevelsOf(levels, area.kind, area.id);
    // Cuts only surplus records: 5 records for 3 courses leave 3, but 2 records for 3 courses stay
    // 2, so callers must go by the size of the returned list.
    if (recs.size() != area.courses.size()) {
        Log::Error("{}: the map has {} levels and the level records {}; only {} are played", name,
                   area.courses.size(), recs.size(), std::min(recs.size(), area.courses.size()));
        recs.resize(std::min(recs.size(), area.courses.size()));
    }
    return recs;
}

}  // namespace tv::scenes
