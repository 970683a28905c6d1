/*
 * Works in two stages: Start only schedules Init, and Update does nothing until Init has looked up
 * the references and raised initialised_. Init hands over the values that are copied once (highest
 * rpm, top speed) and quiets the car's own sources; Update then copies the changing values from
 * the controller to the sound. Both ends are tested before each use, so either may be missing.
 */
#include "world/EngineSoundRpmFeed.h"

#include "platform/engine/Transform.h"
#include "platform/vehicleview/VehicleAudioSettings.h"

namespace tv {
namespace {

// A missing child or source gives an empty Ref, so a car without these objects needs no special
// case.
Ref<AudioSource> Silence(GameObject& car, const char* path, const AudioClipPtr& noneClip) {
    Transform* t = car.transform().Find(path);
    AudioSource* s = t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
    if (s) {
        s->Stop();
        s->clip = noneClip;
    }
    return Ref<AudioSource>(s);
}

}  // namespace

void EngineSoundRpmFeed::Start() {
    Invoke([this] { Init(); }, kInitDelaySeconds);
}

void EngineSoundRpmFeed::Init() {
    GameObject& root = transform().root().gameObject();
    car = Ref<GameObject>(root);
    controller = Ref<VehicleController>(root.GetComponent<VehicleController>());
    engineSound = Ref<MobileEngineSound>(GetComponent<MobileEngineSound>());
    VehicleController* c = controller.get();
    MobileEngineSound* sound = engineSound.get();
    if (c && sound) sound->maxRPMLimit = c->maxEngineRPM;
    // The package's own engine sound goes quiet: one source, playing nothing.
    if (auto* audio = root.GetComponent<VehicleAudioSettings>()) {
        audio->audioType = EngineAudioType::OneSource;
        audio->engineClipHigh = audio->engineClipIdle = audio->engineClipHighOff = noneClip;
    }
    engineHighSource = Silence(root, kHighSourcePath, noneClip);
    engineHighOffSource = Silence(root, kHighOffSourcePath, noneClip);
    engineIdleSource = Silence(root, kIdleSourcePath, noneClip);
    reverseSource = Silence(root, kReverseSourcePath, noneClip);
    if (c && sound) sound->carMaxSpeed = c->maxspeed;
    initialised_ = true;
}

void EngineSoundRpmFeed::Update() {
    if (!initialised_) return;
    VehicleController* c = controller.get();
    if (!c) {
        // A lost controller is looked up again on the remembered car; this frame still returns, so
        // copying resumes on the next one at the earliest.
        if (GameObject* root = car.get())
            controller = Ref<VehicleController>(root->GetComponent<VehicleController>());
        return;
    }
    MobileEngineSound* sound = engineSound.get();
    if (!sound) return;
    sound->engineCurrentRPM = c->engineRPM;
    sound->carCurrentSpeed = c->speed;
    sound->isShifting = c->changingGear;
    if (sound->enableReverseGear) sound->isReversing = c->direction == -1;
    // From 0.1 up the pedal counts as pressed except during a gear change, so 0.5 while shifting
    // gives false. Strictly between -0.1 and 0.1 it is released; at -0.1 or below the previous
    // state stands.
    if (c->throttleInput >= 0.1f) {
        sound->gasPedalPressing = !c->changingGear;
    } else if (c->throttleInput > -0.1f) {
        sound->gasPedalPressing = false;
    }
}

}  // namespace tv
