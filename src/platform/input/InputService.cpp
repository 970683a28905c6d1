/*
 * Turns SDL events and injected input into a queue, then applies the queue in one pass per frame.
 * HandleEvent() translates an event and hands it on, mostly to the Inject* calls, which append to
 * queue_ and leave the visible state alone. OnInputPhase() drops the previous frame's one-frame
 * state, replays the queue in order through Apply() and ApplyPointer(), measures the pinch and
 * then updates the driving controls. Queries read the settled result until the next input phase.
 * Virtual axes bypass the queue and change at once.
 */
#include "platform/input/InputService.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

InputService::InputService() = default;

InputService::~InputService() {
    // The service owns these handles. The map holds one per connected controller, so one close
    // each balances the opens.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

InputService& InputService::Get() {
    return Engine::Current().GetService<InputService>();
}

void InputService::SetScreenSize(glm::vec2 pixels, glm::vec2 windowPoints) {
    screenSize_ = pixels;
    // Mouse events arrive in window points while touches use pixels. A 2560x1440 drawable in a
    // 1280x720 window gives a scale of 2, so a click at (100, 50) lands at (200, 100). Missing or
    // zero points fall back to 1, which also avoids a division by zero.
    if (windowPoints.x > 0.0f && windowPoints.y > 0.0f) {
        mouseScale_ = pixels / windowPoints;
    } else {
        mouseScale_ = {1.0f, 1.0f};
    }
}

void InputService::OpenDevices() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // Plugged-in controllers go through the same path as a hot plug, so opening and
            // duplicate checks live in one place. For an added event, which is a device index, not
            // an instance id.
            SDL_Event e{};
            e.type = SDL_CONTROLLERDEVICEADDED;
            e.cdevice.which = i;
            HandleEvent(e);
        }
    }
    // A second call keeps the accelerometer already open. If one sensor fails to open, the loop
    // tries the next.
    if (SDL_WasInit(SDL_INIT_SENSOR) && !accelerometer_) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) {
                Log::Info("Input: accelerometer '{}' opened.", SDL_SensorGetName(accelerometer_));
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- feeding

void InputService::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            InjectKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
            InjectMouseMove(glm::vec2(e.motion.x, e.motion.y) * mouseScale_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Only the left button acts as a pointer; the others are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            glm::vec2 p = glm::vec2(e.button.x, e.button.y) * mouseScale_;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                InjectPointerDown(kMousePointerId, p);
            } else {
                InjectPointerUp(kMousePointerId, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY;
            // SDL reports reversed values for a flipped wheel, so the sign is undone to keep +
            // meaning away from the user.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            InjectScroll(y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // synthesised from the mouse
            glm::vec2 p(e.tfinger.x * screenSize_.x, e.tfinger.y * screenSize_.y);
            // Only a finger going down may claim an id. Motion or release of an unknown finger
            // yields -1 and must stop here, because -1 is also kMousePointerId and would move the
            // mouse touch.
            int id = FingerIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                InjectPointerDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                InjectPointerMove(id, p);
            } else {
                InjectPointerUp(id, p);
                // The id is free for the next finger at once, although the release is still
                // queued. Queue order keeps that release ahead of any later press with the same
                // id.
                fingerIds_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Error("Input: could not open game controller {}: {}", e.cdevice.which, SDL_GetError());
                break;
            }
            // The device index can change as controllers come and go, so the map is keyed by the
            // instance id, which is also what the removed event carries.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // SDL counts opens of the same controller, so closing here drops only the extra
            // reference and the stored handle stays valid.
            if (controllers_.count(id)) {
                SDL_GameControllerClose(c);  // already open: the add event repeats OpenDevices()
                break;
            }
            controllers_[id] = c;
            Log::Info("Input: game controller '{}' connected.",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) break;
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            // All controllers share one set of axes and buttons, so the state is reset only when
            // the last one goes. The resets are queued like other input and show from the next
            // input phase.
            if (controllers_.empty()) {
                // Nothing left to release the sticks and buttons it held.
                for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                    InjectGamepadAxis(static_cast<SDL_GameControllerAxis>(a), 0.0f);
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    InjectGamepadButton(static_cast<SDL_GameControllerButton>(b), false);
                gamepadInjected_ = false;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL axes run from -32768 to 32767, so the lowest value divides to slightly below -1
            // and needs the clamp.
            float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            InjectGamepadAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), v);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            InjectGamepadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            // Readings from other sensors are skipped. This queues directly instead of calling
            // InjectAccelerometer(), so accelInjected_ keeps marking injected readings only.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                queue_.push_back({QueuedKind::Accel,
                                  0,
                                  false,
                                  false,
                                  PointerEventType::Down,
                                  glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]),
                                  {}});
            }
            break;
        default:
            break;
    }
}

int InputService::FingerIdFor(SDL_FingerID finger, bool create) {
    auto it = fingerIds_.find(finger);
    if (it != fingerIds_.end()) return it->second;
    if (!create) return -1;
    // Lowest free small id, as game code expects of finger ids.
    int id = 0;
    // Tries 0, 1, 2 and so on until no finger holds the id. With 0 and 2 in use, 0 is taken and 1
    // is free, so 1 is returned; the break skips the increment.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, used] : fingerIds_) taken = taken || used == id;
        if (!taken) break;
    }
    fingerIds_[finger] = id;
    return id;
}

void InputService::InjectKey(SDL_Scancode key, bool down, bool repeat) {
    // Apply() indexes held_ with this code unchecked, so anything out of range has to be stopped
    // here.
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return;
    queue_.push_back({QueuedKind::Key, static_cast<int>(key), down, repeat, PointerEventType::Down, {}, {}});
}
void InputService::InjectText(std::string_view utf8) {
    // The text is copied because it is applied later, when the caller's buffer may be gone.
    queue_.push_back({QueuedKind::Text, 0, false, false, PointerEventType::Down, {}, std::string(utf8)});
}
void InputService::InjectPointerDown(int id, glm::vec2 p) {
    queue_.push_back({QueuedKind::Pointer, id, true, false, PointerEventType::Down, glm::vec3(p, 0), {}});
}
void InputService::InjectPointerMove(int id, glm::vec2 p) {
    queue_.push_back({QueuedKind::Pointer, id, false, false, PointerEventType::Move, glm::vec3(p, 0), {}});
}
void InputService::InjectPointerUp(int id, glm::vec2 p) {
    queue_.push_back({QueuedKind::Pointer, id, false, false, PointerEventType::Up, glm::vec3(p, 0), {}});
}
void InputService::InjectMouseMove(glm::vec2 p) {
    queue_.push_back({QueuedKind::MouseMove, 0, false, false, PointerEventType::Move, glm::vec3(p, 0), {}});
}
void InputService::InjectScroll(float steps) {
    queue_.push_back(
        {QueuedKind::Scroll, 0, false, false, PointerEventType::Down, glm::vec3(steps, 0, 0), {}});
}
void InputService::InjectGamepadAxis(SDL_GameControllerAxis axis, float value) {
    // As with keys, this is the only range check before Apply() indexes the pad arrays; it also
    // rejects SDL's invalid axis, -1.
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    queue_.push_back(
        {QueuedKind::PadAxis, axis, false, false, PointerEventType::Down, glm::vec3(value, 0, 0), {}});
}
void InputService::InjectGamepadButton(SDL_GameControllerButton button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    queue_.push_back({QueuedKind::PadButton, button, down, false, PointerEventType::Down, {}, {}});
}
void InputService::InjectAccelerometer(glm::vec3 a) {
    // Set at once rather than through the queue, so hasAccelerometer() is true before the first
    // reading is applied.
    accelInjected_ = true;
    queue_.push_back({QueuedKind::Accel, 0, false, false, PointerEventType::Down, a, {}});
}

// ---------------------------------------------------------------- frame advance

void InputService::OnInputPhase() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine every call counts as a new frame of 1/60 s. lastAdvancedFrame_ starts at
    // the largest 64-bit value, so the first call wraps to frame 0, and an engine's frame 0 is not
    // mistaken for one already done.
    std::uint64_t frame = engine ? engine->time().frameCount : lastAdvancedFrame_ + 1;
    if (frame == lastAdvancedFrame_) return;
    lastAdvancedFrame_ = frame;
    double dt = engine ? engine->time().unscaledDeltaTime : 1.0 / 60.0;

    // Only one-frame state is dropped. Held keys, pad axes and buttons, held virtual axes and the
    // mouse position carry over.
    pressed_.clear();
    released_.clear();
    repeated_.clear();
    text_.clear();
    frameEvents_.clear();
    frameAxes_.clear();
    scroll_ = 0.0f;
    mouseDelta_ = {0.0f, 0.0f};
    padPressed_.fill(false);
    // Ended touches stayed listed for one whole frame so game code could see them; now they go.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.deltaPosition = {0.0f, 0.0f};
        // A tap inside one frame reads Began in that frame, Ended in the next, and is gone in the
        // one after. Other touches count as Stationary until a move arrives below.
        bool ends = std::find(pendingEnd_.begin(), pendingEnd_.end(), t.id) != pendingEnd_.end();
        t.phase = ends ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    // Must come before the events are applied, since they may add ids for the next frame.
    pendingEnd_.clear();

    std::vector<QueuedEvent> events;
    events.swap(queue_);
    for (const QueuedEvent& e : events) Apply(e);
    // Runs after the events so that presses arriving in this same frame are dropped too.
    if (keysCaptured_) ReleaseKeysAndButtons();

    // Pinch: the first two touches still down, compared with the last frame while they stay the pair.
    pinchDelta_ = 0.0f;
    const Touch* a = nullptr;
    const Touch* b = nullptr;
    for (const Touch& t : touches_) {
        // A touch that ended this frame is still listed but no longer counts as a finger on the
        // screen.
        if (t.phase == TouchPhase::Ended) continue;
        if (!a) {
            a = &t;
        } else if (!b) {
            b = &t;
        }
    }
    if (a && b) {
        float d = glm::distance(a->position, b->position);
        // If one finger is replaced by another, the distance jumps without any pinch, so a changed
        // pair only sets a new baseline. For an unchanged pair, going from 200 to 230 pixels gives
        // +30.
        bool samePair = lastPinchIds_[0] == a->id && lastPinchIds_[1] == b->id;
        if (samePair && lastPinchDistance_ >= 0.0f) pinchDelta_ = d - lastPinchDistance_;
        lastPinchDistance_ = d;
        lastPinchIds_ = {a->id, b->id};
    } else {
        // Negative values mean no pair. The ids use -100 because -1 belongs to the mouse.
        lastPinchDistance_ = -1.0f;
        lastPinchIds_ = {-100, -100};
    }

    UpdateDriveControls(dt);
}

void InputService::Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedKind::Key: {
            auto key = static_cast<SDL_Scancode>(e.code);
            if (e.down) {
                // Every down lands here, system repeats included, which is what text editing
                // wants. pressed_ takes only the change from up to down. A key tapped within one
                // frame is in both pressed_ and released_ while GetKey() is already false.
                repeated_.push_back(key);
                if (!held_[key] && !e.repeat) {
                    held_[key] = true;
                    pressed_.push_back(key);
                }
            } else if (held_[key]) {
                held_[key] = false;
                released_.push_back(key);
            }
            break;
        }
        case QueuedKind::Text:
            text_ += e.text;
            break;
        case QueuedKind::Pointer:
            ApplyPointer(e.pointer, e.code, glm::vec2(e.value));
            break;
        case QueuedKind::MouseMove: {
            glm::vec2 p(e.value);
            // Adds up over several moves in a frame, each measured from the position before it.
            mouseDelta_ += p - mousePosition_;
            mousePosition_ = p;
            if (mouseDown_) ApplyPointer(PointerEventType::Move, kMousePointerId, p);
            break;
        }
        case QueuedKind::Scroll:
            scroll_ += e.value.x;
            break;
        case QueuedKind::PadAxis:
            gamepadInjected_ = true;
            padAxes_[e.code] = e.value.x;
            break;
        case QueuedKind::PadButton:
            gamepadInjected_ = true;
            // Only a change from up to down counts as a press, and the flag survives a release
            // later in the same frame.
            if (e.down && !padHeld_[e.code]) padPressed_[e.code] = true;
            padHeld_[e.code] = e.down;
            break;
        case QueuedKind::Accel:
            accel_ = e.value;
            break;
    }
}

void InputService::ApplyPointer(PointerEventType type, int id, glm::vec2 p) {
    bool isMouse = id == kMousePointerId;
    if (isMouse) {
        mousePosition_ = p;
        if (type == PointerEventType::Down) mouseDown_ = true;
        if (type == PointerEventType::Up) mouseDown_ = false;
    }
    // Ended touches are passed over, so an id may come down again in the frame its old touch ended
    // and gets a new entry.
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.id == id && t.phase != TouchPhase::Ended; });
    switch (type) {
        case PointerEventType::Down:
            if (it != touches_.end()) return;  // a second down without an up: keep the first
            touches_.push_back({id, p, {0.0f, 0.0f}, p, TouchPhase::Began, isMouse});
            break;
        case PointerEventType::Move:
            if (it == touches_.end()) return;
            if (p == it->position) return;
            // Moves within a frame add up: from x 10 to 14 to 20 gives a delta of 10.
            it->deltaPosition += p - it->position;
            it->position = p;
            // Began outranks Moved, otherwise a touch that starts and moves in one frame would
            // never be seen to begin.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            break;
        case PointerEventType::Up:
            if (it == touches_.end()) return;
            it->deltaPosition += p - it->position;
            it->position = p;
            if (it->phase == TouchPhase::Began) {
                // Game code still sees it begin this frame; it ends in the next.
                pendingEnd_.push_back(id);
            } else {
                it->phase = TouchPhase::Ended;
            }
            break;
    }
    // Reached only by events that changed a touch; ignored ones returned above. A release is
    // listed here in its own frame even when the touch's Ended phase is put off.
    frameEvents_.push_back({type, id, p});
}

void InputService::OnEndOfFrame() {
    // One-frame flags written by sources and the injected struct last for the frame they were seen in.
    auto clearFlags = [](DriveControls& c) {
        // Only the one-frame flags drop; the other values in each struct stay until rewritten.
        c.gearUp = c.gearDown = c.changeCamera = c.resetCar = c.pause = false;
    };
    for (SourceEntry& s : sources_) clearFlags(s.controls);
    if (injected_) clearFlags(*injected_);
    MarkDriveDirty();
}

// ---------------------------------------------------------------- queries

void InputService::ReleaseKeysAndButtons() {
    // released_ gets no entries here, so a forced release is not reported by GetKeyUp(). A key
    // still down when capture ends sends only repeats, which cannot press it again, so GetKey()
    // stays false until a fresh press.
    pressed_.clear();
    repeated_.clear();
    text_.clear();
    held_.fill(false);
    padPressed_.fill(false);
    padHeld_.fill(false);
    padAxes_.fill(0.0f);
}

bool InputService::GetKey(SDL_Scancode key) const {
    // The bounds check protects the array, so an unknown or invalid scancode simply reads as not
    // held.
    return key > 0 && key < SDL_NUM_SCANCODES && held_[key];
}
bool InputService::GetKeyDown(SDL_Scancode key) const {
    return std::find(pressed_.begin(), pressed_.end(), key) != pressed_.end();
}
bool InputService::GetKeyUp(SDL_Scancode key) const {
    return std::find(released_.begin(), released_.end(), key) != released_.end();
}
bool InputService::GetKeyDownOrRepeat(SDL_Scancode key) const {
    return std::find(repeated_.begin(), repeated_.end(), key) != repeated_.end();
}

const Touch* InputService::FindTouch(int id) const {
    for (const Touch& t : touches_) {
        // Ended touches match too. The pointer leads into touches_, so don't keep it past the next
        // input phase, which may erase or move entries.
        if (t.id == id) return &t;
    }
    return nullptr;
}

float InputService::GetAxis(std::string_view name) const {
    auto key = [&](SDL_Scancode a, SDL_Scancode b) { return (GetKey(a) || GetKey(b)) ? 1.0f : 0.0f; };
    // The dead zone cuts without rescaling: at 0.12, a stick at 0.11 reads 0 and one at 0.13 reads
    // 0.13.
    auto stick = [&](float v) { return std::fabs(v) < gamepadDeadZone ? 0.0f : v; };
    if (name == "Horizontal") {
        float k = key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
        // Opposite keys cancel out. A key and the stick add up, so 1 + 0.6 is clamped to 1.
        return std::clamp(k + stick(padAxes_[SDL_CONTROLLER_AXIS_LEFTX]), -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        float k = key(SDL_SCANCODE_UP, SDL_SCANCODE_W) - key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
        // Subtracted because SDL's stick Y grows downwards while this axis is positive upwards.
        return std::clamp(k - stick(padAxes_[SDL_CONTROLLER_AXIS_LEFTY]), -1.0f, 1.0f);
    }
    if (name == "Mouse ScrollWheel") return scroll_;
    if (name == "Mouse X") return mouseDelta_.x;
    if (name == "Mouse Y") return -mouseDelta_.y;  // up is positive, as for every other axis
    // Held and one-frame parts are summed without a clamp: 0.5 held plus a 0.2 delta reads 0.7,
    // and an unknown name reads 0. The engine names return earlier, so virtual values set under
    // them are not read.
    float v = 0.0f;
    if (auto it = heldAxes_.find(name); it != heldAxes_.end()) v += it->second;
    if (auto it = frameAxes_.find(name); it != frameAxes_.end()) v += it->second;
    return v;
}

void InputService::SetVirtualAxis(std::string_view name, float value) {
    // The map's std::less<> lets it search by string_view, so a string is built only when a name
    // is first used.
    auto it = heldAxes_.find(name);
    if (it == heldAxes_.end()) {
        heldAxes_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

void InputService::AddVirtualAxisDelta(std::string_view name, float delta) {
    auto it = frameAxes_.find(name);
    if (it == frameAxes_.end()) {
        frameAxes_.emplace(std::string(name), delta);
    } else {
        // Several calls in a frame add up, unlike SetVirtualAxis(), where the last value wins.
        it->second += delta;
    }
}

}  // namespace tv
