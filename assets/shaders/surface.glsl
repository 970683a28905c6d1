// Shared by the mesh shaders' two stages (the vertex stage lights the vertices where pixels must be
// cheapest): the material's constants, point lights, the sky's mirror and the plain lit surface.
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uReflection;

uniform vec4 uColor;  // linear rgb, alpha
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uGlossiness;
uniform float uHighlight;
uniform float uSpecular;
uniform vec2 uSpecPower;  // lit: highlight exponent and its normalisation, from the glossiness

uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];

vec3 skyReflection(vec3 r) {
    // Reflections of the ground half are darker: the world under the horizon is not sky.
    return skyGradient(r) * uReflection * mix(0.35, 1.0, smoothstep(-0.2, 0.1, r.y));
}

vec3 pointLights(vec3 worldPos, vec3 n, vec3 albedo) {
    vec3 sum = vec3(0.0);
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i] - worldPos;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointRange[i], 0.01), 0.0, 1.0);
        sum += albedo * uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
#endif
    return sum;
}

float fresnelOf(float ndv) {
    float fv = 1.0 - ndv;
    float fv2 = fv * fv;
    return fv2 * fv2 * fv;
}

// The plain lit surface in linear light, before fog: hemisphere ambient, a highlight by glossiness,
// where glossy the sky's mirror, point lights and emission; the sun's share (diffuse and highlight)
// comes back apart in `sun`, to be scaled by its shadow where the shadow is known.
vec3 litSurface(vec3 albedo, vec3 n, vec3 worldPos, out vec3 sun) {
    vec3 v = normalize(uCameraPos - worldPos);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float ndl = max(dot(n, uSunDir), 0.0);
    float ndh = max(dot(n, normalize(uSunDir + v)), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float fresnel = fresnelOf(ndv);
    float metal = clamp(uMetallic, 0.0, 1.0);
    float gloss = clamp(uGlossiness, 0.0, 1.0);
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    vec3 diffuse = albedo * (1.0 - metal);
    float specTerm = pow(ndh, uSpecPower.x) * uSpecPower.y;
    vec3 specLight = (f0 + (1.0 - f0) * fresnel) * specTerm * (1.0 + uHighlight * 2.0) * 0.5;
    // A matt surface mirrors so little of the sky that its reflection is just the ambient light.
    vec3 rough = ambient * 1.2;
#ifdef SKY_REFLECTION
    rough = mix(rough, skyReflection(reflect(-v, n)), gloss * gloss);
#endif
    vec3 refl = rough * (f0 + (1.0 - f0) * fresnel * gloss) * (0.5 + 0.5 * gloss + uHighlight * 0.5);
    sun = uSunColor * ndl * (diffuse + specLight);
    return diffuse * ambient + refl + pointLights(worldPos, n, albedo) + uEmission;
}

// The same surface lit per vertex, in the parts a pixel puts together (mesh.frag): the diffuse light
// (ambient, points, emission; the sun's apart), and the sky's mirror before its Fresnel weight, which
// must be the pixel's own (a long face's far corners are seen at a grazing angle). No highlight: the
// weakest devices do without it.
void litVertex(vec3 albedo, vec3 n, vec3 worldPos, out vec3 diffuseLight, out vec3 sun, out vec3 mirror,
               out vec3 f0) {
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float metal = clamp(uMetallic, 0.0, 1.0);
    float gloss = clamp(uGlossiness, 0.0, 1.0);
    f0 = mix(vec3(0.04), albedo, metal);
    vec3 diffuse = albedo * (1.0 - metal);
    vec3 rough = ambient * 1.2;
#ifdef SKY_REFLECTION
    vec3 v = normalize(uCameraPos - worldPos);
    rough = mix(rough, skyReflection(reflect(-v, n)), gloss * gloss);
#endif
    mirror = rough * (0.5 + 0.5 * gloss + uHighlight * 0.5);
    sun = uSunColor * ndl * diffuse;
    diffuseLight = diffuse * ambient + pointLights(worldPos, n, albedo) + uEmission;
}
