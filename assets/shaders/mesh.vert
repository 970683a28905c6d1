// Every mesh material: lit, car paint, glass and unlit. VERTEX_LIT (lit only) lights each vertex here
// and hands the pixels a finished colour: see mesh.frag.
#ifdef VERTEX_LIT
#include "common.glsl"
#include "surface.glsl"
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if defined(DECAL1) || defined(DECAL2)
// Which side of the car a pixel is on: decals are projected from the side, so one side mirrors them
// back to read as they were drawn.
out float vSide;
#endif
#ifdef DETAIL
#ifndef VERTEX_LIT
uniform vec4 uColor;  // declared with the lit surface otherwise
#endif
uniform vec4 uDetailMask;  // the detail texture's channels to use; all zero: each vertex picks its own
out vec4 vDetailW;

// For merged meshes (a town square's roads, pavements, walls and trees in one draw): green is grass
// (green channel), walls are plaster and brick (alpha), flat ground is asphalt (red) when dark and
// concrete (blue) when light. The weights add up to one.
vec4 detailWeights(vec3 linearColor, vec3 n) {
    if (dot(uDetailMask, vec4(1.0)) > 0.0) return uDetailMask;
    float green = clamp((linearColor.g - max(linearColor.r, linearColor.b)) * 8.0, 0.0, 1.0);
    float wall = 1.0 - smoothstep(0.5, 0.8, abs(n.y));
    float dark = 1.0 - smoothstep(0.06, 0.2, dot(linearColor, vec3(0.2126, 0.7152, 0.0722)));
    float ground = (1.0 - green) * (1.0 - wall);
    return vec4(ground * dark, green, ground * (1.0 - dark), (1.0 - green) * wall);
}
#endif
#ifdef VERTEX_LIT
uniform mat4 uLightViewProj;
out vec4 vLit;
out vec3 vSun;
out vec3 vMirror;
out vec3 vF0;
out vec3 vShadowCoord;
out float vSunLit;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
#if defined(DECAL1) || defined(DECAL2)
    vSide = aPosition.x;
#endif
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    gl_Position = uViewProj * world;
#ifdef DETAIL
    vDetailW = detailWeights(vColor.rgb * uColor.rgb, normalize(vNormal));
#endif
#ifdef VERTEX_LIT
    vec3 n = normalize(vNormal);
    // A double-sided face is lit from the side the camera sees.
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    vec4 base = uColor * vColor;
    litVertex(base.rgb, n, world.xyz, vLit.rgb, vSun, vMirror, vF0);
    vLit.a = base.a;
    vSunLit = dot(n, uSunDir);
    // The light's projection is orthographic: its coordinate interpolates exactly across a face.
    float ndl = clamp(vSunLit, 0.0, 1.0);
    vec4 ls = uLightViewProj * vec4(world.xyz + n * (0.02 + 0.06 * (1.0 - ndl)), 1.0);
    vShadowCoord = ls.xyz / ls.w * 0.5 + 0.5;
#endif
}
