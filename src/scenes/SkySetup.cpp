#include "scenes/SkySetup.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace tv::scenes {

void SetUpSky() {
    // Sun high in the south-west, low enough for long soft shadows; haze that lets the hills show.
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({42.0f, 35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.15f;
    Environment& env = Renderer::Get().environment();
    env.fogDensity = 0.0014f;
    env.fogStartM = 60.0f;
    env.fogColor = {0.74f, 0.82f, 0.91f, 1};
    env.skyHorizonColor = {0.72f, 0.83f, 0.95f, 1};
}

}  // namespace tv::scenes
