/*
 * Fills the slots of the shared AdServices for a desktop run. The advert and consent services copy
 * their settings from Config() here, so a later change of the configuration does not reach them.
 */
#include "ads/desktop/DesktopAds.h"

#include "ads/AdServices.h"
#include "ads/desktop/DesktopAdSdk.h"
#include "ads/desktop/DesktopConsent.h"
#include "ads/desktop/DesktopNotifications.h"
#include "core/GameConfig.h"

namespace tv {

void InstallDesktopAdServices(const DesktopAdOptions& options) {
    AdServices& services = AdServices::Get();
    const DesktopAdSettings& settings = Config().values().desktopAds;
    services.sdk = std::make_unique<DesktopAdSdk>(settings);
    services.consent = std::make_unique<DesktopConsent>(settings.consent);
    services.notifications = MakeDesktopNotifications(options.windowed);
}

}  // namespace tv
