#pragma once
// Scene-wide look (sky, ambient, fog), the post-processing profile and the quality settings the
// game's settings screen applies. All plain data owned by the Renderer.
#include <glm/vec2.hpp>

#include "platform/render/Color.h"

namespace tv {

struct Environment {
    Color skyTopColor{0.16f, 0.38f, 0.80f, 1};
    Color skyHorizonColor{0.68f, 0.80f, 0.94f, 1};
    Color groundColor{0.36f, 0.34f, 0.31f, 1};  // below the horizon and the ambient from below
    float ambientIntensity = 0.55f;
    float reflectionIntensity = 1.0f;
    bool sunDisk = true;
    bool fogEnabled = true;
    Color fogColor{0.72f, 0.80f, 0.90f, 1};
    float fogDensity = 0.0035f;  // exponential squared, per metre
    float fogStartM = 20.0f;
    // The horizon on the sun's side takes this colour, and the fog with it (alpha: how much; 0 keeps
    // one horizon colour all round).
    Color sunHorizonColor{1.0f, 0.78f, 0.56f, 0.0f};
    // A layer of cloud drifting with the wind, drawn in the sky only. Cover 0 draws none and costs
    // nothing; 0.5 is broken cloud, 1 overcast.
    float cloudCover = 0.0f;
    Color cloudColor{1.0f, 1.0f, 1.0f, 1};
    glm::vec2 cloudWindMps{9.0f, 4.0f};  // over the ground, +X east, +Y north
    float cloudHeightM = 1200.0f;
    float cloudSizeM = 3000.0f;  // across one tile of the cloud pattern
};

struct Vignette {
    bool enabled = false;
    float intensity = 0.45f;  // 0..1, darkening at the corners
    float smoothness = 0.4f;  // 0..1, width of the falloff
    Color color{0, 0, 0, 1};
    glm::vec2 center{0.5f, 0.5f};
};

struct PostProcessProfile {
    Vignette vignette;
    float exposure = 1.0f;
};

struct QualitySettings {
    bool shadowsEnabled = true;
    int shadowMapSize = 2048;       // pixels, clamped to 256..4096
    float shadowDistanceM = 60.0f;  // shadows end this far from the camera
    int shadowTaps = 4;             // filtered shadow-map lookups per pixel: 4 (soft) or 1 (cheap)
    float resolutionScale = 1.0f;   // 3-D scene only; the UI is always drawn at full size
    float particleCountMultiplier = 1.0f;
    float drawDistanceM = 1000.0f;  // caps every camera's far plane; the fog thickens to hide the cut
    bool colourGrade = false;       // a touch more contrast and colour in the post pass
    bool vertexLighting = false;    // world surfaces lit per vertex: the cheapest pixels, a flatter look
    bool clouds = true;             // the sky's cloud layer, where the environment has cover
    bool detailTextures = true;     // materials' world-space detail textures (grain, seams, bricks)

    static QualitySettings Low();
    static QualitySettings Medium();
    static QualitySettings High();
    // Values clamped to what the renderer supports.
    QualitySettings Sanitized() const;
};

}  // namespace tv
