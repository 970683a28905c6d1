#include "common.glsl"
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
#ifdef CLOUDS
// One tileable density texture (red), drifting with the wind: a single lookup a sky pixel, the sky being
// a third of the picture.
uniform sampler2D uCloudTex;
uniform vec4 uCloudShape;   // density where cloud starts, 1 / softness, layer height / tile size, opacity
uniform vec4 uCloudOffset;  // xy: the pattern's offset, in tiles (wrapped on the CPU)
uniform vec3 uCloudLit;     // the sunlit tops' colour, linear
uniform vec3 uCloudShade;   // the thick middles' colour

float cloudAlpha(vec3 dir, out float density) {
    // Where the view ray meets the layer, in layer heights; under the horizon there is no layer.
    float up = max(dir.y, 0.04);
    vec2 p = dir.xz / up * uCloudShape.z;
    float n = texture(uCloudTex, p + uCloudOffset.xy).r;
    density = clamp((n - uCloudShape.x) * uCloudShape.y, 0.0, 1.0);
    // Far clouds thin into the haze instead of piling up into a band at the horizon.
    return density * smoothstep(0.03, 0.22, dir.y) * uCloudShape.w;
}
#endif
void main() {
    vec3 dir = normalize(vDir);
    vec3 c = skyGradient(dir) + sunGlow(dir);
#ifdef CLOUDS
    float density;
    float a = cloudAlpha(dir, density);
    // Thin edges let the sunlight through, thick middles are grey; both glow towards the sun.
    vec3 cloud = mix(uCloudLit, uCloudShade, density * density) + sunGlow(dir) * 1.5;
    c = mix(c, cloud, a);
    c += sunDisc(dir) * (1.0 - a);
#else
    c += sunDisc(dir);
#endif
    fragColor = vec4(displayCurve(c), 1.0);
}
