#pragma once
// Value types of the input service: touches as game code reads them, and the ordered pointer events
// the UI consumes (so that a press and a release inside one frame still make a click).
#include <glm/glm.hpp>

#include <cstdint>

namespace tv {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

// The mouse's left button counts as a touch with this id; fingers get small ids from 0 up.
inline constexpr int kMousePointerId = -1;

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin top left, y down
    glm::vec2 deltaPosition{0.0f};  // moved since the last frame
    glm::vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool isMouse = false;
};

enum class PointerEventType : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    int id = 0;
    glm::vec2 position{0.0f};  // screen pixels
};

// Keyboard-steering response: how fast the steer value follows a held key and returns when released.
struct KeyboardSteerSettings {
    float pressRatePerSecond = 4.0f;
    float releaseRatePerSecond = 6.0f;
    bool snapOnReverse = true;  // steering the other way starts from centre at once
};

}  // namespace tv
