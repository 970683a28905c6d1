/*
 * Drives the GDPRScript component through a scripted consent service and checks the request it
 * sends, how often it loads and shows a form, and what it logs. The fixture registers a scene
 * whose builder creates the component, installs the service and keeps a pointer to it. Run then
 * loads that scene and steps eight frames, so anything that steers the service has to be set
 * before Run, and the counters are read after it.
 */
#include "ads/GDPRScript.h"

#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "platform/engine/SceneLoader.h"
#include "support/ScriptedAds.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

constexpr const char* kHashedId = "FEDCBA9876543210FEDCBA9876543210";

class GDPRScriptTest : public EngineFixture {
  protected:
    GDPRScriptTest() {
        engine().SetBuildList(
            {{"boot", nullptr},
             {"a", [](SceneBuild&) { GameObject::Create("AdsManager").AddComponent<GDPRScript>(); }}});
        Config().mutableValues().consentTestDeviceHashedId = kHashedId;
        consent = InstallScriptedAds(true).consent;
    }
    void Run() {
        ASSERT_TRUE(SceneLoader::Load("a"));
        Frames(8);
    }
    ScriptedConsent* consent = nullptr;
};

TEST_F(GDPRScriptTest, AsksInTheEEAShowsTheFormWhileRequiredAndKeepsOneReadyAfterTheAnswer) {
    Run();
    ASSERT_EQ(consent->requests.size(), 1u);
    const ads::ConsentRequestParameters& request = consent->requests[0];
    EXPECT_FALSE(request.tagForUnderAgeOfConsent);
    EXPECT_EQ(request.consentDebugSettings.debugGeography, ads::DebugGeography::EEA);
    EXPECT_EQ(request.consentDebugSettings.testDeviceHashedIds, std::vector<std::string>{kHashedId});
    ASSERT_TRUE(consent->IsFormShowing());
    EXPECT_FALSE(consent->CanRequestAds());

    ASSERT_TRUE(consent->AnswerForm(true));
    Frames(4);
    // The first load fed the form that was just answered and the second came after the answer, so
    // loads reach 2 while shows stay at 1.
    EXPECT_EQ(consent->formLoads, 2) << "a fresh form is loaded after the answer";
    EXPECT_EQ(consent->formShows, 1) << "and not shown, consent being no longer required";
    EXPECT_TRUE(consent->CanRequestAds());
}

TEST_F(GDPRScriptTest, EachFailureLogsOneErrorAndEndsTheFlow) {
    struct Case {
        const char* name;
        std::function<void(ScriptedConsent&)> setUp;
        int formLoads, formShows, errors;
    };
    const std::vector<Case> cases = {
        {"update fails", [](ScriptedConsent& c) { c.updateFails = true; }, 0, 0, 1},
        {"no form available", [](ScriptedConsent& c) { c.formAvailable = false; }, 0, 0, 0},
        {"form load fails", [](ScriptedConsent& c) { c.formLoadFails = true; }, 1, 0, 1},
        {"form show fails", [](ScriptedConsent& c) { c.formShowFails = true; }, 1, 1, 1},
        {"not required", [](ScriptedConsent& c) { c.statusAfterUpdate = ads::ConsentStatus::NotRequired; }, 1,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine and service per case keep one case's counters out of the next; otherwise
        // the fourth row could not expect 1 load after the third had already made one.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        engine().SetBuildList(
            {{"boot", nullptr},
             {"a", [](SceneBuild&) { GameObject::Create("AdsManager").AddComponent<GDPRScript>(); }}});
        consent = InstallScriptedAds(true).consent;
        c.setUp(*consent);
        // Made after the set-up, so errorCount covers this case's run alone.
        LogCapture log;
        Run();
        EXPECT_EQ(consent->formLoads, c.formLoads);
        EXPECT_EQ(consent->formShows, c.formShows);
        EXPECT_EQ(log.errorCount(), c.errors);
        EXPECT_FALSE(consent->IsFormShowing());
    }
}

}  // namespace
}  // namespace tv::test
