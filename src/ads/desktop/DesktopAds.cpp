#include "ads/desktop/DesktopAds.h"

namespace tv {

void InstallDesktopAdServices(const DesktopAdOptions&) {}

}  // namespace tv
