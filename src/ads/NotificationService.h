#pragma once
// The platform's local notification service: channels, and notifications scheduled for a local date and
// time. The desktop build keeps scheduled reminders in the saved-game database and shows a due one
// through the desktop's notification service when there is one (ads/desktop); tests install a recording
// one.
#include <chrono>
#include <string>
#include <vector>

namespace tv::ads {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // the service's default importance
    std::string description;
};

struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::string smallIcon;
    std::string largeIcon;
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // False when the notification could not be kept (logged by the service).
    virtual bool SendNotification(const ScheduledNotification& notification) = 0;
    // Those not yet shown, soonest first.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace tv::ads
