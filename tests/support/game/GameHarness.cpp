/*
 * Runs a headless game session and drives it with console commands, each stepped frame by frame
 * until the console stops waiting, and returns the printed text.
 */
#include "support/GameHarness.h"

#include "platform/localization/Localization.h"
#include "session/GameSession.h"

namespace tv::test {

GameHarness::GameHarness(const std::string& dataDir, const std::string& deviceLocale, bool desktopAds) {
    if (dataDir.empty()) {
        temp_ = std::make_unique<TempDir>();
        dataDir_ = temp_->path().string();
    } else {
        dataDir_ = dataDir;
    }
    Options o;
    o.headless = true;
    o.dataDir = dataDir_;
    o.seed = 1234;
    if (desktopAds) o.ads = AdsMode::Desktop;
    session_ = std::make_unique<GameSession>(o, &in_, out_);
    // Set before Start, so that start-up already runs under the override.
    Loc().SetDeviceLocaleOverride(deviceLocale);
    session_->Start();
}

GameHarness::~GameHarness() {
    // The session was given in_ and out_, so it ends before either stream does.
    session_.reset();
}

std::string GameHarness::Run(const std::string& command, int maxFrames) {
    Console& console = *session_->console();
    out_.str("");
    // str("") empties the text only; clear() resets the stream's error flags.
    out_.clear();
    console.Execute(command);
    for (int i = 0; i < maxFrames && console.waiting(); ++i) {
        session_->engine().RunFrame(1.0 / 60.0);
        console.Pump();
    }
    if (console.waiting()) return "error: timed out after " + std::to_string(maxFrames) + " frames";
    std::string s = out_.str();
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

}  // namespace tv::test
