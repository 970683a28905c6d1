#pragma once
// A screenshot test's game in a real window: it opens only when an environment variable names the output
// folder and a display (Xvfb or SDL's offscreen driver) exists, and skips otherwise. A second variable
// ("2400x1080") sets the window's size and adds it to the files' names. For the scenario tests only (the
// header needs the session module).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "session/GameSession.h"
#include "support/TestEngine.h"

namespace tv::test {

class WindowScreenshots : public ::testing::Test {
  protected:
    // Call from SetUp and return when IsSkipped().
    void OpenWindow(const char* dirVariable, const char* sizeVariable) {
        const char* dir = std::getenv(dirVariable);
        if (!dir || !*dir) GTEST_SKIP() << "set " << dirVariable << " to a folder to take the screenshots";
        outDir = dir;
        Options o;
        o.headless = false;
        o.dataDir = temp.path().string();
        o.seed = 7;
        if (const char* size = std::getenv(sizeVariable);
            size && std::sscanf(size, "%dx%d", &o.width, &o.height) == 2) {
            suffix = std::string("-") + size;
        }
        session = std::make_unique<GameSession>(o, &script, out);
        if (!session->ok()) GTEST_SKIP() << "no window could be opened";
        session->Start();
    }
    std::string Run(const std::string& command) {
        Console& c = *session->console();
        out.str("");
        c.Execute(command);
        for (int i = 0; i < 20000 && c.waiting(); ++i) session->Step();
        return out.str();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Step();
    }
    // The pause flag freezes the game (time scale 0) without opening the pause screen.
    void Freeze(bool on) {
        if (PauseMenu* menu = FindObjectOfType<PauseMenu>()) menu->isOpenPause = on;
    }
    // Window frames take real time: step until the screen has settled, then freeze it.
    void SettleAndFreeze(const std::function<bool()>& settled) {
        for (int i = 0; i < 2000 && !settled(); ++i) Frames(1);
        Freeze(true);
        Frames(5);
    }
    // `<folder>/<stem><suffix>.png`.
    void Shot(const std::string& stem) {
        std::string file = stem + suffix + ".png";
        EXPECT_EQ(Run("screenshot " + outDir + "/" + file), "ok\n") << file;
    }

    TempDir temp;
    std::istringstream script;
    std::ostringstream out;
    std::unique_ptr<GameSession> session;
    std::string outDir;
    std::string suffix;  // "-2400x1080" when a size is set
};

}  // namespace tv::test
