/*
 * Moves a scene change through a small state machine. A request only checks the name, records the
 * target and shows the view; the end-of-frame callback then advances one state or one build step
 * per call, so the old scene is not torn down in the middle of a frame. A second request is
 * refused until the state is Idle again.
 */
#include "platform/engine/SceneLoader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

bool SceneLoader::Load(const std::string& sceneName) {
    return Engine::Current().GetService<SceneLoader>().LoadScene(sceneName);
}

bool SceneLoader::LoadScene(const std::string& sceneName) {
    Engine& engine = Engine::Current();
    if (engine.BuildIndexOf(sceneName) < 0) {
        Log::Error("SceneLoader: scene '{}' is not in the build list.", sceneName);
        return false;
    }
    if (isLoading()) {
        Log::Error("SceneLoader: '{}' is already loading; '{}' ignored.", target_, sceneName);
        return false;
    }
    target_ = sceneName;
    state_ = State::Showing;
    progress_ = 0.0f;
    if (view_) {
        view_->Show(sceneName);
        view_->SetProgress(0.0f);
    }
    return true;
}

// Runs at the end of a frame, after every object's callbacks, like an engine's own scene switch.
void SceneLoader::OnEndOfFrame() {
    Engine& engine = Engine::Current();
    switch (state_) {
        case State::Idle:
            return;
        case State::Showing:
            // When the engine cannot begin, the loader goes back to Idle without calling
            // onLoaded_.
            if (!engine.BeginSceneLoad(target_)) {
                state_ = State::Idle;
                progress_ = 1.0f;
                if (view_) view_->Hide();
                return;
            }
            state_ = State::Building;
            progress_ = 0.1f + 0.8f * engine.sceneBuildProgress();
            break;
        case State::Building:
            if (!engine.RunNextSceneStep()) {
                engine.FinishSceneLoad();
                progress_ = 1.0f;
                if (warmUpFrames_ > 0) {
                    state_ = State::WarmingUp;
                    warmUpLeft_ = warmUpFrames_;
                    break;
                }
                Finish();
                return;
            }
            // The build fills the bar from 0.1 to 0.9: half built shows 0.5.
            progress_ = 0.1f + 0.8f * engine.sceneBuildProgress();
            break;
        case State::WarmingUp:
            // With two warm-up frames, the first call here leaves 1 and the second finishes.
            if (--warmUpLeft_ > 0) break;
            Finish();
            return;
    }
    if (view_) view_->SetProgress(progress_);
}

void SceneLoader::Finish() {
    // Idle is set before the callback, so isLoading() is already false inside it.
    state_ = State::Idle;
    progress_ = 1.0f;
    if (view_) {
        view_->SetProgress(1.0f);
        view_->Hide();
    }
    if (onLoaded_) onLoaded_(target_);
}

}  // namespace tv
