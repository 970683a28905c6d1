#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context (loaded through
// libepoxy), its event pump, buffer swaps and screenshots. Only the app's main loop owns a Window;
// headless runs never create one, so nothing in them touches SDL video or GL.
//
// Typical loop:
//   auto window = Window::Create(options, &error);
//   renderer.AttachContext(window->api());
//   while (running) {
//       auto events = window->PollEvents([&](const SDL_Event& e) { input.Feed(e); });
//       if (events.focusChanged) engine.BroadcastApplicationFocus(events.focused);
//       if (events.quitRequested) { engine.BroadcastApplicationQuit(); break; }
//       renderer.SetDrawableSize(window->drawableSize());
//       engine.RunFrame(dt);
//       window->SwapBuffers();
//       limiter.Wait();
//   }
//   renderer.DetachContext();  // before the window goes
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/GlApi.h"
#include "platform/render/Texture.h"

namespace tv {

struct WindowOptions {
    std::string title = "Tarvano";
    int width = 1280;
    int height = 720;
    GlApi api = GlApi::Gl33;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
    // F11 and Alt+Enter switch full screen inside PollEvents.
    bool fullscreenHotkeys = true;
};

// The API asked for by a --gles flag or the TARVANO_GL environment variable ("gles" or "gl");
// the flag wins, then the variable, then the fallback.
GlApi ChooseGlApi(bool glesFlag, GlApi fallback = GlApi::Gl33);

struct WindowEvents {
    bool quitRequested = false;  // window closed or SDL_QUIT
    bool focusChanged = false;
    bool focused = true;  // the focus after this poll
    bool resized = false;
    int count = 0;  // events forwarded
};

class Window {
  public:
    // None, with the reason, when SDL video or the GL context cannot be created.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Forwards every pending event to `forward` (may be empty) and sums up what the app must act on.
    WindowEvents PollEvents(const std::function<void(const SDL_Event&)>& forward);
    void SwapBuffers();
    void MakeCurrent();

    GlApi api() const { return api_; }
    std::string glVersion() const;
    std::string glRenderer() const;
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    bool focused() const { return focused_; }
    bool vsyncActive() const { return vsync_; }
    bool fullscreen() const { return fullscreen_; }
    bool SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetTitle(const std::string& title);
    SDL_Window* sdlWindow() const { return window_; }

    // The default framebuffer as it is now (call before SwapBuffers), rows top to bottom.
    Image ReadPixels() const;
    bool SaveScreenshotPng(const std::filesystem::path& path, std::string* error = nullptr) const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi api_ = GlApi::Gl33;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool hotkeys_ = true;
};

// Sleeps to the next 1/fps boundary, for when vsync is off (or not honoured, as under Xvfb).
// Falls back into step after a long frame instead of rushing to catch up.
class FrameLimiter {
  public:
    explicit FrameLimiter(double fps = 60.0);
    void SetFps(double fps);
    // Returns the seconds since the previous call (the frame time to feed the engine).
    double Wait();
    double targetSeconds() const { return period_.count(); }

  private:
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> period_;
    Clock::time_point next_;
    Clock::time_point last_;
    bool started_ = false;
};

}  // namespace tv
