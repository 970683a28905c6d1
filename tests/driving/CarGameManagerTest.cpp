/*
 * Tests how drifting and jumping turn into banners, cash and records while driving. Skid and jump
 * cash builds up in the manager as the car's distance meter counts metres; enough of both opens a
 * rated banner. When the skid or flight ends, the cash goes to the wallet and the distance is
 * compared with the saved record. Further tests cover pop-ups, a really driven drift, respawns and
 * a scene without a wallet. The fixture feeds cash and metres by hand, then lets a frame run so
 * the manager sees them together.
 */
#include <gtest/gtest.h>

#include "DriveFixture.h"
#include "driving/DriftGameManager.h"
#include "driving/DriveRatings.h"

namespace tv::test {
namespace {

// Checks values at and just beside the band edges, because the edges differ. The first one is
// exclusive: a 20 m jump is still Good and 20.5 m is Superb, and likewise 250 m and 250.5 m for
// drifts. The higher ones are inclusive: 90 m is already Wonderful and 89.9 m is still Perfect.
TEST(DriveRatings, BandsFollowTheJumpAndDriftTables) {
    struct Case {
        float metres;
        const char* word;
        ui::Color label;
        RatingBackground background;
    };
    using namespace rating_colors;
    const Case jumps[] = {{0.0f, "Good", kWhite, RatingBackground::White},
                          {20.0f, "Good", kWhite, RatingBackground::White},
                          {20.5f, "Superb", kYellow, RatingBackground::Yellow},
                          {40.0f, "Perfect", kCyan, RatingBackground::Cyan},
                          {89.9f, "Perfect", kCyan, RatingBackground::Cyan},
                          {90.0f, "Wonderful", kRed, RatingBackground::Red},
                          {160.0f, "Incredible", kMagenta, RatingBackground::Magenta}};
    for (const Case& c : jumps) {
        Rating r = JumpRating(c.metres);
        EXPECT_STREQ(r.wordKey, c.word) << "jump " << c.metres;
        EXPECT_EQ(r.labelColor, c.label) << "jump " << c.metres;
        EXPECT_EQ(r.background, c.background) << "jump " << c.metres;
    }
    // The same words stand for other ranks here: in drifts Perfect comes below Superb, while in
    // jumps it comes above.
    const Case drifts[] = {{25.0f, "Good", kWhite, RatingBackground::White},
                           {250.0f, "Good", kWhite, RatingBackground::White},
                           {250.5f, "Perfect", kYellow, RatingBackground::Yellow},
                           {500.0f, "Superb", kCyan, RatingBackground::Cyan},
                           {750.0f, "Wonderful", kGreen, RatingBackground::Green},
                           {1000.0f, "Legendary", kRed, RatingBackground::Red},
                           {1999.9f, "Legendary", kRed, RatingBackground::Red},
                           {2000.0f, "Incredible", kMagenta, RatingBackground::Magenta}};
    for (const Case& c : drifts) {
        Rating r = DriftRating(c.metres);
        EXPECT_STREQ(r.wordKey, c.word) << "drift " << c.metres;
        EXPECT_EQ(r.labelColor, c.label) << "drift " << c.metres;
        EXPECT_EQ(r.background, c.background) << "drift " << c.metres;
    }
}

// Cash and metres are cut, not rounded: 61.9 shows as 61 and 33.7 as 33. The jump line takes its
// word from the caller, while the drift line has its own fixed.
TEST(DriveRatings, BannerLinesShowWholeCashAndMetres) {
    EXPECT_EQ(DriftBannerLine(61.9f, 25.0f),
              "<color=#ffffff>BONUS: <color=#00ff00><size=150%> $61<color=#ffffff> <size=100%>  DRIFT: "
              "<size=150%><color=#ffffc9>25M");
    EXPECT_EQ(JumpBannerLine(120.4f, 33.7f, "Jump"),
              "<color=#ffffff>BONUS: <color=#00ff00><size=150%> $120<color=#ffffff><size=100%>  Jump: "
              "<size=150%><color=#ffffc9>33M");
}

class CarGameManagerTest : public DriveFixture {
  protected:
    // The initialisers run in the order the members are declared, so the car exists before the
    // manager. Both meters are cleared afterwards, so metres counted during setup do not reach a
    // test, and the starting cash is read last.
    CarGameManagerTest() : car(PlayerCar()), m(Manager()) {
        meter().bonusDriftDistance = 0.0f;
        meter().bonusJumpDistance = 0.0f;
        startCash = Cash();
    }
    TotalDistance& meter() { return *car.GetComponent<TotalDistance>(); }
    // Each frame: skid cash and drift metres as a sliding car would produce them.
    void Drift(int frames, float metresPerFrame, float cashPerFrame) {
        // Cash must arrive in every frame, since a pause in it is what ends the skid and triggers
        // the payout.
        for (int i = 0; i < frames; ++i) {
            m.CarSkidAddCash(cashPerFrame);
            meter().bonusDriftDistance += metresPerFrame;
            Frames(1);
        }
    }
    void Jump(int frames, float metresPerFrame, float cashPerFrame) {
        for (int i = 0; i < frames; ++i) {
            m.CarJumpAddCash(cashPerFrame);
            meter().bonusJumpDistance += metresPerFrame;
            Frames(1);
        }
    }
    VehicleController& car;
    CarGameManager& m;
    int startCash = 0;
};

// Follows one drift from start to payout. Cash must be over 50 and distance over 25 m before the
// banner opens, and both conditions are met only in the second frame.
TEST_F(CarGameManagerTest, DriftOpensTheBannerAtTwentyFiveMetresRatesItAndPaysWhenTheSkidEnds) {
    ASSERT_EQ(startCash, PlayerManager::kStartCash);
    Drift(1, 30.0f, 40.0f);
    EXPECT_FALSE(Shown(m.skidCashScreen)) << "40 pending cash is not over 50";

    // Now 60 cash and 35 m are pending, but the banner opens at 25 m and counts on from there.
    Drift(1, 5.0f, 20.0f);
    ASSERT_TRUE(Shown(m.skidCashScreen));
    EXPECT_EQ(TextOf(m.bonusCashGuiText), DriftBannerLine(60.0f, 25.0f)) << "the banner opens showing 25 m";
    EXPECT_EQ(TextOf(m.winTxt), "Good DRIFT!");
    EXPECT_EQ(m.winTxt->color, rating_colors::kWhite);
    EXPECT_TRUE(m.winBGImage->enabled());

    // Ten frames of 30 m on top of the 25 m give 325 m, which lies between 250 and 500 and so
    // rates Perfect.
    Drift(10, 30.0f, 10.0f);
    EXPECT_EQ(TextOf(m.winTxt), "Perfect DRIFT!") << "325 m";
    EXPECT_EQ(m.winTxt->color, rating_colors::kYellow);
    EXPECT_EQ(m.winBGImage->color, m.yellow);
    EXPECT_EQ(Cash(), startCash) << "nothing is paid while the car still slides";

    // No more cash comes in, so the skid counts as over within this time and the banner closes.
    Seconds(0.6);
    EXPECT_FALSE(Shown(m.skidCashScreen));
    // 40 + 20 from the first two frames and 10 times 10 from the rest make 160.
    EXPECT_EQ(Cash(), startCash + 160);
    EXPECT_EQ(m.carSkidEarnCashAmount, 0.0f);
    EXPECT_EQ(meter().bonusDriftDistance, 0.0f);
    EXPECT_EQ(Prefs().GetInt(keys::CarBestDrift("TESTCAR")), 325) << "a first drift is always a record";
    EXPECT_TRUE(Shown(m.bestDriftJumpScreen));
    EXPECT_EQ(TextOf(m.bestDrfJumpTxt), "Best Drift:");
    EXPECT_EQ(TextOf(m.bestDrfJumpStatsTxt), "325 M");
    Seconds(3.0);
    EXPECT_FALSE(Shown(m.bestDriftJumpScreen)) << "the record pop-up closes after its 2.5 s";
}

TEST_F(CarGameManagerTest, FiftyCashOrLessStaysPendingAndAddsToTheNextDrift) {
    Drift(1, 30.0f, 50.0f);
    Seconds(1.0);
    EXPECT_EQ(Cash(), startCash);
    EXPECT_EQ(m.carSkidEarnCashAmount, 50.0f);
    Drift(1, 30.0f, 7.5f);
    Seconds(0.6);
    EXPECT_EQ(Cash(), startCash + 57);
}

// The distance limits are exclusive and decide only about the banner. The cash limit alone decides
// about payment, so 60 is paid although no banner was shown.
TEST_F(CarGameManagerTest, ExactlyTwentyFiveDriftOrFiveJumpMetresOpenNoBanner) {
    Drift(1, 25.0f, 60.0f);
    EXPECT_FALSE(Shown(m.skidCashScreen));
    Seconds(0.6);
    EXPECT_EQ(Cash(), startCash + 60) << "paid all the same";
    // Clears the drift metres so that only the jump can open a banner below.
    meter().bonusDriftDistance = 0.0f;
    Jump(1, 5.0f, 60.0f);
    EXPECT_FALSE(Shown(m.skidCashScreen));
}

TEST_F(CarGameManagerTest, JumpRecordsAreSavedOnceAndDuringACameraShotWithoutThePopup) {
    // Six frames give 12 m and 72 cash. The jump banner shows the full distance, unlike the drift
    // banner, which starts from 25 m.
    Jump(6, 2.0f, 12.0f);
    ASSERT_TRUE(Shown(m.skidCashScreen));
    EXPECT_EQ(TextOf(m.winTxt), "Good Jump!");
    EXPECT_EQ(TextOf(m.bonusCashGuiText), JumpBannerLine(72.0f, 12.0f, "Jump"));
    Seconds(1.0);
    EXPECT_EQ(Cash(), startCash + 72);
    EXPECT_EQ(Prefs().GetInt(keys::CarBestJump("TESTCAR")), 12);
    EXPECT_EQ(TextOf(m.bestDrfJumpTxt), "Best Jump:");
    Seconds(3.0);

    // The cash reaches 60, so this jump pays too, but its 8 m is below the saved 12 m and must
    // leave the record alone.
    Jump(4, 2.0f, 15.0f);  // 8 m: not a record
    Seconds(1.0);
    EXPECT_EQ(Prefs().GetInt(keys::CarBestJump("TESTCAR")), 12);
    EXPECT_FALSE(Shown(m.bestDriftJumpScreen));

    // With this flag set a longer jump still replaces the record, from 12 to 30, but its pop-up
    // stays closed.
    m.isJumpGamingTime = true;
    Jump(15, 2.0f, 5.0f);  // 30 m while a jump camera is armed
    Seconds(1.0);
    EXPECT_EQ(Prefs().GetInt(keys::CarBestJump("TESTCAR")), 30);
    EXPECT_FALSE(Shown(m.bestDriftJumpScreen));
}

// With the test drive flag saved, the 100 cash is paid as usual, but neither the record key nor
// the record pop-up may appear.
TEST_F(CarGameManagerTest, TestDrivePaysCashButKeepsNoRecord) {
    Prefs().SetInt(keys::kTestDrive, 1);
    Drift(10, 10.0f, 10.0f);
    ASSERT_TRUE(Shown(m.skidCashScreen));
    Seconds(0.6);
    EXPECT_EQ(Cash(), startCash + 100);
    EXPECT_FALSE(Prefs().HasKey(keys::CarBestDrift("TESTCAR")));
    EXPECT_FALSE(Shown(m.bestDriftJumpScreen));
}

TEST_F(CarGameManagerTest, DiamondPopupCountsPickupsClosesAfterThreeSecondsAndHidesBehindTheBanner) {
    m.SetDiamondAdder();
    // Half a second passes between the pickups. The check 2.8 s after the second is 3.3 s after
    // the first, so it fails if the second pickup does not restart the timer.
    Frames(30);
    m.SetDiamondAdder();
    EXPECT_TRUE(Shown(m.diamondAddScreen));
    EXPECT_EQ(TextOf(m.diamondTxt), "+2 Diamond");
    Seconds(2.8);
    EXPECT_TRUE(Shown(m.diamondAddScreen)) << "3 s counts from the last pickup";
    Seconds(0.6);
    EXPECT_FALSE(Shown(m.diamondAddScreen));
    // The count starts over when the pop-up closes, so the next pickup shows 1 and not 3.
    EXPECT_EQ(m.diamondCounter, 0);

    Drift(10, 10.0f, 10.0f);
    ASSERT_TRUE(Shown(m.skidCashScreen));
    // While the banner is open the pickup is counted, but its pop-up stays hidden.
    m.SetDiamondAdder();
    EXPECT_EQ(m.diamondCounter, 1);
    EXPECT_FALSE(Shown(m.diamondAddScreen));
}

TEST_F(CarGameManagerTest, RewardPopupPaysShowsAndCloses) {
    // Balances are compared from here, so the wallet has to finish starting before the first one
    // is read.
    Frames(2);  // the wallet's start
    int before = Cash();
    m.OpenRewardScreen(300);
    EXPECT_EQ(Cash(), before + 300);
    EXPECT_EQ(TextOf(m.rewardTxt), "300 $");
    // The label grows to full size over a short animation and shrinks to 0 again on closing, so
    // each check waits for it to finish.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(m.rewardLabel->transform().localScale().x, 1.0f);
    m.CloseRewardScreen();
    Seconds(0.3);
    EXPECT_FALSE(Shown(m.rewardScreen));
    EXPECT_FLOAT_EQ(m.rewardLabel->transform().localScale().x, 0.0f);
}

// Runs the whole chain with a car that really slides: a bot drives a circle, the wheels report
// skid segments, and the hook turns each into cash. The results depend on physics, so only lower
// bounds are checked.
TEST_F(CarGameManagerTest, AHeldDriftOnTheSkidHookPaysIntoTheWallet) {
    VehicleSettings::Get().SetBehavior(kBehaviorDrift);
    // The hook keeps a Ref and tests it on each call, so a skid reported after the manager is gone
    // does nothing.
    Ref<CarGameManager> manager(m);
    car.onSkidSegment = [manager](VehicleWheel&, const SkidSegment&) {
        if (manager) manager->CarSkidAddCash(CarGameManager::kSkidCashPerWheelStep);
    };
    VehicleBot& bot = car.gameObject().AddComponent<VehicleBot>();
    bot.mode = VehicleBot::Mode::DriftCircle;
    float widest = 0.0f;
    bool opened = false;
    // Fourteen seconds at 60 frames a second. The banner and the largest distance are recorded on
    // the way, because a payout in between closes the one and clears the other.
    for (int i = 0; i < 60 * 14; ++i) {
        Frames(1);
        opened = opened || Shown(m.skidCashScreen);
        widest = std::max(widest, meter().bonusDriftDistance);
    }
    // Stops the bot before braking, so it no longer steers the car. The car then comes to rest,
    // the skid ends and the pending cash is paid.
    bot.mode = VehicleBot::Mode::Idle;
    car.input = DriveControls{};
    car.input.brake = 1.0f;
    Seconds(3.0);
    EXPECT_TRUE(opened);
    EXPECT_GT(widest, 25.0f);
    EXPECT_GT(Cash(), startCash + 50);
    EXPECT_GT(Prefs().GetInt(keys::CarBestDrift("TESTCAR")), 25);
}

TEST_F(CarGameManagerTest, DistanceMeterCountsDrivingButNotARespawn) {
    TotalDistance& d = meter();
    d.totalDistance = d.totalJumpDistance = 0.0f;
    car.rigid()->SetVelocity({0, 0, 10});
    Frames(6);
    EXPECT_NEAR(d.totalDistance, 1.0f, 0.35f) << "about 10 m/s for 0.1 s";
    float before = d.totalDistance;
    // Moves the car hundreds of metres in a single step. Counting the change in position would add
    // all of it, so the limit of 0.5 m shows that the move itself is left out.
    car.Transport({0, 40, 300}, car.transform().rotation());
    Frames(1);
    EXPECT_LT(d.totalDistance - before, 0.5f);
    EXPECT_LT(d.totalJumpDistance, 0.5f);
    EXPECT_EQ(d.bonusJumpDistance, 0.0f) << "a respawn is no jump";
}

TEST_F(CarGameManagerTest, AResetOrRespawnIsNoJump) {
    // Cash earned in the air before a reset is dropped: the flight ended there.
    Jump(10, 1.0f, 8.0f);
    ASSERT_TRUE(Shown(m.skidCashScreen));
    car.Respawn({0, 3, 0}, car.transform().rotation());
    Seconds(3.0);
    EXPECT_EQ(Cash(), startCash);
    EXPECT_FALSE(Prefs().HasKey(keys::CarBestJump("TESTCAR")));

    // The fall after a respawn adds nothing to the jump meters; a plain move into the air does.
    TotalDistance& d = meter();
    float before = d.totalJumpDistance;
    // Drops the car from a height by respawning it. The meter must stay exactly the same until the
    // car has settled, bounce included.
    car.Respawn({0, 6, 40}, car.transform().rotation());
    Seconds(3.0);
    ASSERT_TRUE(car.isGrounded);
    EXPECT_EQ(d.totalJumpDistance, before) << "the landing bounce is part of the drop";
    EXPECT_EQ(d.bonusJumpDistance, 0.0f);
    // The same drop after Transport does count as a jump, so leaving out the fall belongs to
    // Respawn and not to every move.
    car.Transport({0, 6, 80}, car.transform().rotation());
    Seconds(3.0);
    EXPECT_GT(d.totalJumpDistance - before, 5.0f);
}

// A drive scene loaded without the garage's wallet, over a save that has none.
class CarGameManagerWithoutWalletTest : public DriveFixture {};

// Without a wallet the cash has nowhere to go: nothing may be paid, no wallet made and no balance
// key written, as a written balance would look like a real save later.
TEST_F(CarGameManagerWithoutWalletTest, PaysNothingAndWritesNoBalanceUntilAWalletExists) {
    PlayerCar();
    CarGameManager& m = Manager(false);
    // Gathers 120 cash, well over the 50 needed for a payout, so the missing wallet is the only
    // thing in the way.
    for (int i = 0; i < 12; ++i) {
        m.CarSkidAddCash(10.0f);
        Frames(1);
    }
    Seconds(1.0);
    m.OpenRewardScreen(300);
    EXPECT_EQ(TextOf(m.rewardTxt), "300 $") << "the prize is still shown";
    EXPECT_FALSE(PlayerManager::TryInstance()) << "no wallet was made";
    EXPECT_FALSE(Prefs().HasKey(keys::kCashAmount));
    EXPECT_FALSE(Prefs().HasKey(keys::kDiamondAmount));

    // A wallet that turns up later (the garage's, kept alive) is the one paid.
    GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
    // Gives the new wallet time to start and load its opening balance. The manager was made
    // earlier, so it must find the wallet when it pays.
    Frames(2);
    ASSERT_EQ(Cash(), PlayerManager::kStartCash);
    m.OpenRewardScreen(300);
    EXPECT_EQ(Cash(), PlayerManager::kStartCash + 300);
}

// Mission progress comes from the metres of a finished banner and must not depend on whether the
// cash could be paid.
TEST_F(CarGameManagerWithoutWalletTest, ADriftStillCountsForTheDriftMission) {
    VehicleController& car = PlayerCar();
    CarGameManager& m = Manager(false);
    DriftGameManager& mission = GameObject::Create("drift1").AddComponent<DriftGameManager>();
    m.driftGameManager = Ref<DriftGameManager>(mission);
    // A drift the banner shows and then closes: its metres reach the mission, paid or not.
    TotalDistance& meter = *car.gameObject().GetComponent<TotalDistance>();
    // The distance passes 25 m in the 17th frame (25.5 m), where the banner opens at 25. The other
    // 13 frames add 19.5 m, about 44.5 m in all, so 40 leaves some room.
    for (int i = 0; i < 30; ++i) {
        meter.bonusDriftDistance += 1.5f;
        m.CarSkidAddCash(10.0f);
        Frames(1);
    }
    Seconds(3.0);
    EXPECT_FALSE(PlayerManager::TryInstance());
    EXPECT_GE(mission.currentDriftValue, 40.0f);
}

}  // namespace
}  // namespace tv::test
