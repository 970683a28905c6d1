#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include "core/PlayerManager.h"
#include "platform/engine/SceneLoader.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class FakeAds final : public AdProvider {
  public:
    bool InterstitialReady() override { return true; }
    void ShowInterstitial() override { ++shown; }
    bool RewardedReady() override { return true; }
    void ShowRewarded(std::function<void()> onEarned) override { earned = std::move(onEarned); }
    int shown = 0;
    std::function<void()> earned;
};

void BuildAdsScene(SceneBuild&) {
    GameObject::Create("AdsManager").AddComponent<AdsManager>();
    GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
}

class AdsManagerTest : public EngineFixture {
  protected:
    AdsManagerTest() { engine().SetBuildList({{"boot", nullptr}, {"a", BuildAdsScene}}); }
    void Load() {
        ASSERT_TRUE(SceneLoader::Load("a"));
        for (int i = 0; i < 30 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
    }
};

TEST_F(AdsManagerTest, WithNoAdvertLoadedRequestsOnlyLog) {
    Load();
    LogCapture log;
    AdsManager::InsterstitialGoster();
    AdsManager::Instance().RewardedReklamGoster(AdsManager::kRewardCash);
    AdsManager::SetRewardValue(2500);
    EXPECT_EQ(log.errorCount(), 0) << "a missing advert is the normal case, not a fault";
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_EQ(AdsState::Get().lastToast, "Video not available, try again later")
        << "the player is told the video did not come";
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 2500);
    EXPECT_EQ(AdsManager::rewardValue(), 2500) << "the pending amount waits for the next request";
}

TEST_F(AdsManagerTest, ACashRewardPaysThePendingAmountOnce) {
    Load();
    auto owned = std::make_unique<FakeAds>();
    FakeAds& ads = *owned;
    AdsManager::SetProvider(std::move(owned));
    AdsManager::Instance().RewardedReklamGoster(AdsManager::kRewardCash);
    AdsManager::SetRewardValue(2500);
    ads.earned();
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 5000);
    AdsManager::Instance().RewardedReklamGoster(AdsManager::kRewardCash);
    ads.earned();
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 5000) << "no new amount: the next reward adds 0";
    AdsManager::InsterstitialGoster();
    EXPECT_EQ(ads.shown, 1);
}

TEST_F(AdsManagerTest, TheFirstServiceSurvivesAndALaterCopyRemovesItself) {
    Load();
    AdsManager* first = AdsManager::instance();
    ASSERT_NE(first, nullptr);
    Load();
    EXPECT_EQ(AdsManager::instance(), first);
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
}  // namespace tv::test
