#pragma once
// The input service: the one place raw device input enters the game. The app forwards every SDL event to
// HandleEvent(); tests and bots feed the same state through the Inject* calls. Events queue up and take
// effect together in the input phase at the start of every frame, so all game code in a frame sees
// one consistent state: keys held / pressed / released this frame, touches (the mouse's left button is
// one), the scroll wheel, named axes, gamepad and tilt, and the merged driving controls.
//
// Driving: keyboard, gamepad, tilt and registered sources (on-screen buttons, bots) all write the one
// DriveControls struct; driveControls() is the merge a vehicle reads. An injected struct
// (SetInjected: automation console, bots) wins over every device while set. One-frame flags (gear
// up/down, camera, reset, pause) are true for exactly one frame.
//
// Main thread only, like the engine. Game code reaches it with InputService::Get().
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/input/DriveControls.h"
#include "platform/input/InputTypes.h"

namespace tv {

class InputService final : public EngineService {
  public:
    InputService();
    ~InputService() override;

    // The current engine's input service, created on first use.
    static InputService& Get();

    // ---- feeding
    void HandleEvent(const SDL_Event& event);
    // Drawable size in pixels (maps SDL's 0..1 finger coordinates) and, when it differs on high-DPI
    // screens, the window size in SDL's mouse coordinates.
    void SetScreenSize(glm::vec2 pixels, glm::vec2 windowPoints = {0.0f, 0.0f});
    glm::vec2 screenSize() const { return screenSize_; }
    // Opens game controllers already plugged in and the first accelerometer (needs SDL initialised
    // with SDL_INIT_GAMECONTROLLER / SDL_INIT_SENSOR; harmless otherwise).
    void OpenDevices();

    void InjectKey(SDL_Scancode key, bool down, bool repeat = false);
    void InjectText(std::string_view utf8);
    void InjectPointerDown(int id, glm::vec2 position);
    void InjectPointerMove(int id, glm::vec2 position);
    void InjectPointerUp(int id, glm::vec2 position);
    void InjectMouseMove(glm::vec2 position);  // hover; moves the mouse touch while the button is down
    void InjectScroll(float wheelSteps);       // + is away from the user
    void InjectGamepadAxis(SDL_GameControllerAxis axis, float value);  // -1..1 (triggers 0..1)
    void InjectGamepadButton(SDL_GameControllerButton button, bool down);
    void InjectAccelerometer(glm::vec3 metresPerSecond2);

    // Advances to the next frame's state. The engine calls it first in every frame; it runs once per
    // frame however often it is called, so a service that needs fresh input may call it first.
    void OnInputPhase() override;
    // While something covers the game (a full-screen advert), keys and gamepad buttons reach nobody: held
    // ones read as released and presses are dropped, so neither the back key nor the driving keys act under
    // it. Pointers still reach the UI on top.
    void SetKeysCaptured(bool captured) { keysCaptured_ = captured; }
    bool keysCaptured() const { return keysCaptured_; }
    void OnEndOfFrame() override;

    // ---- keys (SDL scancodes: position on the keyboard, whatever the layout)
    bool GetKey(SDL_Scancode key) const;
    bool GetKeyDown(SDL_Scancode key) const;          // pressed this frame
    bool GetKeyUp(SDL_Scancode key) const;            // released this frame
    bool GetKeyDownOrRepeat(SDL_Scancode key) const;  // for text editing
    const std::string& textThisFrame() const { return text_; }

    // ---- pointers and touches
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int id) const;
    const std::vector<PointerEvent>& pointerEventsThisFrame() const { return frameEvents_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    float scrollThisFrame() const { return scroll_; }
    // Change this frame of the distance between the first two touches, in pixels (+ spreading apart).
    float pinchDeltaPixels() const { return pinchDelta_; }

    // ---- axes
    // Engine axes: "Horizontal", "Vertical" (keys and left stick), "Mouse ScrollWheel", "Mouse X",
    // "Mouse Y" (pixels this frame); any other name is a virtual axis.
    float GetAxis(std::string_view name) const;
    // A held value (a joystick knob); stays until set again.
    void SetVirtualAxis(std::string_view name, float value);
    // Adds to the axis for this frame only (a drag's movement); cleared at the next input phase.
    void AddVirtualAxisDelta(std::string_view name, float delta);

    // ---- driving
    const DriveControls& driveControls() const;
    void SetInjected(const DriveControls& controls);
    void ClearInjected();
    bool isInjected() const { return injected_.has_value(); }
    // Sources such as on-screen buttons: each owns one struct that it rewrites while active.
    int AddDriveSource();
    void SetDriveSource(int id, const DriveControls& controls);
    void RemoveDriveSource(int id);
    // Keys of the app itself: F3 shows the frame counter, F11 switches fullscreen.
    bool fpsTogglePressed() const { return GetKeyDown(SDL_SCANCODE_F3); }
    bool fullscreenTogglePressed() const { return GetKeyDown(SDL_SCANCODE_F11); }
    const DriveControls& keyboardControls() const { return keyboard_; }
    const DriveControls& gamepadControls() const { return gamepad_; }

    KeyboardSteerSettings keyboardSteer;
    // The speed (km/h) of the car the keys steer; the player's vehicle input sets it every frame.
    void SetSteeredSpeed(float kmh) { steeredSpeedKmh_ = kmh; }
    bool tiltSteering = false;  // steer from the accelerometer when the device has one
    float tiltFullSteerDegrees = 30.0f;
    int tiltAxis = 1;  // device axis along the long edge, for landscape play
    bool tiltInvert = false;
    float gamepadDeadZone = 0.12f;
    bool hasAccelerometer() const { return accelerometer_ != nullptr || accelInjected_; }
    bool hasGamepad() const { return !controllers_.empty() || gamepadInjected_; }

  private:
    enum class QueuedKind : std::uint8_t { Key, Text, Pointer, MouseMove, Scroll, PadAxis, PadButton, Accel };
    struct QueuedEvent {
        QueuedKind kind;
        int code = 0;  // scancode, pointer id, axis or button
        bool down = false;
        bool repeat = false;
        PointerEventType pointer = PointerEventType::Down;
        glm::vec3 value{0.0f};
        std::string text;
    };
    struct SourceEntry {
        int id;
        DriveControls controls;
    };
    void Apply(const QueuedEvent& e);
    void ApplyPointer(PointerEventType type, int id, glm::vec2 position);
    void UpdateDriveControls(double dt);
    void ReleaseKeysAndButtons();
    int FingerIdFor(SDL_FingerID finger, bool create);
    void MarkDriveDirty() { driveDirty_ = true; }

    glm::vec2 screenSize_{1920.0f, 1080.0f};
    glm::vec2 mouseScale_{1.0f, 1.0f};
    std::uint64_t lastAdvancedFrame_ = ~std::uint64_t{0};
    std::vector<QueuedEvent> queue_;

    std::array<bool, SDL_NUM_SCANCODES> held_{};
    std::vector<SDL_Scancode> pressed_;
    std::vector<SDL_Scancode> released_;
    std::vector<SDL_Scancode> repeated_;
    std::string text_;

    std::vector<Touch> touches_;
    std::vector<int> pendingEnd_;  // touches that began and ended in one frame end in the next
    std::vector<PointerEvent> frameEvents_;
    std::map<SDL_FingerID, int> fingerIds_;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    bool mouseDown_ = false;
    float scroll_ = 0.0f;
    float lastPinchDistance_ = -1.0f;
    std::array<int, 2> lastPinchIds_{-100, -100};
    float pinchDelta_ = 0.0f;

    std::map<std::string, float, std::less<>> heldAxes_;
    std::map<std::string, float, std::less<>> frameAxes_;

    std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padHeld_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padPressed_{};
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool gamepadInjected_ = false;
    SDL_Sensor* accelerometer_ = nullptr;
    bool accelInjected_ = false;
    glm::vec3 accel_{0.0f, -9.81f, 0.0f};

    DriveControls keyboard_;
    DriveControls gamepad_;
    float tiltSteer_ = 0.0f;
    float steeredSpeedKmh_ = 0.0f;
    std::vector<SourceEntry> sources_;
    int nextSourceId_ = 1;
    std::optional<DriveControls> injected_;
    mutable DriveControls merged_;
    mutable bool driveDirty_ = true;
    bool keysCaptured_ = false;
};

// Merges the structs of several sources: pedals and handbrake take the strongest, steering the one
// furthest from centre, flags are on when any source has them.
DriveControls MergeDriveControls(const DriveControls& a, const DriveControls& b);

}  // namespace tv
