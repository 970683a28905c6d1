/*
 * Checks when a focus loss sends a reminder, with what delay and content, and how the saved count
 * moves the schedule on from one run of the game to the next. StartRun builds a new engine over
 * the same folder, hands AdServices a recorder unless told not to, and creates the component; a
 * test then broadcasts focus changes and reads the recorder and the saved count. The count
 * outlives a run because it is in the preference store, while the recorder and notiSend start
 * afresh.
 */
#include "ads/Notification.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "ads/AdServices.h"
#include "core/SavedKeys.h"
#include "platform/engine/SceneLoader.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Sends nothing and keeps what it was given, so a test can read it back. Entries of sent and
// sentInTransaction with the same index belong to one call.
class RecordingNotifications final : public ads::NotificationService {
  public:
    void RegisterChannel(const ads::NotificationChannel& channel) override { channels.push_back(channel); }
    bool SendNotification(const ads::ScheduledNotification& notification) override {
        sent.push_back(notification);
        // Taken during the call, because the transaction is over by the time a test looks.
        sentInTransaction.push_back(Prefs().inTransaction());
        return true;
    }
    std::vector<ads::ScheduledNotification> Scheduled() const override { return sent; }
    std::vector<ads::NotificationChannel> channels;
    std::vector<ads::ScheduledNotification> sent;
    std::vector<bool> sentInTransaction;
};

void BuildSceneWithNotification(SceneBuild&) {
    GameObject::Create("Notification").AddComponent<Notification>();
}

// Each run is a fresh engine over the same saved-game folder, as the game starts on a device.
class NotificationTest : public EngineFixture {
  protected:
    NotificationTest() { StartRun(); }

    // Ends the current run and starts another. The old engine goes before the new one is made, and
    // the store is reopened on the same folder, so a count saved earlier is what the new component
    // finds. With withService false recorder_ stays null and must not be used.
    void StartRun(bool withService = true) {
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        engine().SetService(PreferenceStore::Open(dir_.path()));
        engine().SetBuildList({{"boot", nullptr}, {"later", BuildSceneWithNotification}});
        recorder_ = nullptr;
        if (withService) {
            auto owned = std::make_unique<RecordingNotifications>();
            // Borrowed before ownership moves to AdServices; treat it as valid only until the next
            // StartRun.
            recorder_ = owned.get();
            AdServices::Get().notifications = std::move(owned);
        }
        GameObject::Create("Notification").AddComponent<Notification>();
        Frames(1);
    }

    // The delay of the one reminder sent by a focus loss, measured against the clock around it.
    Clock::duration LoseFocusAndMeasure() {
        const auto before = Clock::now();
        engine().BroadcastApplicationFocus(false);
        const auto after = Clock::now();
        EXPECT_EQ(recorder_->sent.size(), 1u);
        // The expectation above does not stop the test, so an empty list returns a zero delay here
        // instead of reaching back().
        if (recorder_->sent.empty()) return {};
        const auto fire = recorder_->sent.back().fireTime;
        // Fails only if the system clock was set back between the two readings, since the fire
        // time cancels out.
        EXPECT_LE(fire - after, fire - before);
        // Whole minutes: the clock moves by microseconds between the two readings.
        return std::chrono::round<std::chrono::minutes>(fire - before);
    }

    // The fallback of -99 sets a missing key apart from the counts used here, -1 included.
    int savedCount() { return Prefs().GetInt(keys::kNotiCount, -99); }

    TempDir dir_;
    RecordingNotifications* recorder_ = nullptr;
};

TEST_F(NotificationTest, FirstFocusLossSchedulesTheFirstStepOnTheDefaultChannel) {
    engine().BroadcastApplicationFocus(true);
    EXPECT_TRUE(recorder_->sent.empty()) << "gaining the focus schedules nothing";
    EXPECT_EQ(LoseFocusAndMeasure(), 1h + 5min);

    ASSERT_EQ(recorder_->channels.size(), 1u);
    const ads::NotificationChannel& channel = recorder_->channels[0];
    EXPECT_EQ(channel.id, "bildirim1");
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.importance, 3);
    EXPECT_EQ(channel.description, "Generic notifications");

    const ads::ScheduledNotification& sent = recorder_->sent[0];
    EXPECT_EQ(sent.channelId, "bildirim1");
    EXPECT_EQ(sent.smallIcon, "smallogo");
    EXPECT_EQ(sent.largeIcon, "biglogo");
    EXPECT_EQ(savedCount(), 1);
    EXPECT_FALSE(Notification::noti()->notiSend);
}

TEST_F(NotificationTest, RepeatedFocusLossesInOneRunScheduleOne) {
    for (int i = 0; i < 3; ++i) {
        engine().BroadcastApplicationFocus(false);
        engine().BroadcastApplicationFocus(true);
    }
    EXPECT_EQ(recorder_->sent.size(), 1u);
    EXPECT_EQ(recorder_->channels.size(), 1u);
    EXPECT_EQ(savedCount(), 1);
}

TEST_F(NotificationTest, SixteenRunsWalkTheScheduleAndStartOver) {
    struct Step {
        Clock::duration delay;
        int saved;
    };
    std::vector<Step> expected = {{1h + 5min, 1}, {3h, 2}, {6h, 3}, {24h, 4}};
    // Counts 4 to 14 all wait 36 hours: count 4 saves 5, count 13 saves 14, and count 14 saves 0.
    // With the four steps before and the one after, that makes 4 + 11 + 1 = 16 runs.
    for (int count = 4; count <= 14; ++count) expected.push_back({36h, count == 14 ? 0 : count + 1});
    expected.push_back({1h + 5min, 1});  // the run after the count wrapped

    for (std::size_t run = 0; run < expected.size(); ++run) {
        // The fixture's constructor has already started the first run.
        if (run > 0) StartRun();
        SCOPED_TRACE("run " + std::to_string(run + 1));
        EXPECT_EQ(LoseFocusAndMeasure(), expected[run].delay);
        EXPECT_EQ(savedCount(), expected[run].saved);
        if (run == 14) {
            EXPECT_EQ(Notification::noti()->_notiCount, 15) << "the run itself keeps counting";
        }
    }
}

// A kill between the fifteenth count and its reset would leave 15 saved, and the count would never wrap.
TEST_F(NotificationTest, TheReminderItsCountAndTheWrapAreOneWrite) {
    // Written before StartRun, so that the next component begins from it.
    Prefs().SetInt(keys::kNotiCount, 14);
    StartRun();
    engine().BroadcastApplicationFocus(false);
    EXPECT_EQ(recorder_->sentInTransaction, std::vector<bool>{true});
    EXPECT_EQ(savedCount(), 0);
}

TEST_F(NotificationTest, ANegativeSavedCountSchedulesNothing) {
    Prefs().SetInt(keys::kNotiCount, -1);
    StartRun();
    engine().BroadcastApplicationFocus(false);
    EXPECT_TRUE(recorder_->sent.empty());
    EXPECT_EQ(savedCount(), -1);
}

TEST_F(NotificationTest, WithoutAServiceTheReminderIsLoggedAndStillCounted) {
    StartRun(false);
    LogCapture log;
    engine().BroadcastApplicationFocus(false);
    EXPECT_EQ(log.errorCount(), 0) << "a platform without notifications is not a fault";
    EXPECT_TRUE(log.Contains("No notification service"));
    EXPECT_EQ(savedCount(), 1);
}

TEST_F(NotificationTest, ASecondObjectInALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    Notification* first = Notification::noti();
    engine().BroadcastApplicationFocus(false);
    ASSERT_TRUE(SceneLoader::Load("later"));
    // The limit of 30 frames keeps a load that never ends from hanging the test.
    for (int i = 0; i < 30 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
    Frames(2);

    int objects = 0;
    engine().ForEachObject([&](const Object& o) {
        if (const auto* g = dynamic_cast<const GameObject*>(&o); g && g->name() == "Notification") ++objects;
    });
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(Notification::noti(), first);
    EXPECT_FALSE(first->notiSend);
    engine().BroadcastApplicationFocus(false);
    EXPECT_EQ(recorder_->sent.size(), 1u) << "the newcomer must not schedule a second one";
}

TEST_F(NotificationTest, TitlesAndTextsComeInTheirThreePairs) {
    const std::set<std::pair<std::string, std::string>> pairs = {
        {"HEY, DRIFT KING!", "Shall we cry asphalt and add new vehicles to the garage?"},
        {"TARVANO", "Now it's time to hit the road with your dream car!"},
        {"HEY, MASTER DRIVER!", "Design your dream car and hit the road."},
    };
    std::set<std::pair<std::string, std::string>> seen;
    Notification& noti = *Notification::noti();
    // If the three pairs are drawn evenly, the chance that 60 draws miss one is below one in a
    // billion.
    for (int i = 0; i < 60; ++i) {
        // A send clears the flag, so it is set again for each draw.
        noti.notiSend = true;
        noti.BildirimGonder(3, 0);
        seen.insert({recorder_->sent.back().title, recorder_->sent.back().text});
    }
    EXPECT_EQ(seen, pairs);
}

}  // namespace
}  // namespace tv::test
