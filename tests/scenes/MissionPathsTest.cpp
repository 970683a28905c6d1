// The console finds the driving scene's mission objects by name: each object a mission screen's field
// holds is the only object of the scene with the field's name, and an area's name finds the area itself.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driving/GameUIManager.h"
#include "driving/MissionArea.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics.h"
#include "scenes/GameScenes.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// The screen fields hold either objects or components. This overload and the template below reduce
// both to the object, so the FIELD table can list them alike; for a Ref<GameObject> the
// non-template one is chosen.
GameObject* Of(const Ref<GameObject>& r) {
    return r.get();
}
// An empty reference gives null, so a field left unset fails the test's assertion under its own
// name instead of crashing while the table is built.
template <class T>
GameObject* Of(const Ref<T>& r) {
    return r ? &r->gameObject() : nullptr;
}

// Builds the whole free-drive scene for each test and counts how many objects carry each name,
// walking down from the root objects through their children.
class MissionPathsTest : public EngineFixture {
  protected:
    MissionPathsTest() {
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        engine().GetService<PhysicsWorld>();
        SceneBuild build(scenes::kFreeDrive, scenes::kFreeDriveIndex);
        scenes::BuildFreeDriveScene(build);
        // The lambda calls itself, so it needs a named std::function captured by reference; an
        // auto variable could not be used inside its own initializer.
        std::function<void(GameObject&)> count = [&](GameObject& g) {
            ++namesInScene_[g.name()];
            for (Transform* c : g.transform().children()) count(c->gameObject());
        };
        for (GameObject* root : engine().RootObjects()) count(*root);
    }
    // Looking up a name that is not in the scene with [] gives 0, so the comparison with 1 fails
    // plainly.
    std::map<std::string, int> namesInScene_;
};

// Pairs a field's spelling with its object and expects a variable called m in scope. The spelling
// is the expected object name, so renaming a field also changes the name the scene must use.
#define FIELD(f) \
    { #f, Of(m.f) }

TEST_F(MissionPathsTest, EveryScreenFieldsObjectIsTheOnlyOneOfItsNameAndFoundByIt) {
    GameUIManager* manager = FindObjectOfType<GameUIManager>(true);
    ASSERT_TRUE(manager);
    const GameUIRefs& m = *manager;
    const std::vector<std::pair<std::string, GameObject*>> fields = {
        FIELD(countDownBG),
        FIELD(countDownText),
        FIELD(GameStartButton),
        FIELD(gameStartScreen),
        FIELD(faildScreen),
        FIELD(adNitroScreen),
        FIELD(finishedScreen),
        FIELD(rewardScreenChild),
        FIELD(finishedScreenChild),
        FIELD(fldScreenButtons),
        FIELD(noThanksButtonNitro),
        FIELD(noThanksButtonReward),
        FIELD(nitroAdButton),
        FIELD(retryButton),
        FIELD(leaveButton),
        FIELD(finishedLeaveButton),
        FIELD(doubleCashAdButton),
        FIELD(finishedContinueButton),
        FIELD(currentCashTxt),
        FIELD(currentDiamondTxt),
        FIELD(gameNameHeaderText),
        FIELD(gameRewardAmountText),
        FIELD(gameStartBGImage),
        FIELD(gameStartFadeImage),
        FIELD(failedTxtTrns),
        FIELD(failedTryAgainTrns),
        FIELD(failedLineTrns),
        FIELD(nitroTxtTrns),
        FIELD(nitroTxtTrns2),
        FIELD(nitroNoTnksButTrns),
        FIELD(nitroTryAgainButTrns),
        FIELD(finishTXTrns),
        FIELD(finishGoodJobTrns),
        FIELD(rewardedHeaderTrns),
        FIELD(rewardedTxtTrns),
        FIELD(rewardedCashTrns),
        FIELD(rewardedDoubleCshTrns),
        FIELD(rewardedNoThnksTrns),
        FIELD(finishedButtons),
        FIELD(finishedButtonsLine),
        FIELD(failedBG),
        FIELD(failedBGradient),
        FIELD(nitroBG),
        FIELD(nitroBGradient),
        FIELD(finishBG),
        FIELD(finishBGradient),
        FIELD(rewardedScreenBG),
        FIELD(rewardedCashValueText),
    };
    for (const auto& [field, object] : fields) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->name(), field);
        // Checked apart from the path lookup, which might happen to return the right object even
        // when two share the name.
        EXPECT_EQ(namesInScene_[field], 1);
        EXPECT_EQ(FindByPath("**/" + field), object);
    }
    // The canvas's two safe areas are told apart by their names.
    EXPECT_EQ(FindByPath("GameUICanvas/ScreensSafeArea/gameStartScreen"), Of(m.gameStartScreen));
    EXPECT_EQ(FindByPath("GameUICanvas/CountdownSafeArea/countDownBG"), Of(m.countDownBG));
}

TEST_F(MissionPathsTest, AnAreasNameFindsTheAreaAndItsHudHolderFindsItsPanel) {
    std::vector<MissionArea*> areas = FindObjectsOfType<MissionArea>(true);
    ASSERT_GE(areas.size(), 4u);
    bool drift1 = false;
    for (MissionArea* a : areas) {
        std::string name = a->areaName();
        SCOPED_TRACE(name);
        // Gathered over the loop because the order in which areas are found does not matter.
        drift1 = drift1 || name == "drift1";
        EXPECT_EQ(a->gameObject().name(), name);
        EXPECT_EQ(namesInScene_[name], 1);
        EXPECT_EQ(FindByPath("**/" + name), &a->gameObject());
        ASSERT_TRUE(a->statsUI);
        // Areas of one kind can have panels of the same name, so the path goes through the area's
        // own holder, such as drift1Hud, to tell them apart.
        EXPECT_EQ(FindByPath("**/" + name + "Hud/" + a->statsUI->name()), a->statsUI.get());
    }
    EXPECT_TRUE(drift1);
}

}  // namespace
}  // namespace tv::test
