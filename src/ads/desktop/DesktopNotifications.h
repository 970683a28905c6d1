#pragma once
// The desktop's local notification service: reminders kept in the saved-game database, shown through the
// desktop's notification service when one is due (or a log line where there is none).
#include <memory>

#include "ads/NotificationService.h"

namespace tv {

std::unique_ptr<ads::NotificationService> MakeDesktopNotifications(bool windowed);

}  // namespace tv
