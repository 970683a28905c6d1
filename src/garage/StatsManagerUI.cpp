/*
 * Glides three sliders to the player vehicle's scores; without a vehicle, or without CarStats on
 * it, the sliders stay where they are.
 */
#include "garage/StatsManagerUI.h"

#include "core/CarStats.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

void SlideTo(const Ref<ui::Slider>& ref, float value) {
    ui::Slider* slider = ref.get();
    if (!slider) return;
    // A newer glide replaces one still running, so quick car changes never fight over the slider.
    TweenEngine::Get().Kill(static_cast<const void*>(slider));
    // Both callbacks hold the Ref and test it at each call, so a slider that goes away mid-glide
    // is not touched.
    To(
        *slider, [ref] { return ref ? ref->value() : 0.0f; },
        [ref](float v) {
            if (ui::Slider* s = ref.get()) s->SetValue(v);
        },
        value, StatsManagerUI::kSlideSeconds);
}

}  // namespace

CarStats* ActiveCarStats() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    return car ? car->gameObject().GetComponent<CarStats>() : nullptr;
}

void StatsManagerUI::Start() {
    Invoke([this] { Init(); }, kInitDelaySeconds);
}

void StatsManagerUI::UpdateActiveCarStatsSlider() {
    CarStats* stats = ActiveCarStats();
    if (!stats) return;
    // Scores run from 0 to 100 and sliders from 0 to 1, so a score of 45 glides to 0.45.
    SlideTo(_speedSlider, stats->_Speed / 100.0f);
    SlideTo(_handlingSlider, stats->_Handling / 100.0f);
    SlideTo(_offroadSlider, stats->_Offroad / 100.0f);
}

}  // namespace tv
