/*
 * Rasterises a string into a texture and builds one quad, sized in metres, to show it on. Setters
 * only mark the result stale; the work happens in Rebuild when mesh() is next asked for, and
 * texture() and both bounds calls go through mesh() so that they never describe older text.
 * Registration with the Renderer follows enabling and disabling.
 */
#include "platform/render/TextMesh3D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"

namespace tv {

void TextMesh3D::SetText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    dirty_ = true;
}

void TextMesh3D::SetFontPath(std::string path) {
    if (path == fontPath_) return;
    fontPath_ = std::move(path);
    dirty_ = true;
}

void TextMesh3D::SetPixelsPerLine(int px) {
    // Clamped before the comparison, so asking for 300 when 256 is already set causes no rebuild.
    px = std::clamp(px, 16, 256);
    if (px == pixelsPerLine_) return;
    pixelsPerLine_ = px;
    dirty_ = true;
}

void TextMesh3D::Rebuild() {
    // Cleared before the early returns, so a missing font is not looked up again on each call,
    // only after the next change.
    dirty_ = false;
    builtSizeM_ = characterSizeM;
    builtAnchor_ = anchor;
    mesh_.reset();
    if (text_.empty()) return;
    auto font = FontCache::Get().Find(fontPath_);
    if (!font) return;
    TextRaster r = font->Rasterize(text_, pixelsPerLine_,
                                   anchor != TextAnchor::UpperLeft && anchor != TextAnchor::MiddleLeft);
    // With a 64 px line and 0.2 m characters a pixel is 0.003125 m, so an image 320 px wide gives
    // a quad 1 m wide.
    const float metresPerPx = characterSizeM / float(r.lineHeightPx);
    const float w = r.image.width * metresPerPx, h = r.image.height * metresPerPx;
    const float pad = r.paddingPx * metresPerPx;
    // Anchors refer to the text block; the padding hangs outside it.
    float left = -w * 0.5f, top = h * 0.5f;
    // UpperLeft puts the quad's corner at (-pad, pad), so the text block itself starts at the
    // origin. LowerCenter puts the quad's bottom at -pad, so the block stands on y = 0.
    switch (anchor) {
        case TextAnchor::UpperLeft:
            left = -pad;
            top = pad;
            break;
        case TextAnchor::UpperCenter:
            top = pad;
            break;
        case TextAnchor::MiddleLeft:
            left = -pad;
            break;
        case TextAnchor::MiddleCenter:
            break;
        case TextAnchor::LowerCenter:
            top = h - pad;
            break;
    }
    if (!texture_) {
        texture_ = Texture::Create(std::move(r.image), "text");
        texture_->wrap = TextureWrap::Clamp;
    } else {
        // The same Texture object is kept so that holders of the pointer see the new text;
        // Changed() is what gets it uploaded again.
        texture_->image = std::move(r.image);
        texture_->Changed();
    }
    MeshBuilder b("text");
    const glm::vec3 n(0, 0, -1);  // read from the -Z side
    // Image rows run top to bottom, so v = 0 belongs to the top edge.
    std::uint32_t tl = b.AddVertex({left, top, 0}, n, {0, 0});
    std::uint32_t tr = b.AddVertex({left + w, top, 0}, n, {1, 0});
    std::uint32_t br = b.AddVertex({left + w, top - h, 0}, n, {1, 1});
    std::uint32_t bl = b.AddVertex({left, top - h, 0}, n, {0, 1});
    b.AddQuad(bl, tl, tr, br);
    mesh_ = b.Build();
}

const std::shared_ptr<Mesh>& TextMesh3D::mesh() {
    // characterSizeM and anchor are public fields with no setter to mark them, so they are
    // compared with the values last built.
    if (dirty_ || builtSizeM_ != characterSizeM || builtAnchor_ != anchor) Rebuild();
    return mesh_;
}

const std::shared_ptr<Texture>& TextMesh3D::texture() {
    mesh();
    return texture_;
}

Bounds TextMesh3D::localBounds() {
    const auto& m = mesh();
    return m ? m->bounds() : Bounds{};
}

Bounds TextMesh3D::bounds() {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

void TextMesh3D::OnEnable() {
    Renderer::Get().Register(*this);
}
void TextMesh3D::OnDisable() {
    Renderer::Get().Unregister(*this);
}

}  // namespace tv
