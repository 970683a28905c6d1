in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
#ifdef MAIN_TEX
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
}
