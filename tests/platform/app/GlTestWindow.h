#pragma once
// Opens a real window for a GL test, with SDL's offscreen driver unless the run says otherwise
// (TARVANO_TEST_VIDEODRIVER=x11 under xvfb-run). Skips the test when no context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Window.h"
#include "support/GlDriverPins.h"

namespace tv::test {

inline std::unique_ptr<Window> OpenTestWindow(GlApi api, int width = 1280, int height = 720,
                                              std::string* why = nullptr) {
    const char* driver = std::getenv("TARVANO_TEST_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.api = api;
    o.vsync = false;
    o.resizable = false;
    std::string error;
    auto w = Window::Create(o, &error);
    if (w) PinGlDriverLibraries();
    if (why) *why = error;
    return w;
}

}  // namespace tv::test

// Use at the top of a test body: opens `var` or skips with the reason.
#define TV_OPEN_WINDOW_OR_SKIP(var, api)                              \
    std::string var##Why;                                             \
    auto var = ::tv::test::OpenTestWindow(api, 1280, 720, &var##Why); \
    if (!var) GTEST_SKIP() << "no " << ::tv::GlApiName(api) << " context here: " << var##Why
