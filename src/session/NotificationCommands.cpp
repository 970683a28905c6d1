/*
 * Adds one console command that lists scheduled notifications and another that imitates a window
 * focus change, both fetching their services only when run.
 */
#include <chrono>
#include <ctime>
#include <string>

#include "ads/AdServices.h"
#include "platform/automation/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "session/ConsoleCommands.h"

namespace tv {
namespace {

std::string LocalMinute(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    // Fills the caller's own buffer, where plain localtime would share a static one.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

void RegisterNotificationCommands(Console& c) {
    c.Register("notifications", "notifications", 0, 0, [](const CommandArgs&) {
        const auto& service = AdServices::Get().notifications;
        std::string out;
        if (service) {
            for (const ads::ScheduledNotification& n : service->Scheduled()) {
                // The separator goes before each entry but the first, so the text has no trailing
                // newline.
                if (!out.empty()) out += '\n';
                // One line each, whatever the saved text holds.
                out += Log::Escape(n.channelId) + " " + LocalMinute(n.fireTime) + " " + Log::Escape(n.text);
            }
        }
        // A missing service and an empty schedule both print "none".
        return CommandResult::Text(out.empty() ? "none" : out);
    });
    // What the window reports when the player switches away and back.
    c.Register("focus", "focus lost|gained", 1, 1, [](const CommandArgs& a) {
        if (a[0] != "lost" && a[0] != "gained") return CommandResult::Error("focus takes 'lost' or 'gained'");
        const bool focused = a[0] == "gained";
        Engine::Current().BroadcastApplicationFocus(focused);
        // As in GameSession::PollWindow, the checkpoint follows the broadcast, so preferences
        // changed by focus handlers during it are already in the store.
        if (!focused) Prefs().Checkpoint();
        return CommandResult::Ok();
    });
}

}  // namespace tv
