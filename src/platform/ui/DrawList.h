#pragma once
// What the UI hands to the renderer each frame: indexed, textured, coloured triangles in canvas pixels
// (origin top left, y down), grouped in commands by texture and clip rectangle. The UI owns the images
// (font atlas, icons); the renderer uploads an image again whenever its version changes.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv::ui {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
    std::uint64_t version = 1;       // bump after changing the pixels
    bool linearFilter = true;
};

struct DrawVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;
    std::uint32_t rgba;  // 0xAABBGGRR (bytes R, G, B, A in memory), straight alpha
};

struct DrawCommand {
    const ImageData* texture = nullptr;  // none: plain white, so the vertex colour shows
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
    glm::vec4 clip{0, 0, 1e9f, 1e9f};  // x, y, width, height in screen pixels
};

struct DrawList {
    glm::vec2 screenSize{1920, 1080};
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace tv::ui
