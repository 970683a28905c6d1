// Camera-facing quads expanded on the CPU.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vCorner = aCorner;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
