#pragma once
// The automation console's command set (docs/automation.md).
#include <optional>
#include <string>

namespace tv {

class Console;

struct ConsoleContext {
    bool windowed = false;
    // `screenshot` asks for a file; the session writes it after the next frame is drawn and reports "" or an
    // error text.
    std::string pendingScreenshot;
    std::optional<std::string> screenshotResult;
};

void RegisterConsoleCommands(Console& console, ConsoleContext& context);
// `ads ...` (AdsCommands.cpp) and `notifications` (NotificationCommands.cpp).
void RegisterAdsCommands(Console& console);
void RegisterNotificationCommands(Console& console);
// `look` (LookCommands.cpp).
void RegisterLookCommands(Console& console);

}  // namespace tv
