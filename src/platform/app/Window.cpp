/*
 * Sets up SDL video, a window and its GL context, then turns SDL's event queue into a short
 * summary per frame and paces frames by the clock. Create does the whole setup in the order SDL
 * demands, and the destructor undoes it in reverse. PollEvents updates the focus and full-screen
 * state that the window keeps between polls. ReadPixels copies the framebuffer into an image,
 * which SaveScreenshotPng writes out. The frame limiter uses neither SDL nor the window; it keeps
 * its own deadline on a steady clock.
 */
#include "platform/app/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"

namespace tv {

GlApi ChooseGlApi(bool glesFlag, GlApi fallback) {
    if (glesFlag) return GlApi::Gles3;
    // An empty variable counts as unset, so it gives the fallback without an error; an unknown
    // value gives the fallback too, but is logged.
    if (const char* v = std::getenv("TARVANO_GL"); v && *v) {
        if (std::strcmp(v, "gles") == 0 || std::strcmp(v, "gles3") == 0) return GlApi::Gles3;
        if (std::strcmp(v, "gl") == 0 || std::strcmp(v, "gl33") == 0) return GlApi::Gl33;
        Log::Error("TARVANO_GL=\"{}\" is not \"gl\" or \"gles\"; using {}", v, GlApiName(fallback));
    }
    return fallback;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    // The Window exists only once SDL video is up, because its destructor shuts that subsystem
    // down. From here on each failed step just returns: the unique_ptr runs the destructor, which
    // skips a context or window that was not made yet.
    std::unique_ptr<Window> w(new Window());
    w->api_ = o.api;
    w->hotkeys_ = o.fullscreenHotkeys;
    // Attributes are global to SDL and are read when the window and context are created, so they
    // are cleared of earlier settings here and must all be set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    if (o.api == GlApi::Gles3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size is raised to 1 in each direction, so 0x720 asks for 1x720.
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!w->window_) return fail(std::string("SDL window: ") + SDL_GetError());
    w->fullscreen_ = o.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail(std::string(GlApiName(o.api)) + " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive first, then plain vsync; either may be refused (Xvfb refuses both).
    w->vsync_ = o.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // SDL's default swap interval depends on the driver, so vsync is switched off explicitly when
    // it is not wanted.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    // The version and renderer strings come from glGetString, which needs the context made current
    // above.
    Log::Info("Window: {}x{} {}, {} on {}", o.width, o.height, GlApiName(o.api), w->glVersion(),
              w->glRenderer());
    return w;
}

// The context goes before the window it was made for, and the video subsystem last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

std::string Window::glVersion() const {
    // glGetString returns null when no context is current; building a std::string from null would
    // be undefined, so that case becomes an empty string.
    const GLubyte* v = glGetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "";
}

std::string Window::glRenderer() const {
    const GLubyte* v = glGetString(GL_RENDERER);
    return v ? reinterpret_cast<const char*>(v) : "";
}

WindowEvents Window::PollEvents(const std::function<void(const SDL_Event&)>& forward) {
    WindowEvents out;
    // Holds the focus from before this poll until the loop is done; the comparison at the end
    // needs the old value, and only then is it replaced.
    out.focused = focused_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Counts every event taken from the queue, even when there is no callback to forward it
        // to.
        ++out.count;
        if (forward) forward(e);
        if (e.type == SDL_QUIT) out.quitRequested = true;
        // Window events are matched by id, so closing or resizing some other SDL window does not
        // affect this one, though its events are still forwarded.
        if (e.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e.window.windowID) == window_) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.quitRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    out.resized = true;
                    break;
                default:
                    break;
            }
        }
        // Key repeats are ignored, since holding F11 would otherwise flip the mode again and
        // again. The key event has already been forwarded, so the callback sees it as well.
        if (hotkeys_ && e.type == SDL_KEYDOWN && !e.key.repeat) {
            bool f11 = e.key.keysym.sym == SDLK_F11;
            bool altEnter = (e.key.keysym.sym == SDLK_RETURN) && (e.key.keysym.mod & KMOD_ALT);
            if (f11 || altEnter) {
                ToggleFullscreen();
                // Reported at once, so the caller rereads the size after this poll even if SDL's
                // own size event arrives in a later one.
                out.resized = true;
            }
        }
    }
    // Lost and regained within one poll is no change to report.
    out.focusChanged = focused_ != out.focused;
    out.focused = focused_;
    return out;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// Size in pixels, which on a high-DPI display can exceed windowSize. It is at least 1x1, so
// ReadPixels never works on an empty image.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::SetFullscreen(bool on) {
    // The desktop variant covers the screen without changing the display mode. The flag below
    // changes only on success, so after a failure ToggleFullscreen tries the same direction again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Window: cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
        return false;
    }
    fullscreen_ = on;
    return true;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

// Needs this window's context to be current, and leaves framebuffer 0 bound and the pack alignment
// at 4. Four bytes per pixel make each row a multiple of 4, so GL adds no padding between rows.
Image Window::ReadPixels() const {
    glm::ivec2 size = drawableSize();
    Image img;
    img.width = size.x;
    img.height = size.y;
    img.rgba.resize(std::size_t(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom to top.
    const std::size_t row = std::size_t(size.x) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
    // where it is.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* a = &img.rgba[std::size_t(y) * row];
        std::uint8_t* b = &img.rgba[std::size_t(size.y - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // a screenshot is opaque
    return img;
}

bool Window::SaveScreenshotPng(const std::filesystem::path& path, std::string* error) const {
    return SavePng(path, ReadPixels(), error);
}

FrameLimiter::FrameLimiter(double fps) : period_(1.0 / 60.0) {
    SetFps(fps);
}

// Rates of 1 or less, and NaN, fall back to 60. A deadline already set is kept, so the new period
// counts from the one after it.
void FrameLimiter::SetFps(double fps) {
    period_ = std::chrono::duration<double>(1.0 / (fps > 1.0 ? fps : 60.0));
}

double FrameLimiter::Wait() {
    auto now = Clock::now();
    // The first call has no earlier time to measure from, so it returns one nominal period without
    // sleeping.
    if (!started_) {
        started_ = true;
        last_ = now;
        next_ = now + std::chrono::duration_cast<Clock::duration>(period_);
        return period_.count();
    }
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
        // Advances from the planned deadline, not the wake-up time, so oversleeping does not add
        // up: with a 20 ms period and a deadline at 100, waking at 101 still gives 120 next.
        next_ += std::chrono::duration_cast<Clock::duration>(period_);
    } else {
        // Late: start the next period from now rather than hurrying through missed ones.
        next_ = now + std::chrono::duration_cast<Clock::duration>(period_);
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace tv
