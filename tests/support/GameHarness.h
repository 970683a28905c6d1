#pragma once
// The whole game in-process, headless, on a fresh data folder, driven through the automation console:
//   GameHarness game;            // boots; the garage loads by itself
//   game.Run("waitscene 1_garage");
//   EXPECT_EQ(game.Run("pref get cashAmount"), "int 2500");
// Run() executes one command and steps frames until it has printed its line.
#include <memory>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace tv {
class GameSession;
}

namespace tv::test {

class GameHarness {
  public:
    // dataDir empty: a fresh temporary folder. Set a device locale before the game reads it. desktopAds:
    // the desktop's advert and consent services, as a window run has them (`--ads desktop`).
    explicit GameHarness(const std::string& dataDir = {}, const std::string& deviceLocale = "en_US",
                         bool desktopAds = false);
    ~GameHarness();

    // One console command; returns its output (several lines for `tree`), without the final newline.
    std::string Run(const std::string& command, int maxFrames = 20000);
    GameSession& session() { return *session_; }
    const std::string& dataDir() const { return dataDir_; }

  private:
    std::unique_ptr<TempDir> temp_;
    std::string dataDir_;
    std::istringstream in_;
    std::ostringstream out_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace tv::test
