/*
 * Builds playable smash and carrier areas, so that a test only chooses the item pattern or the
 * timed flags of its levels. SmashArea and CarrierArea each get a bare manager from
 * MissionFixture, connect HUD elements and scene objects to its public fields, and append one
 * GameArea per level. Items, barrels, fences and trailer areas are built inactive, so whatever a
 * test later sees active was shown by the manager. The effect and trailer factories handed to the
 * managers capture the fixture and raise its counters, which lets a test count what was made.
 * TrailerBox and MoveTo then supply bodies that can be put inside the sensors.
 */
#pragma once
// A driving scene with the mission screens and hand-built arena areas: a smash area with levels of
// items and barrels, and a carrier area whose levels make a real trailer and park it over four corner
// sensors. Bodies are moved by hand into volumes; nothing needs real driving.
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "driving/CarrierGameManager.h"
#include "driving/ParkTrigger.h"
#include "driving/SmashGameManager.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/TrailerLink.h"

namespace tv::test {

class SmashCarrierFixture : public MissionFixture {
  protected:
    // ---- smash: items 30 m apart along +X at z = 100, barrels at z = 120, per level
    GameObject& Item(Transform& parent, glm::vec3 at, bool plus, int points = 250) {
        // Both kinds carry positive points, so a minus item differs only in its name and in
        // isPlusPoint. The sign of the score change has to come from that flag.
        GameObject& item = GameObject::Create(plus ? "plusItem" : "minusItem", &parent);
        item.transform().SetPosition(at);
        auto& box = item.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1.4f, 1.4f, 1.4f};
        SmashItem& s = item.AddComponent<SmashItem>();
        s.isPlusPoint = plus;
        s.SmashPoint = points;
        // The lambda holds the fixture's this pointer, so the item must not call it after the
        // fixture is gone. It counts the effect and returns a plain object under the given parent.
        s.smashEffect = [this](Transform* p) -> GameObject& {
            ++effects_;
            return GameObject::Create("smashEffect", p);
        };
        item.SetActive(false);
        return item;
    }
    // Serves both the barrels placed up front and the factory the manager calls. It returns an
    // active barrel without a position, so the caller must place it and, if needed, hide it.
    static GameObject& Barrel(Transform* parent) {
        GameObject& b = GameObject::Create("Barrel", parent);
        b.AddComponent<BoxCollider>().size = {0.6f, 0.9f, 0.6f};
        b.AddComponent<Rigidbody>().mass = 20.0f;
        b.SetLayer(LayerNames::kSmashProps);
        return b;
    }
    // The outer vector has one entry per level and the inner one holds one flag per item, true for
    // plus. With the defaults of 500 required and 250 per item, a level is won by two plus items.
    SmashGameManager& SmashArea(std::vector<std::vector<bool>> itemsPerLevel, int required = 500,
                                int seconds = 60, int barrels = 2) {
        SmashGameManager& m = BareArea<SmashGameManager>("smash1", 1, {-100, 0, 0}, "smashGameName");
        m.currentSmashPointStatsText = Hud<ui::Label>("currentSmashPointStatsText");
        m.smashTimeLeftText = Hud<ui::Label>("smashTimeLeftText");
        m.smashPercentText = Hud<ui::Label>("smashPercentText");
        m.requiredSmashStatsText = Hud<ui::Label>("requiredSmashStatsText");
        m.smashValueSliderFill = Hud<ui::Image>("smashValueSliderFill");
        m.smashStatsSlider = Hud<ui::Slider>("smashStatsSlider");
        GameObject& popup = GameObject::Create("smashEffectUi");
        popup.SetActive(false);
        m.smashEffectUi = Ref<GameObject>(popup);
        m.smashPointTextUi = Ref<ui::Label>(GameObject::Create("smashPointTextUi").AddComponent<ui::Label>());
        GameObject& parent = GameObject::Create("BarrelsParent", &m.transform());
        m.BarrelsParent = Ref<GameObject>(parent);
        // The manager makes replacement barrels through this factory. They have the same body and
        // layer as the prebuilt ones, so a remade barrel behaves alike.
        m.Barrel = [](Transform* p) -> GameObject& { return Barrel(p); };
        for (std::size_t level = 0; level < itemsPerLevel.size(); ++level) {
            SmashGameManager::GameArea a;
            a.smashTimeLeft = seconds;
            a.requiredSmashPoint = required;
            a.gameRewardValue = 1000 * static_cast<int>(level + 1);
            GameObject& fence = GameObject::Create("gameGuardArea", &m.transform());
            fence.SetActive(false);
            a.gameGuardArea = Ref<GameObject>(fence);
            // Levels lie 40 m apart in z: level 0 has items at 100 and barrels at 120, level 1 has
            // them at 140 and 160. Driving at one level's items therefore stays clear of the
            // other's.
            float z = 100.0f + 40.0f * static_cast<float>(level);
            for (std::size_t i = 0; i < itemsPerLevel[level].size(); ++i)
                a.gameItems.emplace_back(
                    Item(m.transform(), {30.0f * static_cast<float>(i), 0.5f, z}, itemsPerLevel[level][i]));
            for (int i = 0; i < barrels; ++i) {
                GameObject& b = Barrel(&m.transform());
                // The y of 0.45 is half the barrel's 0.9 m height, which puts its underside at y =
                // 0.
                b.transform().SetPosition({5.0f * static_cast<float>(i), 0.45f, z + 20.0f});
                b.SetActive(false);
                a.BarrelItems.emplace_back(b);
            }
            m.smashLevelsData.push_back(std::move(a));
        }
        return m;
    }

    // ---- carrier: the trailer waits at (40, 0, 0); the bay (4 × 7 m) stands at (40, 0, 60) of the map
    static constexpr glm::vec3 kPickUp{40.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kBay{40.0f, 0.0f, 60.0f};

    // One flag per level says whether that level runs against the clock. The pick-up area, the bay
    // and its four sensors are made once and shared by all levels.
    CarrierGameManager& CarrierArea(std::vector<bool> timedPerLevel, int seconds = 60) {
        CarrierGameManager& m = BareArea<CarrierGameManager>("carrier1", 1, {-100, 0, 0}, "carrierGameName");
        m.currentCarrierStatsText = Hud<ui::Label>("currentCarrierStatsText");
        m.currentRewardTxt = Hud<ui::Label>("currentRewardTxt");
        m.maxRewardTxt = Hud<ui::Label>("maxRewardTxt");
        m.rewardSlider = Hud<ui::Slider>("rewardSlider");
        m.rewardSliderBG = Hud<ui::Image>("rewardSliderBG");
        // The name decides which field receives the object. Any name other than the first ends up
        // in rewardUiObj, so a third one in this list would overwrite it.
        for (const char* n : {"timeUIbj", "rewardUiObj"}) {
            GameObject& g = GameObject::Create(n, &hud_->transform());
            (std::string(n) == "timeUIbj" ? m.timeUIbj : m.rewardUiObj) = Ref<GameObject>(g);
        }
        GameObject& sign = GameObject::Create("attentionObj");
        // The sign starts with zero height as well as inactive, so activating it is not enough to
        // make it visible; its y scale must grow too.
        sign.transform().SetLocalScale({1, 0, 1});
        sign.SetActive(false);
        m.attentionObj = Ref<GameObject>(sign);
        m.attentionText =
            Ref<ui::Label>(GameObject::Create("attentionText", &sign.transform()).AddComponent<ui::Label>());
        GameObject& pickUp = GameObject::Create("trailerStartArea", &m.transform());
        pickUp.SetActive(false);
        m.trailerStartArea = Ref<GameObject>(pickUp);
        GameObject& bay = GameObject::Create("trailerFinishArea", &m.transform());
        const char* names[] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};
        // The order of the names must match the numbering in Corner: index 0 is front left at
        // (-0.3, 0, 0.8) and index 3 is rear right at (0.3, 0, -0.8).
        for (int i = 0; i < 4; ++i) AddParkSensor(bay, names[i], Corner(i), {0.3f, 1.2f, 0.3f}, m, i);
        bay.SetActive(false);
        m.trailerFinishArea = Ref<GameObject>(bay);
        for (std::size_t level = 0; level < timedPerLevel.size(); ++level) {
            CarrierGameManager::GameArea a;
            a.isTimeLeftOpen = timedPerLevel[level];
            a.carrierLevelTimeLeft = seconds;
            a.gameRewardValue = 2000 * static_cast<int>(level + 1);
            // Each call builds a complete trailer from the default TrailerDef under a new root and
            // raises trailersMade_, so a trailer made twice shows up in the count.
            a.carCarrierTrailer = [this](Transform* p) -> GameObject& {
                ++trailersMade_;
                GameObject& root = GameObject::Create("tempTrailer", p);
                BuildTrailer(TrailerDef{}, root);
                return root;
            };
            a.carTrailerStartPos = kPickUp;
            // kBay is a map position, so the area's own position is taken off. For an area at
            // (-100, 0, 0) the result is (140, 0, 60).
            a.trailerFinishAreaPosition = kBay - m.transform().position();  // local to the area
            m.carrierLevelsData.push_back(std::move(a));
        }
        return m;
    }
    // Corner i of the sensors: ±0.3 m across, ±0.8 m along the bay.
    static glm::vec3 Corner(int i) { return {i % 2 == 0 ? -0.3f : 0.3f, 0.0f, i < 2 ? 0.8f : -0.8f}; }

    // Some shape tagged "Trailer" (any trailer, whoever tows it), a 1.9 × 4 m box, moved by hand.
    GameObject& TrailerBox(glm::vec3 at) {
        GameObject& g = GameObject::Create("someTrailer");
        g.SetTag("Trailer");
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        // Centred on the bay, the box reaches 0.95 m to each side and 2 m fore and aft, which
        // covers the sensor corners at 0.3 m and 0.8 m.
        box.size = {1.9f, 0.5f, 4.0f};
        box.center = {0, 0.6f, 0};
        Rigidbody& rb = g.AddComponent<Rigidbody>();
        // Kinematic, so gravity and contacts leave it where MoveTo puts it.
        rb.isKinematic = true;
        return g;
    }
    // A body goes through Teleport, which also resets its rotation to identity, while an object
    // without one keeps its rotation. The three frames give the volumes time to notice the move
    // before the caller checks anything.
    void MoveTo(GameObject& g, glm::vec3 at) {
        if (Rigidbody* rb = g.GetComponent<Rigidbody>())
            rb->Teleport(at, glm::quat(1, 0, 0, 0));
        else
            g.transform().SetPosition(at);
        Frames(3);
    }

    // Uses activeInHierarchy, so an object under a hidden parent counts as not shown, and so does
    // an empty reference.
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    static std::string Text(const Ref<ui::Label>& l) { return l ? l->text() : "<none>"; }

    // gtest makes a new fixture object for each TEST_F, so both counters start at zero every time.
    int effects_ = 0;
    int trailersMade_ = 0;
};

}  // namespace tv::test
