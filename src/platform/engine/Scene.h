#pragma once
// Scenes: a build list of named scenes with indices. A scene is built by a function that creates its
// objects; heavy work can be split into steps that a loading screen shows as progress.
#include <functional>
#include <string>
#include <vector>

namespace tv {

class SceneBuild {
  public:
    SceneBuild(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Runs after the builder returns, one step per frame under a loading screen.
    void AddStep(std::function<void()> step) { steps_.push_back(std::move(step)); }

  private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    std::vector<std::function<void()>> steps_;
    std::size_t nextStep_ = 0;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

struct SceneDef {
    std::string name;
    SceneBuilder build;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;  // changes with every load, so two loads of one scene differ
    explicit operator bool() const { return buildIndex >= 0; }
};

}  // namespace tv
