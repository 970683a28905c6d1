// Kinds by define: (none) lit, CAR_PAINT, GLASS, UNLIT. See docs/rendering.md for the properties.
// Features by define, chosen per draw so that no pixel pays for what it does not show (a software
// rasteriser and a phone's GPU both run every side of a branch): SHADOW_TAPS 1 or 4 (absent: no sun
// shadow), FOG, POINT_LIGHTS, SKY_REFLECTION (lit only; paint and glass always mirror the sky),
// DECAL1 and DECAL2 (car paint), MAIN_TEX (the material has a texture; without one nothing is sampled),
// VERTEX_LIT (lit only: the vertices are lit and the pixels only blend, for the weakest devices),
// HOLOGRAM (car paint: the finish's hue turns, its texture scrolls, its colour runs on at grazing angles),
// DETAIL (lit: a tiling detail texture laid over the world by position, see detailFactor).
#include "common.glsl"
#include "surface.glsl"

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
#if defined(DECAL1) || defined(DECAL2)
in float vSide;
#endif
#ifdef VERTEX_LIT
in vec4 vLit;  // the diffuse light but the sun's, linear; alpha
in vec3 vSun;     // the sun's light, for the pixel to shadow
in vec3 vMirror;  // the sky's mirror before its Fresnel weight
in vec3 vF0;      // reflectance head on
in vec3 vShadowCoord;
in float vSunLit;  // > 0 where the face is turned to the sun
#endif

layout(location = 0) out vec4 fragColor;

uniform sampler2D uMainTex;
uniform vec4 uMainST;  // scale xy, offset zw

uniform sampler2D uDecal1;
uniform vec4 uDecal1Color;
uniform vec4 uDecal1ST;
uniform vec2 uDecal1On;  // on, clamp outside 0..1
uniform sampler2D uDecal2;
uniform vec4 uDecal2Color;
uniform vec4 uDecal2ST;
uniform vec2 uDecal2On;

#ifdef HOLOGRAM
uniform vec2 uHueTurn;     // cos, sin of the hue's turn now
uniform vec2 uHoloScroll;  // how far the texture has scrolled, in widths
uniform float uHoloFresnel;

// The colour turned around the grey axis (its hue turns, its lightness stays); towards the grazing
// rim it runs on a third of the way round the wheel, which is a swap of the channels.
vec3 hologram(vec3 c, float ndv) {
    const vec3 k = vec3(0.57735027);
    vec3 turned = c * uHueTurn.x + cross(k, c) * uHueTurn.y + k * dot(k, c) * (1.0 - uHueTurn.x);
    float edge = 1.0 - ndv;
    turned = mix(turned, turned.brg, clamp(uHoloFresnel * edge * edge * 1.5, 0.0, 1.0));
    return max(turned, vec3(0.0));
}
#endif

#ifdef DETAIL
uniform sampler2D uDetailTex;
uniform vec4 uDetailParams;  // 1 / tile size (m), strength, distance where it starts to fade (m), 1 / fade length
in vec4 vDetailW;            // how much of each of the texture's four channels

// The surface's detail as a factor around 1, read by world position so that no mesh needs its own
// coordinates: the ground over X-Z, a wall over the plane it faces. Fades out with distance, where it
// would only shimmer and show its tiling.
float detailFactor(vec3 n, float dist) {
    vec3 a = abs(n);
    vec2 p = a.y > 0.7 ? vWorldPos.xz : (a.x > a.z ? vWorldPos.zy : vWorldPos.xy);
    float d = dot(texture(uDetailTex, p * uDetailParams.x), vDetailW);
    float fade = clamp(1.0 - (dist - uDetailParams.z) * uDetailParams.w, 0.0, 1.0);
    return 1.0 + (d * 2.0 - 1.0) * uDetailParams.y * fade;
}
#endif

uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform vec4 uShadowParams;  // unused, strength, texel size, fade start (0..1 of the distance)

// The shadow map's coordinate for a point, pushed off its surface along the normal so that flat
// ground does not shadow itself.
vec3 shadowCoord(vec3 worldPos, vec3 n) {
    float ndl = clamp(dot(n, uSunDir), 0.0, 1.0);
    vec4 ls = uLightViewProj * vec4(worldPos + n * (0.02 + 0.06 * (1.0 - ndl)), 1.0);
    return ls.xyz / ls.w * 0.5 + 0.5;
}

float sunShadowAt(vec3 c) {
#ifndef SHADOW_TAPS
    return 1.0;
#else
    if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOW_TAPS > 1
    // Four hardware-filtered taps: a smooth 3x3-texel tent for the cost of four lookups.
    float t = uShadowParams.z * 0.75;
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-t, -t), c.z - 0.0008));
    sum += texture(uShadowMap, vec3(c.xy + vec2(t, -t), c.z - 0.0008));
    sum += texture(uShadowMap, vec3(c.xy + vec2(-t, t), c.z - 0.0008));
    sum += texture(uShadowMap, vec3(c.xy + vec2(t, t), c.z - 0.0008));
    float lit = sum * 0.25;
#else
    // One filtered tap still blends 2x2 texels: harder edges, a quarter of the lookups.
    float lit = texture(uShadowMap, vec3(c.xy, c.z - 0.0008));
#endif
    // Fade out towards the edge of the shadowed area instead of ending in a line.
    vec2 edge = abs(c.xy - 0.5) * 2.0;
    float fade = smoothstep(uShadowParams.w, 1.0, max(edge.x, edge.y));
    return mix(mix(1.0, lit, uShadowParams.y), 1.0, fade);
#endif
}

float sunShadow(vec3 n) {
    return sunShadowAt(shadowCoord(vWorldPos, n));
}

#if defined(DECAL1) || defined(DECAL2)
vec4 decal(sampler2D tex, vec4 tint, vec4 st, vec2 on) {
    vec2 uv = vUv * st.xy + st.zw;
    // Mirrored in place on the right-hand side (+x): the same spot along the car, read the right way round.
    if (vSide > 0.0) uv.x = 1.0 - uv.x;
    vec4 d = texture(tex, uv);
    if (on.y > 0.5 && (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0)) d.a = 0.0;
    return vec4(d.rgb * tint.rgb, d.a * tint.a);
}
#endif

void main() {
#ifdef VERTEX_LIT
    // The view ray and distance are the pixel's own: a long face's far corners are seen at a grazing
    // angle and deep in fog, which would otherwise spread over all of it.
    vec3 toPixel = vWorldPos - uCameraPos;
    float dist = length(toPixel);
    vec3 view = toPixel / max(dist, 1e-4);
#ifdef FOG
    float fog = fogAmount(dist);
    vec3 fogColor = hazeColor(view);
#endif
    // The pixel adds the sun under its shadow, scales the diffuse light by the texture and weighs the
    // mirror by its own Fresnel term; fog and the curve follow.
    vec3 c = vLit.rgb;
    float alpha = vLit.a;
#ifdef SHADOW_TAPS
    c += vSun * (vSunLit > 0.0 ? sunShadowAt(vShadowCoord) : 1.0);
#else
    c += vSun;
#endif
#ifdef MAIN_TEX
    vec4 t = texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    c *= t.rgb;
    alpha *= t.a;
#endif
#ifdef DETAIL
    c *= detailFactor(vNormal, dist);
#endif
    // Faces are flat or gently curved: the interpolated normal is near enough to unit length.
    float fresnel = fresnelOf(clamp(abs(dot(vNormal, view)), 0.0, 1.0));
    c += vMirror * (vF0 + (1.0 - vF0) * fresnel * clamp(uGlossiness, 0.0, 1.0));
#ifdef FOG
    c = mix(c, fogColor, fog);
#endif
    fragColor = vec4(displayCurve(c), alpha);
#else
#ifdef MAIN_TEX
#ifdef HOLOGRAM
    vec4 tex = texture(uMainTex, vUv * uMainST.xy + uMainST.zw - uHoloScroll);
#else
    vec4 tex = texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
#endif
    vec4 base = uColor * tex * vColor;
#else
    vec4 base = uColor * vColor;
#endif

#ifdef UNLIT
    vec3 c = base.rgb + uEmission;
#ifdef FOG
    c = applyFog(c, vWorldPos, uCameraPos);
#endif
    fragColor = vec4(toDisplay(c), base.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    vec3 r = reflect(-v, n);
    float ndl = max(dot(n, uSunDir), 0.0);
    // Faces turned away from the sun are dark anyway: skip the shadow lookups.
    float shadow = ndl > 0.0 ? sunShadow(n) : 1.0;
    vec3 h = normalize(uSunDir + v);
    float ndh = max(dot(n, h), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 sun = uSunColor * ndl * shadow;
    float fresnel = fresnelOf(ndv);

#if defined(CAR_PAINT)
#ifdef HOLOGRAM
    // Under the stickers: they keep their own colours.
    base.rgb = hologram(base.rgb, ndv);
#endif
#ifdef DECAL1
    vec4 d1 = decal(uDecal1, uDecal1Color, uDecal1ST, uDecal1On);
    base.rgb = mix(base.rgb, d1.rgb, d1.a);
#endif
#ifdef DECAL2
    vec4 d2 = decal(uDecal2, uDecal2Color, uDecal2ST, uDecal2On);
    base.rgb = mix(base.rgb, d2.rgb, d2.a);
#endif
    vec3 env = skyReflection(r);
    float metal = clamp(uMetallic, 0.0, 1.0);
    float coat = clamp(uHighlight, 0.0, 1.0);
    vec3 diffuse = base.rgb * (1.0 - metal * 0.45) * (sun + ambient);
    // Metallic flake: the sky tinted by the paint, broad around the reflection.
    vec3 flake = base.rgb * mix(ambient * 1.6, env, 0.6) * metal * 0.55;
    float ndh8 = pow8(ndh);
    float flakeSpec = ndh8 * ndh8 * ndh8 * metal * 0.6;  // ndh^24
    // Clear coat: a colourless mirror on top, strongest at grazing angles.
    float coatF = 0.04 + 0.96 * fresnel;
    vec3 coatRefl = env * coatF * (0.2 + 0.45 * coat) * (0.6 + 0.4 * uGlossiness);
    float gloss = 80.0 + 1400.0 * coat * uGlossiness;
    float coatSpec = pow(ndh, gloss) * (gloss + 8.0) / 25.0 * (0.25 + coat);
    vec3 c = diffuse + flake + coatRefl + uSunColor * shadow * ndl * (coatSpec + flakeSpec * base.rgb);
    c += pointLights(vWorldPos, n, base.rgb);
    c += uEmission;
#ifdef FOG
    c = applyFog(c, vWorldPos, uCameraPos);
#endif
    fragColor = vec4(displayCurve(c), 1.0);
#elif defined(GLASS)
    vec3 env = skyReflection(r);
    float tint = clamp(uMetallic, 0.0, 1.0);
    float alpha = clamp(base.a + tint * 0.55, 0.05, 0.97);
    // From the driver's seat the world outside stays bright: the eye is used to the cabin's shade.
    if (!gl_FrontFacing) alpha *= 0.3;
    vec3 body = base.rgb * (sun * 0.4 + ambient) * (1.0 - tint * 0.7);
    // Even at a grazing angle the pane keeps some of its tint: a raked rear window seen from the chase
    // camera mirrors the bright horizon haze and would otherwise read as a white sheet.
    float f = 0.05 + 0.55 * fresnel;
    vec3 refl = env * f * (0.4 + 0.6 * clamp(uSpecular, 0.0, 1.0));
    // The sun mirrored in the pane: a disc about the sun's size. A highlight lobe of a few degrees
    // covers a whole flat window at once and turns it white.
    float specular = clamp(uSpecular, 0.0, 1.0);
    float glint = smoothstep(0.99955, 0.99985, dot(r, uSunDir)) * 4.0 * (0.3 + specular) * shadow;
    vec3 top = refl + uSunColor * glint;
    // Seen from inside a car (the far windows through the near one) a pane mirrors the dark cabin,
    // not the sky; adding the sky there again stacks into a milky sheet.
    if (!gl_FrontFacing) top *= 0.08;
#ifdef FOG
    body = applyFog(body, vWorldPos, uCameraPos);
    // The fog covers the reflection as it covers the body: it only fades, it adds no fog colour twice.
    top *= 1.0 - fogAmount(length(vWorldPos - uCameraPos));
#endif
    // Premultiplied: the body is see-through, the reflection adds on top of what shows through.
    // The blend adds the reflection in display space, where a little light over a dark cabin counts
    // for a lot: add only what it raises over a dark cabin seen through the tint.
    vec3 outBody = displayCurve((body)) * alpha;
    vec3 under = body * alpha + vec3(0.03) * (1.0 - alpha);
    vec3 outTop = displayCurve((under + max(top, vec3(0.0)))) - displayCurve((under));
    fragColor = vec4(min(outBody + outTop * (1.0 - outBody), vec3(1.0)), alpha);
#else
#ifdef DETAIL
    base.rgb *= detailFactor(n, length(vWorldPos - uCameraPos));
#endif
    vec3 sunLight;
    vec3 c = litSurface(base.rgb, n, vWorldPos, sunLight) + sunLight * shadow;
#ifdef FOG
    c = applyFog(c, vWorldPos, uCameraPos);
#endif
    fragColor = vec4(displayCurve((c)), base.a);
#endif
#endif
#endif
}
