#pragma once
// An engine with a 1920×1080 screen, a canvas, pointer helpers that go through InputService like real
// touches, and a car on a flat ground box for the tests that need one driving.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicleview/VehicleView.h"
#include "support/TestEngine.h"

namespace tv::test {

class ViewFixture : public EngineFixture {
  protected:
    ViewFixture() {
        ui::UiSystem::Get().SetScreenSize({1920, 1080});
        InputService::Get().SetScreenSize({1920, 1080});
    }
    InputService& input() { return InputService::Get(); }
    VehicleSettings& settings() { return VehicleSettings::Get(); }

    ui::Canvas& Canvas() {
        if (!canvas_) canvas_ = &ui::CreateCanvas("Canvas");
        return *canvas_;
    }
    glm::vec2 CentreOf(Component& c) {
        ui::UiSystem::Get().Layout();
        return ui::RectOf(c).screenCenter();
    }
    void Press(glm::vec2 p, int pointer = 0) {
        input().InjectPointerDown(pointer, p);
        Frames(1);
    }
    void Move(glm::vec2 p, int pointer = 0) {
        input().InjectPointerMove(pointer, p);
        Frames(1);
    }
    void Release(glm::vec2 p, int pointer = 0) {
        input().InjectPointerUp(pointer, p);
        Frames(1);
    }

    GameObject& Ground() {
        GameObject& g = GameObject::Create("ground");
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().size = {2000, 1, 4000};
        return g;
    }
    VehicleController& Car(glm::vec3 pos = {0, 0, 0}, bool player = true) {
        GameObject& root = GameObject::Create("car");
        root.transform().SetPosition(pos);
        VehicleController& c = BuildVehicle(DefaultVehicleDef(), root);
        if (player) VehicleRegistry::Get().SetActivePlayerVehicle(&c);
        return c;
    }
    // Puts the car straight at a speed on the ground, wheels rolling, in a gear that suits it.
    static void Launch(VehicleController& c, float kmh) {
        c.rigid()->SetVelocity(c.transform().forward() * (kmh / 3.6f));
        for (VehicleWheel* w : c.wheels()) w->angularVelocity = kmh / 3.6f / w->radius;
        c.currentGear = kmh > 50.0f ? 2 : 1;
    }
    void Steps(int n) { Frames(n, Time::kFixedDeltaTime); }

  private:
    ui::Canvas* canvas_ = nullptr;
};

}  // namespace tv::test
