#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace tv {

// Each level differs where a player sees it: Low (the weakest phones) has no shadows, a softer
// picture and a short, hazy view; Medium adds shadows near the car and sees the town; High sharpens
// and lengthens the shadows, sees the hills at the map's edge and grades the colours.
QualitySettings QualitySettings::Low() {
    QualitySettings q;
    q.shadowsEnabled = false;
    q.shadowMapSize = 512;
    q.shadowDistanceM = 30.0f;
    q.shadowTaps = 1;
    q.resolutionScale = 0.5f;
    q.particleCountMultiplier = 0.3f;
    q.drawDistanceM = 280.0f;
    q.vertexLighting = true;
    q.clouds = false;
    // The detail textures cost Low and Medium 5-14 % of their frame on two rasteriser threads, over
    // their budget; High keeps them.
    q.detailTextures = false;
    return q;
}

QualitySettings QualitySettings::Medium() {
    QualitySettings q;
    q.shadowMapSize = 1024;
    q.shadowDistanceM = 60.0f;
    q.shadowTaps = 1;
    q.resolutionScale = 0.65f;
    q.particleCountMultiplier = 0.65f;
    q.drawDistanceM = 650.0f;
    q.vertexLighting = true;
    q.detailTextures = false;
    return q;
}

QualitySettings QualitySettings::High() {
    QualitySettings q;
    q.shadowMapSize = 2048;
    q.shadowDistanceM = 100.0f;
    q.resolutionScale = 1.0f;
    q.particleCountMultiplier = 1.0f;
    q.drawDistanceM = 1500.0f;
    q.colourGrade = true;
    return q;
}

QualitySettings QualitySettings::Sanitized() const {
    QualitySettings q = *this;
    // Shadow maps are powers of two so that texel snapping stays exact.
    int size = std::clamp(q.shadowMapSize, 256, 4096);
    int pow2 = 256;
    while (pow2 * 2 <= size) pow2 *= 2;
    q.shadowMapSize = pow2;
    q.shadowTaps = q.shadowTaps <= 1 ? 1 : 4;
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    q.shadowDistanceM = std::clamp(finite(q.shadowDistanceM, 60.0f), 5.0f, 500.0f);
    q.resolutionScale = std::clamp(finite(q.resolutionScale, 1.0f), 0.25f, 2.0f);
    q.particleCountMultiplier = std::clamp(finite(q.particleCountMultiplier, 1.0f), 0.0f, 4.0f);
    q.drawDistanceM = std::clamp(finite(q.drawDistanceM, 1000.0f), 10.0f, 100000.0f);
    return q;
}

}  // namespace tv
