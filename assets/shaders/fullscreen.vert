// One triangle that covers the screen; no vertex buffer.
out vec2 vUv;
#ifdef AT_FAR_PLANE
// The sky's view direction at each corner: a point on the far plane seen from the camera (rotation
// only) is linear across the screen, so interpolating it is exact and the pixels skip the matrix.
uniform mat4 uInvViewProj;
out vec3 vDir;
#endif
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
#ifdef AT_FAR_PLANE
    vec4 far = uInvViewProj * vec4(p * 2.0 - 1.0, 1.0, 1.0);
    vDir = far.xyz / far.w;
    // The sky is drawn after opaque geometry, only where the depth buffer is still clear.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
#else
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
#endif
}
