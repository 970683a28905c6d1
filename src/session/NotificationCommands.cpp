#include "platform/automation/Console.h"
#include "session/ConsoleCommands.h"

namespace tv {

void RegisterNotificationCommands(Console&) {}

}  // namespace tv
