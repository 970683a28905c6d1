#pragma once
// Tiling detail for the world's surfaces, made in code: asphalt grain and patches, grass blades and
// clumps, concrete slabs and their seams, plaster with brick courses. One texture holds the four kinds
// in its channels; the lit shader lays it over a material by world position (docs/rendering.md,
// "Detail textures") and multiplies the surface's colour by it, fading it out with distance.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace tv::content {

enum class DetailKind {
    None,      // no detail: the material draws as it did
    Auto,      // each vertex picks by its colour and facing (merged meshes of many surfaces)
    Asphalt,   // red channel
    Grass,     // green
    Concrete,  // blue
    Building,  // alpha: plaster and brick
};

// The four kinds side by side: a square, tileable, not sRGB, each channel's mean at exactly 128 so that
// far away (where the mipmaps average it) the surface keeps its colour. Deterministic.
Image MakeDetailImage(int sizePx = 256);

// The current engine's detail texture, made on first use and shared by every material.
std::shared_ptr<Texture> DetailTexture();

// Puts detail of a kind on a lit material (other kinds ignore it), or takes it off (None). tileM is
// the size of one repeat on the ground or a wall; strength scales how far the surface departs from
// its colour (0..2); fadeM is how far away it is gone.
void ApplyDetail(Material& m, DetailKind kind, float strength = 1.0f, float tileM = 4.0f,
                 float fadeM = 80.0f);

}  // namespace tv::content
