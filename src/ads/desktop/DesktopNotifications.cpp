#include "ads/desktop/DesktopNotifications.h"

namespace tv {

std::unique_ptr<ads::NotificationService> MakeDesktopNotifications(bool) {
    return nullptr;
}

}  // namespace tv
