// Placeholder definitions; the real ones replace this file.
#include "platform/automation/Console.h"
#include "session/ConsoleCommands.h"

namespace tv {

void RegisterLookCommands(Console&) {}

}  // namespace tv
