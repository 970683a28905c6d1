// Shared by the lit, sky and particle shaders: sky gradient, fog and the output curve. Colours in
// uniforms are already linear.
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // colour times intensity
uniform float uSunDisk;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogOn;
uniform float uExposure;
uniform vec4 uSunHorizon;  // the horizon's colour on the sun's side; alpha how much
uniform vec3 uSunFlat;     // towards the sun over the ground (unit, or zero when it stands overhead)

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

// Filmic curve (a fit of the ACES reference): keeps saturated paint from clipping flat.
vec3 toneMap(vec3 x) {
    x *= uExposure;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// toDisplay(toneMap(x)) within about one level of 255, for a division and a square root instead of
// three powers per pixel.
vec3 displayCurve(vec3 x) {
    x *= uExposure;
    vec3 r = (x * (2.50243 * x + 0.06778)) / (x * (2.44751 * x + 0.55054) + 0.13223);
    return sqrt(clamp(r, 0.0, 1.0));
}

float pow8(float x) {
    float x2 = x * x;
    float x4 = x2 * x2;
    return x4 * x4;
}

// How far a direction looks towards the sun's side of the horizon (0..1): the horizon, the haze and
// the fog warm up there.
float sunSide(vec3 dir) {
    float t = max(dot(dir.xz, uSunFlat.xz), 0.0);
    return t * t * uSunHorizon.a;
}

// The haze far geometry fades into: the fog colour, warmer towards the sun and brighter around it.
vec3 hazeColor(vec3 dir) {
    vec3 fog = mix(uFogColor, uSunHorizon.rgb, sunSide(dir) * 0.6);
    return fog + uSunColor * pow8(max(dot(dir, uSunDir), 0.0)) * 0.08;
}

// The gradient alone, without the sun: what glossy surfaces mirror.
vec3 skyGradient(vec3 dir) {
    float y = dir.y;
    vec3 horizon = mix(uSkyHorizon, uSunHorizon.rgb, sunSide(dir));
    vec3 above = mix(horizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.35));
    vec3 below = mix(horizon, uSkyGround, clamp(-y * 5.0, 0.0, 1.0));
    vec3 c = y >= 0.0 ? above : below;
    // Distance haze: the sky meets the fog colour at the horizon so far geometry blends in.
    float h = 1.0 - abs(y);
    float h2 = h * h;
    float haze = pow8(h) * h2 * h2 * h2 * uFogOn;  // (1 - |y|)^14
    return mix(c, mix(uFogColor, uSunHorizon.rgb, sunSide(dir) * 0.6), haze * 0.8);
}

// The sun's glow around its place in the sky.
vec3 sunGlow(vec3 dir) {
    float s = max(dot(dir, uSunDir), 0.0);
    float s8 = pow8(s);
    float s64 = pow8(s8);
    float s2 = s * s;
    return uSunColor * (s2 * s2 * s2 * 0.12 + s64 * 0.25);
}

vec3 sunDisc(vec3 dir) {
    return uSunColor * smoothstep(0.9994, 0.9997, dot(dir, uSunDir)) * 12.0 * uSunDisk;
}

vec3 skyColor(vec3 dir) {
    return skyGradient(dir) + sunGlow(dir) + sunDisc(dir);
}

// How much of the fog colour covers a point this far away (0..1). Callers decide whether fog is on
// (a variant or uFogOn), so a shader never pays for it when it is off.
float fogAmount(float dist) {
    float f = max(dist - uFogStart, 0.0) * uFogDensity;
    return 1.0 - exp(-f * f);
}

vec3 applyFog(vec3 c, vec3 worldPos, vec3 cameraPos) {
    vec3 d = worldPos - cameraPos;
    float dist = length(d);
    return mix(c, hazeColor(d / max(dist, 1e-4)), fogAmount(dist));
}
