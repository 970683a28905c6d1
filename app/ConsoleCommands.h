#pragma once
// The automation console's command set (docs/automation.md).
#include <string>

namespace tv {

class Console;

struct ConsoleContext {
    bool windowed = false;
    // Writes what the window shows; empty when there is no window.
    std::string (*screenshot)(const std::string& path, void* user) = nullptr;
    void* screenshotUser = nullptr;
};

void RegisterConsoleCommands(Console& console, ConsoleContext& context);

}  // namespace tv
