// One triangle that covers the screen; no vertex buffer.
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
#ifdef AT_FAR_PLANE
    // The sky is drawn after opaque geometry, only where the depth buffer is still clear.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
#else
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
#endif
}
