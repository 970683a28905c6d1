#pragma once
// Text in the world: number plates, signs, labels. The text (UTF-8, '\n' breaks lines) is rasterised
// into its own texture with stb_truetype and drawn as one quad in the object's local XY plane, read
// from the -Z side (so a label facing a camera that looks along +Z reads left to right). Unlit; fog
// applies unless turned off.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace tv {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class TextMesh3D : public Component {
  public:
    void SetText(std::string utf8);
    const std::string& text() const { return text_; }

    Color color{1, 1, 1, 1};
    float characterSizeM = 0.2f;  // height of one line in metres
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool doubleSided = false;
    bool receiveFog = true;
    // Empty: the default font (DejaVu Sans Bold).
    void SetFontPath(std::string path);
    void SetPixelsPerLine(int px);  // raster resolution, 16..256

    // The quad in local space (z = 0); empty when there is no text.
    Bounds localBounds();
    Bounds bounds();  // world
    // Rebuilt lazily when the text, font or resolution changed.
    const std::shared_ptr<Mesh>& mesh();
    const std::shared_ptr<Texture>& texture();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Rebuild();
    std::string text_;
    std::string fontPath_;
    int pixelsPerLine_ = 64;
    bool dirty_ = true;
    float builtSizeM_ = 0;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace tv
