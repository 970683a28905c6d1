#include "platform/automation/Console.h"
#include "session/ConsoleCommands.h"

namespace tv {

void RegisterAdsCommands(Console&) {}

}  // namespace tv
