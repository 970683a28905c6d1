#pragma once
// The desktop's local notification service: reminders kept in the saved-game database, shown through the
// desktop's notification service when one is due (or a log line where there is none).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ads/NotificationService.h"
#include "platform/store/ReminderTable.h"

namespace tv {

std::unique_ptr<ads::NotificationService> MakeDesktopNotifications(bool windowed);

// Shows one due reminder on the desktop; false when the desktop has no notification service.
using DesktopNotifier = std::function<bool(const ads::ScheduledNotification&)>;

// The freedesktop service (org.freedesktop.Notifications) on the session bus, with short timeouts so a
// frame never waits long. False with no session bus or no owner of the name; never starts a bus.
bool NotifyFreedesktop(const ads::ScheduledNotification& notification);

class DesktopNotifications final : public ads::NotificationService {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr double kCheckSeconds = 60.0;

    // Without a notifier (headless) a due reminder is only logged. Checks for due reminders at the
    // first frame and about once a minute after (the engine current at construction drives it).
    explicit DesktopNotifications(DesktopNotifier notifier, Clock now = std::chrono::system_clock::now);

    void RegisterChannel(const ads::NotificationChannel& channel) override;
    bool SendNotification(const ads::ScheduledNotification& notification) override;
    std::vector<ads::ScheduledNotification> Scheduled() const override;

    // Shows every reminder due now, each once; returns how many.
    int ShowDue();
    // The frame hook: ShowDue at the first call and every kCheckSeconds of unscaled time after.
    void Tick(double unscaledTime);

    const ads::NotificationChannel* channel(const std::string& id) const;

  private:
    DesktopNotifier notifier_;
    Clock now_;
    mutable ReminderTable table_;
    std::map<std::string, ads::NotificationChannel> channels_;
    double nextCheck_ = -1.0;
};

}  // namespace tv
