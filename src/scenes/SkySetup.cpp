#include "scenes/SkySetup.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace tv::scenes {

void SetUpSky() {
    // Sun high in the south-west, low enough for long soft shadows; haze that lets the hills show.
    // A warm sun against a blue sky: the lit sides warm, the shaded sides cool (their light is the sky's).
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({42.0f, 35.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.intensity = 1.15f;
    light.color = {1.0f, 0.95f, 0.86f, 1};
    Environment& env = Renderer::Get().environment();
    env.skyTopColor = {0.20f, 0.42f, 0.80f, 1};
    env.skyHorizonColor = {0.72f, 0.83f, 0.95f, 1};
    env.fogDensity = 0.0014f;
    env.fogStartM = 60.0f;
    env.fogColor = {0.74f, 0.82f, 0.91f, 1};
    // The horizon and the haze warm up on the sun's side.
    env.sunHorizonColor = {0.98f, 0.86f, 0.70f, 0.7f};
    // Broken fair-weather cloud drifting slowly from the south-west (Low draws none).
    env.cloudCover = 0.45f;
    env.cloudColor = {1.0f, 0.99f, 0.97f, 1};
    env.cloudWindMps = {7.0f, 5.0f};
}

}  // namespace tv::scenes
