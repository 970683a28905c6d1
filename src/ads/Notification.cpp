/*
 * Schedules a reminder when the player leaves the game, with a delay that grows with the number of
 * reminders already sent. The count is read from the preferences on waking, picks the delay when
 * focus is lost, and is raised and saved by the send. A flag set on waking and cleared by the send
 * limits this to one reminder per Awake.
 */
#include "ads/Notification.h"

#include <chrono>

#include "ads/AdServices.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"

namespace tv {
namespace {

struct ReminderText {
    const char* title;
    const char* text;
};
constexpr ReminderText kTexts[] = {
    {"HEY, DRIFT KING!", "Shall we cry asphalt and add new vehicles to the garage?"},
    {"TARVANO", "Now it's time to hit the road with your dream car!"},
    {"HEY, MASTER DRIVER!", "Design your dream car and hit the road."},
};

}  // namespace

std::optional<Notification::Delay> Notification::ScheduleFor(int count) {
    // A negative count yields no delay, and OnApplicationFocus then sends nothing and leaves the
    // count unchanged.
    if (count < 0) return std::nullopt;
    switch (count) {
        case 0:
            return Delay{1, 5};  // the first step's 5 minutes count toward its fire time
        case 1:
            return Delay{3, 0};
        case 2:
            return Delay{6, 0};
        case 3:
            return Delay{24, 0};
        default:
            // From the fifth reminder on, count 4 and above, the delay stays at 36 hours.
            return Delay{36, 0};
    }
}

void Notification::Awake() {
    notiSend = true;
    _notiCount = Prefs().GetInt(keys::kNotiCount, 0);
    discarded_ = !ApplyKeepAlive(*this);
}

void Notification::OnApplicationFocus(bool focused) {
    // The discarded copy is only destroyed at the end of the frame.
    if (focused || discarded_) return;
    const std::optional<Delay> delay = ScheduleFor(_notiCount);
    if (!delay) return;
    // The count and its wrap are one write: a fifteen left saved by a kill would never wrap.
    PreferenceStore::Transaction saved(Prefs());
    BildirimGonder(delay->hours, delay->minutes);
    // Only the stored count returns to 0; _notiCount keeps its value until the next Awake reads
    // the preferences.
    if (_notiCount == kCountWrap) Prefs().SetInt(keys::kNotiCount, 0);
}

void Notification::BildirimGonder(int notiHours, int notiMinute) {
    if (!notiSend) return;
    ads::NotificationService* service = AdServices::Get().notifications.get();
    if (service)
        service->RegisterChannel({kChannelId, kChannelName, kChannelImportance, kChannelDescription});
    const ReminderText& chosen = kTexts[Engine::Current().random().Range(0, 3)];
    ads::ScheduledNotification reminder{
        .channelId = kChannelId,
        .title = chosen.title,
        .text = chosen.text,
        .fireTime = std::chrono::system_clock::now() + std::chrono::hours(notiHours) +
                    std::chrono::minutes(notiMinute),
        .smallIcon = kSmallIcon,
        .largeIcon = kLargeIcon,
    };
    if (service) {
        service->SendNotification(reminder);
    } else {
        Log::Info("No notification service on this platform: reminder \"{}\" in {} h {} min not scheduled",
                  reminder.title, notiHours, notiMinute);
    }
    // Advances without a notification service as well, so the delays and the wrap move on in the
    // same way on every platform.
    ++_notiCount;
    Prefs().SetInt(keys::kNotiCount, _notiCount);
    notiSend = false;
}

}  // namespace tv
