#pragma once
// Loads a scene by name behind a loading screen with a progress bar, over several frames:
//   frame 1: the loading screen shows (progress 0);
//   frame 2: the old scene is unloaded and the new scene's builder runs;
//   then one build step a frame, progress rising with each; last: the scene wakes, the screen hides.
// With warm-up frames set (a renderer with a window sets them), the woken scene is drawn under the
// still-shown screen for that many frames first, so that its first visible frame compiles nothing.
// Headless runs take the same steps with no pixels. A view (the loading screen) may watch it.
#include <functional>
#include <string>

#include "platform/engine/EngineService.h"

namespace tv {

class LoadingScreenView {
  public:
    virtual ~LoadingScreenView() = default;
    virtual void Show(const std::string& sceneName) = 0;
    virtual void SetProgress(float progress) = 0;  // 0..1
    virtual void Hide() = 0;
};

class SceneLoader final : public EngineService {
  public:
    // Loads through the current engine's loader.
    static bool Load(const std::string& sceneName);

    bool LoadScene(const std::string& sceneName);
    bool isLoading() const { return state_ != State::Idle; }
    // The new scene is awake and drawn, the loading screen still covers it.
    bool isWarmingUp() const { return state_ == State::WarmingUp; }
    void SetWarmUpFrames(int frames) { warmUpFrames_ = frames < 0 ? 0 : frames; }
    float progress() const { return progress_; }
    const std::string& target() const { return target_; }
    void SetView(LoadingScreenView* view) { view_ = view; }
    // Called when a load completes (tests, the console's `load`).
    void SetOnLoaded(std::function<void(const std::string&)> fn) { onLoaded_ = std::move(fn); }

    void OnEndOfFrame() override;

  private:
    void Finish();

    enum class State { Idle, Showing, Building, WarmingUp };
    State state_ = State::Idle;
    std::string target_;
    float progress_ = 1.0f;
    int warmUpFrames_ = 0, warmUpLeft_ = 0;
    LoadingScreenView* view_ = nullptr;
    std::function<void(const std::string&)> onLoaded_;
};

}  // namespace tv
