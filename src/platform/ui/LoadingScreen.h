#pragma once
// The loading screen: a full-screen panel on its own top-most canvas with the localized "loading" text
// and a progress bar, shown by SceneLoader while a scene loads. Put it on an object that survives scene
// loads (Create does both); it registers itself as the loader's view.
#include <functional>
#include <string>

#include "platform/engine/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiComponent.h"

namespace tv::ui {

class LoadingScreen final : public UiComponent, public LoadingScreenView {
  public:
    // Text lookup by key (the localization's string table); none or "" falls back to "Loading".
    std::function<std::string(const std::string& key)> textLookup;

    // A survivor object "LoadingScreen" with the screen built and registered.
    static LoadingScreen& Create(std::function<std::string(const std::string&)> lookup = {});

    void Show(const std::string& sceneName) override;
    void SetProgress(float progress) override;
    void Hide() override;

    bool isShown() const;
    float progress() const { return progress_; }
    std::string shownText() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Build();
    Ref<GameObject> panel_;
    Ref<Image> bar_;
    Ref<Label> label_;
    float progress_ = 0.0f;
};

// A frame counter label (frames per second over the last half second); F3 shows and hides it.
class FpsCounter final : public UiComponent {
  public:
    bool visible = false;
    void Update() override;
    float fps() const { return fps_; }

  private:
    double windowSeconds_ = 0.0;
    int windowFrames_ = 0;
    float fps_ = 0.0f;
};

}  // namespace tv::ui
