/*
 * Exercises the desktop advert service from load to close: timed loads, configured faults,
 * full-screen promotions and banners. Install hands a DesktopAdSdk to AdServices, Loaded waits for
 * one advert, Record turns its events into strings, and a test then shows it and steps frames or
 * seconds. Load results and advert events are queued and delivered by the frame pump, so a test
 * steps at least one frame before it expects them. Pause, mute and hidden canvases, by contrast,
 * are checked straight after Show or the close.
 */
#include <gtest/gtest.h>

#include "ads/AdServices.h"
#include "ads/desktop/DesktopAdSdk.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/automation/ObjectPath.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Keeps the focus changes in the order they arrive; the game loses the focus when a promotion
// opens and gets it back when it closes.
class FocusProbe final : public Component {
  public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

content::CarDescription PromoCar() {
    content::CarDescription car;
    car.name = "ORKA";
    car.displayName = "Orka Coupé";
    car.price = 18000;
    return car;
}

// Marker values handed to the service so that its texts and log lines can be searched for them.
constexpr const char* kSecretUnit = "ca-app-pub-1111/2222";
constexpr const char* kSecretDevice = "DEVICE-ABC-123";

// The service installed as the game installs it, so the engine's input phase pumps its events.
float MasterDb() {
    float db = 0.0f;
    AudioService::Get().mixer().GetFloat("Master Volume", db);
    return db;
}

class DesktopAdSdkTest : public test::EngineFixture {
  protected:
    // Replaces whatever loadDelaySeconds the caller set with one second, which the waits of 0.9
    // and 1.1 seconds rely on. A later call puts a new service into AdServices and points sdk_ at
    // it, so references from earlier calls should not be used after that.
    DesktopAdSdk& Install(DesktopAdSettings s = {}) {
        s.loadDelaySeconds = 1.0;
        auto sdk = std::make_unique<DesktopAdSdk>(s, std::vector{PromoCar()});
        sdk_ = sdk.get();
        AdServices::Get().sdk = std::move(sdk);
        return *sdk_;
    }
    DesktopAdSdk& Install(AdFault interstitial, AdFault rewarded) {
        DesktopAdSettings s;
        s.interstitial = interstitial;
        s.rewarded = rewarded;
        return Install(s);
    }
    // Loads one advert of the kind and waits for its callback.
    template <class Ad>
    std::unique_ptr<Ad> Loaded() {
        // The callback writes into this local, so the load has to end within the 1.1 seconds
        // waited below. A slow load does not fit here, and a load that fails returns null.
        std::unique_ptr<Ad> out;
        if constexpr (std::is_same_v<Ad, ads::RewardedAd>) {
            sdk_->LoadRewarded(
                kSecretUnit, {},
                [&](std::unique_ptr<ads::RewardedAd> ad, const ads::AdError*) { out = std::move(ad); });
        } else {
            sdk_->LoadInterstitial(
                kSecretUnit, {},
                [&](std::unique_ptr<ads::InterstitialAd> ad, const ads::AdError*) { out = std::move(ad); });
        }
        Seconds(1.1);
        return out;
    }
    // Called before Show, so that the first events already find their handlers.
    void Record(ads::FullScreenAd& ad) {
        ad.events.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.events.onAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad.events.onAdPaid = [this](const ads::AdValue& v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        };
        ad.events.onAdClicked = [this] { events.push_back("clicked"); };
        ad.events.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.events.onAdFullScreenContentFailed = [this](const ads::AdError& e) {
            events.push_back("failed " + e.text());
        };
    }
    // Returns null while no promotion is on screen. The pattern is not tied to the overlay object
    // found here, so the name has to be unique among the objects it can match.
    GameObject* Find(const char* name) {
        GameObject* root = sdk_->OverlayObject();
        if (!root) return nullptr;
        return FindByPath(std::string("**/") + name);
    }
    DesktopAdSdk* sdk_ = nullptr;
    std::vector<std::string> events;
    test::LogCapture log;
};

TEST_F(DesktopAdSdkTest, AnAdvertLoadsAfterTheDelayAndEveryCallbackWaitsForTheFramePump) {
    DesktopAdSdk& sdk = Install();
    int calls = 0;
    std::unique_ptr<ads::InterstitialAd> ad;
    bool initialized = false;
    sdk.Initialize([&](const ads::InitializationStatus* status) { initialized = status != nullptr; });
    sdk.LoadInterstitial(kSecretUnit, {}, [&](std::unique_ptr<ads::InterstitialAd> a, const ads::AdError* e) {
        ++calls;
        EXPECT_EQ(e, nullptr);
        ad = std::move(a);
    });
    EXPECT_EQ(calls, 0);
    // Short of the one-second delay: the initialization has reported by now, the load has not.
    Seconds(0.9);
    EXPECT_TRUE(initialized);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(sdk.Describe().find("1 loading"), std::string::npos);
    Seconds(0.2);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ad->ResponseInfoText(), "Tarvano promotion: Orka Coupé (interstitial)");
    // Game time does not hold a load back: a paused game still gets its advert.
    engine().time().timeScale = 0.0;
    sdk.LoadInterstitial(kSecretUnit, {},
                         [&](std::unique_ptr<ads::InterstitialAd>, const ads::AdError*) { ++calls; });
    Seconds(1.1);
    EXPECT_EQ(calls, 2);
}

TEST_F(DesktopAdSdkTest, EachLoadFaultReportsAsTheSettingSays) {
    // The wait is how long a case runs before it is judged. SlowLoad appears twice: nothing after
    // 1.1 seconds, an advert after 20.1. NullResult calls back with neither advert nor error, and
    // ShowError loads normally because its fault comes out at Show.
    struct Case {
        AdFault fault;
        double wait;
        bool advert;
        const char* error;  // null: none
    } cases[] = {
        {AdFault::NoFill, 1.1, false, "No fill"},   {AdFault::LoadError, 1.1, false, "Network error"},
        {AdFault::NullResult, 1.1, false, nullptr}, {AdFault::SlowLoad, 1.1, false, nullptr},
        {AdFault::SlowLoad, 20.1, true, nullptr},   {AdFault::ShowError, 1.1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AdFaultName(c.fault));
        DesktopAdSdk& sdk = Install(AdFault::None, c.fault);
        int calls = 0;
        bool advert = false;
        std::string error;
        sdk.LoadRewarded(kSecretUnit, {}, [&](std::unique_ptr<ads::RewardedAd> ad, const ads::AdError* e) {
            ++calls;
            advert = ad != nullptr;
            if (e) error = e->text();
        });
        Seconds(c.wait);
        // Only a slow load judged too early stays silent: SlowLoad with advert false expects 0
        // calls, while NullResult, also without an advert, still expects 1.
        const bool reported = c.fault != AdFault::SlowLoad || c.advert;
        EXPECT_EQ(calls, reported ? 1 : 0);
        EXPECT_EQ(advert, c.advert);
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}

TEST_F(DesktopAdSdkTest, AMissingAdUnitIsALoadErrorAndAFailedInitializationHasNoStatus) {
    DesktopAdSettings s;
    s.initialization = AdInitFault::Fail;
    DesktopAdSdk& sdk = Install(s);
    std::string error;
    // Starts true, so the check below passes only if the callback ran and brought no advert.
    bool advert = true;
    sdk.LoadInterstitial("", {}, [&](std::unique_ptr<ads::InterstitialAd> ad, const ads::AdError* e) {
        advert = ad != nullptr;
        if (e) error = e->text();
    });
    int calls = 0;
    sdk.Initialize([&](const ads::InitializationStatus* status) {
        ++calls;
        EXPECT_EQ(status, nullptr);
    });
    Seconds(1.1);
    EXPECT_FALSE(advert);
    EXPECT_NE(error.find("no ad unit id"), std::string::npos);
    EXPECT_EQ(calls, 1);
}

TEST_F(DesktopAdSdkTest, ARewardedAdvertPausesMutesAndTakesTheFocusUntilItCloses) {
    DesktopAdSdk& sdk = Install();
    FocusProbe& probe = GameObject::Create("Probe").AddComponent<FocusProbe>();
    ui::Canvas& hud = ui::CreateCanvas("Hud", 10);
    // A level other than 0 dB shows that the close restores what was there rather than a default.
    AudioService::Get().mixer().SetFloat("Master Volume", -6.0f);
    auto ad = Loaded<ads::RewardedAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    int rewards = 0;
    ad->Show([&](const ads::Reward&) { ++rewards; });
    EXPECT_TRUE(sdk.IsShowing());
    EXPECT_TRUE(events.empty());  // nothing from inside the call
    EXPECT_TRUE(engine().time().applicationPaused);
    // A gain of 0 is silence, whereas 0 in the decibel value that MasterDb reads is full level.
    EXPECT_FLOAT_EQ(AudioService::Get().mixer().GroupGain(AudioMixer::kMaster), 0.0f);
    EXPECT_FALSE(hud.enabled());
    EXPECT_FALSE(ad->CanShowAd());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 0 USD"}));
    EXPECT_EQ(probe.seen, std::vector<bool>{false});

    // The close control waits for its countdown; a close before it is refused.
    Seconds(4.0);
    EXPECT_FALSE(Find("CloseButton")->activeSelf());
    // At about four seconds the countdown still runs, so the close is refused and returns false;
    // at about 5.1 it is over and the button appears.
    EXPECT_FALSE(sdk.EndShowing(false));
    const double gameTime = engine().time().time;
    Seconds(1.1);
    EXPECT_DOUBLE_EQ(engine().time().time, gameTime);  // game time stood still
    ASSERT_TRUE(Find("CloseButton")->activeSelf());
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(*Find("CloseButton")), "");
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_FALSE(engine().time().applicationPaused);
    EXPECT_FLOAT_EQ(MasterDb(), -6.0f);
    EXPECT_TRUE(hud.enabled());
    Frames(2);
    EXPECT_EQ(rewards, 0);  // closed early: nothing earned
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(sdk.OverlayObject(), nullptr);
}

TEST_F(DesktopAdSdkTest, TheGamesOwnMuteUnderThePromotionSurvivesItsClose) {
    DesktopAdSdk& sdk = Install();
    AudioListener::SetVolume(1.0f);
    auto ad = Loaded<ads::InterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    Frames(1);
    AudioListener::SetVolume(0.0f);  // a pause menu opened under it (Esc still reaches the game)
    Seconds(5.1);
    ASSERT_TRUE(sdk.EndShowing(false));
    // The listener keeps the 0 the game set during the promotion, while the master level is at 0
    // dB, so the close did not overwrite the game's volume with the 1 from before Show.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(MasterDb(), 0.0f);
}

TEST_F(DesktopAdSdkTest, APromotionOutlivesASceneLoadAndCoversTheNewScenesScreens) {
    engine().SetBuildList({{"next", [](SceneBuild&) { ui::CreateCanvas("NextHud", 5); }}});
    DesktopAdSdk& sdk = Install();
    auto ad = Loaded<ads::InterstitialAd>();
    ASSERT_TRUE(ad);
    ad->Show();
    ASSERT_TRUE(engine().LoadScene("next"));
    Frames(2);
    ASSERT_NE(sdk.OverlayObject(), nullptr);
    GameObject* hud = FindByPath("NextHud");
    ASSERT_NE(hud, nullptr);
    // This canvas was created while the promotion was already up, so hiding just the canvases
    // present at Show would not be enough. The close has to enable such latecomers again as well.
    EXPECT_FALSE(hud->GetComponent<ui::Canvas>()->enabled());
    Seconds(5.1);
    ASSERT_TRUE(sdk.EndShowing(false));
    EXPECT_TRUE(hud->GetComponent<ui::Canvas>()->enabled());
    Frames(1);
    EXPECT_EQ(FindByPath("DesktopInterstitialAd"), nullptr);
}

TEST_F(DesktopAdSdkTest, WatchedToTheEndTheRewardArrivesBeforeTheCloseAndOnlyOnce) {
    DesktopAdSdk& sdk = Install();
    auto ad = Loaded<ads::RewardedAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    ad->Show([&](const ads::Reward&) { events.push_back("reward"); });
    // 14.9 and then 15.1 seconds bracket the end of the rewarded promotion, which closes by itself
    // at that point and needs no click.
    Seconds(14.9);
    EXPECT_TRUE(sdk.IsShowing());
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 0);
    Seconds(0.2);
    EXPECT_FALSE(sdk.IsShowing());
    Frames(3);
    ASSERT_GE(events.size(), 2u);
    // The reward is second to last and the close last, so a game that settles on the close already
    // knows whether the player earned it.
    EXPECT_EQ(events[events.size() - 2], "reward");
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 1);
    // A shown advert cannot open again.
    events.clear();
    ad->Show([&](const ads::Reward&) { events.push_back("reward"); });
    EXPECT_FALSE(sdk.IsShowing());
    Frames(2);
    ASSERT_EQ(events.size(), 1u);
    // A search by rfind from position 0 can match only at the start, so this tests that the text
    // begins with the word.
    EXPECT_EQ(events[0].rfind("failed ", 0), 0u);
}

TEST_F(DesktopAdSdkTest, AnInterstitialClosesAfterItsCountdownAndATapIsAClick) {
    DesktopAdSdk& sdk = Install();
    auto ad = Loaded<ads::InterstitialAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    ad->Show();
    Frames(2);
    // The promotion's surface and its showroom button each report a click, hence the count of 2.
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(*Find("Promotion")), "");
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(*Find("SeeShowroom")), "");
    Frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "clicked"), 2);
    EXPECT_TRUE(sdk.IsShowing());  // a tap does not close it
    Seconds(5.1);
    EXPECT_TRUE(sdk.IsShowing());  // nor does the countdown: the player closes an interstitial
    EXPECT_TRUE(sdk.EndShowing(false));
    Frames(2);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(DesktopAdSdkTest, AShowErrorFailsToOpenWithoutPausingTheGame) {
    DesktopAdSdk& sdk = Install(AdFault::ShowError, AdFault::None);
    auto ad = Loaded<ads::InterstitialAd>();
    ASSERT_TRUE(ad);
    Record(*ad);
    ad->Show();
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_FALSE(engine().time().applicationPaused);
    EXPECT_TRUE(events.empty());
    Frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "failed The promotion could not be opened.");
}

TEST_F(DesktopAdSdkTest, AnAdvertDestroyedOnScreenLeavesTheGameRunningAndEventsOfAGoneHandleAreDropped) {
    DesktopAdSdk& sdk = Install();
    auto ad = Loaded<ads::InterstitialAd>();
    ASSERT_TRUE(ad);
    // Show queues the opened event and the frame pump would deliver it; destroying the advert
    // first must keep this handler from running.
    ad->events.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
    ad->Show();
    ad.reset();  // the events queued by Show have nowhere to go
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_FALSE(engine().time().applicationPaused);
    Frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sdk.OverlayObject(), nullptr);
}

TEST_F(DesktopAdSdkTest, NoAdUnitOrDeviceIdReachesTheTexts) {
    DesktopAdSdk& sdk = Install();
    sdk.SetRequestConfiguration({{"SIMULATOR", kSecretDevice}});
    // Order matters, as texts[3] is checked by index: the advert's response, Describe after the
    // load, with another load under way and with the promotion on screen, then the banner's
    // response.
    std::vector<std::string> texts;
    auto ad = Loaded<ads::RewardedAd>();
    ASSERT_TRUE(ad);
    texts.push_back(ad->ResponseInfoText());
    texts.push_back(sdk.Describe());
    sdk.LoadInterstitial(kSecretUnit, {}, [](std::unique_ptr<ads::InterstitialAd>, const ads::AdError*) {});
    texts.push_back(sdk.Describe());
    ad->Show([](const ads::Reward&) {});
    texts.push_back(sdk.Describe());
    auto banner = sdk.CreateBannerView(kSecretUnit, ads::AdSize::Banner, ads::AdPosition::Bottom);
    banner->LoadAd({});
    Seconds(1.1);
    texts.push_back(banner->ResponseInfoText());
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find("ca-app-pub"), std::string::npos) << t;
        EXPECT_EQ(t.find(kSecretDevice), std::string::npos) << t;
    }
    EXPECT_NE(texts[3].find("on screen: rewarded promotion of Orka Coupé"), std::string::npos) << texts[3];
    // The log is searched for the ad unit as well; the capture belongs to the fixture and so is in
    // place before Install.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.second.find("ca-app-pub"), std::string::npos) << line.second;
}

TEST_F(DesktopAdSdkTest, ABannerShowsOnlyWhenAskedAndReportsItsEvents) {
    DesktopAdSdk& sdk = Install();
    // Fixes the geometry for the raycasts: x 640 is the middle of 1280, and y 700 lies 20 above
    // the bottom edge at 720, where the banner sits.
    ui::UiSystem::Get().SetScreenSize({1280.0f, 720.0f});
    auto banner = sdk.CreateBannerView(kSecretUnit, ads::AdSize::Banner, ads::AdPosition::Bottom);
    std::vector<std::string> seen;
    banner->events.onBannerAdLoaded = [&] { seen.push_back("loaded"); };
    banner->events.onAdImpressionRecorded = [&] { seen.push_back("impression"); };
    banner->events.onAdClicked = [&] { seen.push_back("clicked"); };
    banner->LoadAd({});
    Seconds(1.1);
    EXPECT_EQ(seen, std::vector<std::string>{"loaded"});
    EXPECT_EQ(ui::UiSystem::Get().Raycast({640.0f, 700.0f}), nullptr);  // loaded, not shown
    banner->Show();
    Frames(1);
    GameObject* hit = ui::UiSystem::Get().Raycast({640.0f, 700.0f});
    ASSERT_NE(hit, nullptr);
    // The ray may hit a graphic below the button in the hierarchy, so the button is looked for
    // upwards from the hit.
    ui::Button* button = hit->GetComponentInParent<ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(button->gameObject()), "");
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "impression", "clicked"}));
    banner->Hide();
    Frames(1);
    EXPECT_EQ(ui::UiSystem::Get().Raycast({640.0f, 700.0f}), nullptr);

    DesktopAdSettings s;
    s.banner = AdFault::NoFill;
    DesktopAdSdk& failing = Install(s);
    auto empty = failing.CreateBannerView(kSecretUnit, ads::AdSize::Banner, ads::AdPosition::Bottom);
    std::string error;
    empty->events.onBannerAdLoadFailed = [&](const ads::AdError& e) { error = e.text(); };
    empty->LoadAd({});
    Seconds(1.1);
    EXPECT_NE(error.find("No fill"), std::string::npos);
}

}  // namespace
}  // namespace tv
