#pragma once
// A fresh engine with a screen of a chosen size, and pointer helpers that go through InputService the
// way real clicks do.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/ui/Ui.h"
#include "support/TestEngine.h"

namespace tv::ui::test {

class UiFixture : public tv::test::EngineFixture {
  protected:
    UiFixture() { SetScreen({1920, 1080}); }

    void SetScreen(glm::vec2 pixels) {
        UiSystem::Get().SetScreenSize(pixels);
        InputService::Get().SetScreenSize(pixels);
    }
    UiSystem& ui() { return UiSystem::Get(); }
    InputService& input() { return InputService::Get(); }

    Canvas& NewCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        return CreateCanvas(name, sortOrder);
    }

    // Press and release at a screen point inside one frame.
    void Tap(glm::vec2 p, int pointer = 0) {
        input().InjectPointerDown(pointer, p);
        input().InjectPointerUp(pointer, p);
        Frames(1);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5, int pointer = 0) {
        input().InjectPointerDown(pointer, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input().InjectPointerMove(pointer, from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        input().InjectPointerUp(pointer, to);
        Frames(1);
    }
    glm::vec2 CentreOf(Component& c) {
        ui().Layout();
        return RectOf(c).screenCenter();
    }
};

}  // namespace tv::ui::test
