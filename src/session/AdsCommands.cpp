// `ads`: the advert service's state, and the advert or consent form on screen ended as a player would.
#include "ads/AdServices.h"
#include "ads/AdsManager.h"
#include "platform/automation/Console.h"
#include "session/ConsoleCommands.h"

namespace tv {

// Within each subcommand the words are checked before the service, so wrong usage gets the same
// answer on every platform. Each failed step has its own message, which lets a script tell a
// missing service from an advert that is not showing.
void RegisterAdsCommands(Console& console) {
    console.Register("ads", "ads [finish|close|consent yes|no]", 0, 2, [](const CommandArgs& args) {
        AdServices& services = AdServices::Get();
        if (args.empty()) return CommandResult::Text(AdsManager::Describe());
        const std::string& what = args[0];
        if (what == "finish" || what == "close") {
            if (args.size() != 1) return CommandResult::Error("usage: ads " + what);
            if (!services.sdk) return CommandResult::Error("no advert service on this platform");
            if (!services.sdk->IsShowing()) return CommandResult::Error("no advert on screen");
            // `finish` passes true and `close` false. A false result is reported as an advert that
            // cannot be closed yet.
            if (!services.sdk->EndShowing(what == "finish"))
                return CommandResult::Error("the advert cannot be closed yet");
            return CommandResult::Ok();
        }
        if (what == "consent") {
            if (args.size() != 2 || (args[1] != "yes" && args[1] != "no"))
                return CommandResult::Error("usage: ads consent yes|no");
            if (!services.consent) return CommandResult::Error("no consent service on this platform");
            // There is no separate test for a visible form as there is for adverts: a false result
            // from AnswerForm stands for it.
            if (!services.consent->AnswerForm(args[1] == "yes"))
                return CommandResult::Error("no consent form on screen");
            return CommandResult::Ok();
        }
        return CommandResult::Error("unknown ads command '" + what + "'");
    });
}

}  // namespace tv
