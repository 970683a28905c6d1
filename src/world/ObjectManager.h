#pragma once
// Street furniture that tidies itself: every object tagged "MovingObject" is tracked; one that has been
// pushed is removed at the next check and a fresh one is put back once the player is far away.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class ObjectManager final : public Component {
  public:
    std::vector<Ref<GameObject>> objectList;
    std::vector<glm::vec3> orjPosition;
    std::vector<glm::quat> orjRotation;
    // Makes the replacement for a tracked object (scene data: the bench template).
    std::function<GameObject&()> Bench;
    // Optional: makes the replacement by the name the tracked object had, so a bin comes back as a bin
    // and not as a bench on the bin's pose. Unset: Bench for every slot.
    std::function<GameObject&(const std::string& name)> Remake;
    std::vector<std::string> orjName;  // same index as objectList
    Ref<GameObject> Player;
    float distancePlayer = 2500.0f;  // compared with the squared distance

    static constexpr int kCheckEveryFrames = 500;
    static constexpr double kFindPlayerDelaySeconds = 0.5;
    static constexpr double kRemoveDelaySeconds = 3.0;
    static constexpr float kMovedSquaredM = 1e-10f;  // a nudge of a hundredth of a millimetre counts

    void Start() override;
    void Update() override;
    void FindPlayer();
    // One pass over the tracked objects, as every kCheckEveryFrames-th frame runs it.
    void Check();

  private:
    void PutBack(std::size_t slot);
};

}  // namespace tv
