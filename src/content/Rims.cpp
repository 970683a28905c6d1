/*
 * Maps a rim index to a design in a fixed table and, through that design's builder function and
 * the content cache, to a mesh; the material is made separately.
 */
#include "content/Rims.h"

#include <algorithm>
#include <array>

#include "content/ContentCache.h"

namespace tv::content {
namespace {

// An entry's position is the index callers pass, so new designs belong at the end: inserting one
// earlier would change what the later indexes mount.
const std::array<RimDesign, 12> kRims = {{
    {"classic5", "Classic Five", false, &BuildRimClassicFive},
    {"multi10", "Multi Spoke", false, &BuildRimMultiSpoke},
    {"mesh", "Lattice Mesh", false, &BuildRimMesh},
    {"split5", "Split Five", false, &BuildRimSplitFive},
    {"steelie", "Trail Steel", true, &BuildRimSteelie},
    {"turbine", "Turbine", false, &BuildRimTurbine},
    {"tri", "Tri Spoke", false, &BuildRimTriSpoke},
    {"deepdish8", "Deep Dish", false, &BuildRimDeepDish},
    {"y6", "Y Spoke", false, &BuildRimYSpoke},
    {"aero", "Aero Disc", false, &BuildRimAeroDisc},
    {"beadlock", "Beadlock", true, &BuildRimBeadlock},
    {"star7", "Star Seven", false, &BuildRimStar},
}};

}  // namespace

int RimDesignCount() {
    return static_cast<int>(kRims.size());
}

const RimDesign& RimDesignAt(int index) {
    // With twelve entries, -3 gives the first and 40 the last.
    return kRims[std::clamp(index, 0, RimDesignCount() - 1)];
}

std::shared_ptr<Mesh> RimMesh(int index) {
    const RimDesign& d = RimDesignAt(index);
    // Keyed by the id of the clamped design, so an out-of-range index shares the end design's
    // mesh.
    return ContentCache::Get().GetMesh("rim/" + std::string(d.id), [&] { return d.build(); });
}

std::shared_ptr<Material> CreateRimMaterial(const std::string& name, Color color) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColorMain(color);
    m->SetFloat("_Metallic", 0.85f);
    m->SetFloat("_Glossiness", 0.75f);
    return m;
}

}  // namespace tv::content
