/*
 * Turns a JSON description into one checked list of decals per kind, then draws textures, finish
 * materials and thumbnails from those lists on request and keeps them in maps. Loading runs from
 * Get through LoadAsset to Load, which reads each entry with ReadEntry into local lists and
 * publishes them only if no check failed. Drawing runs the other way: materials and thumbnails ask
 * GetTexture for the full picture, and GetTexture stores it through AdoptTexture, so one texture
 * per entry is shared. The maps are keyed by kind and list index, so they are valid only for the
 * lists they were drawn from and are emptied with them.
 */
#include "content/Decals.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <set>

#include "content/DecalCanvas.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv::content {

using nlohmann::json;

namespace {

// The row number is the tier number used in kTierOf, and Load compares the name exactly with an
// entry's "tier" text. Pro camouflage 5, for example, has tier 3 and must say "PRO++".
constexpr std::array<ProCamouflageTier, kProTierCount> kTiers = {{
    {"BASIC", Color(0.62f, 0.8f, 0.9f, 1), 100, 50},
    {"ELITE", Color(0.2f, 0.9f, 0.4f, 1), 200, 100},
    {"PRO", Color(0.55f, 0.45f, 1.0f, 1), 300, 150},
    {"PRO++", Color(1.0f, 0.75f, 0.2f, 1), 500, 250},
}};

// The tier of each pro camouflage, by index.
constexpr std::array<std::int8_t, kProCamouflageCount> kTierOf = {
    0, 1, 1, 1, 2, 3, 2, 2, 2, 0, 3, 1, 2, 0, 0, 1, 2, 1, 0, 1, 1, 2, 3, 3, 3, 1,
    3, 0, 2, 1, 1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 1, 2, 0, 2, 3, 0, 0, 1, 2, 2, 3, 2,
};

// Indexed by the DecalKind value, so the order must follow the enum: ReadEntry turns the position
// of a match straight into a kind.
constexpr std::array<std::string_view, kDecalKindCount> kKindNames = {"sticker", "camouflage",
                                                                      "proCamouflage", "hologram"};
// Also in enum order. Each value is a power of two within 16 to 2048, so an entry that leaves out
// "sizePx" passes the checks in ReadEntry.
constexpr std::array<int, kDecalKindCount> kDefaultSize = {256, 512, 512, 256};

// Words for error messages. Text is dumped so that it appears in quotes; numbers and booleans
// reach the last line and appear as written in JSON.
std::string Describe(const json& v) {
    if (v.is_null()) return "nothing";
    if (v.is_string()) return "the text " + v.dump();
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return v.dump();
}

// Reads one entry's fields. A bad field is reported to the JsonReader and replaced by a fallback,
// so reading goes on and Load decides at the end through r.ok(). It keeps references to the reader
// and the object, so both must outlive it.
class EntryReader {
  public:
    EntryReader(JsonReader& r, const json& o, std::string at) : r_(r), o_(o), at_(std::move(at)) {}

    // A null pointer means that the field is absent. A field holding JSON null is present, so it
    // comes back and fails the caller's type check: "gloss": null is reported as "should be a
    // number, not nothing".
    const json* Field(const char* name, bool required) {
        auto it = o_.find(name);
        if (it == o_.end()) {
            if (required) Fail(name, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void Fail(const char* field, const std::string& what) { r_.Fail(at_ + "." + field, what); }

    // An empty result means that the problem has already been reported, which is why ReadEntry
    // tests for empty before adding a further message.
    std::string Text(const char* name) {
        const json* v = Field(name, true);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(name, v->is_string() ? "is empty" : "should be text, not " + Describe(*v));
            return {};
        }
        return v->get<std::string>();
    }
    float Number(const char* name, float fallback, float lo, float hi) {
        const json* v = Field(name, false);
        if (!v) return fallback;
        if (!v->is_number()) {
            Fail(name, "should be a number, not " + Describe(*v));
            return fallback;
        }
        double d = v->get<double>();
        // Both bounds are allowed. Written as a negation, the test also refuses NaN, for which
        // both comparisons are false.
        if (!(d >= lo && d <= hi)) {
            Fail(name, fmt::format("is {}; it must lie between {} and {}", v->dump(), lo, hi));
            return fallback;
        }
        return float(d);
    }
    std::int64_t Whole(const char* name, std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
        const json* v = Field(name, false);
        if (!v) return fallback;
        // The test goes by how the number is stored, so 3.0 counts as a fraction and is refused.
        if (!v->is_number_integer()) {
            Fail(name, "should be a whole number, not " + Describe(*v));
            return fallback;
        }
        // Unsigned values above INT64_MAX are capped before the cast; otherwise
        // 18446744073709551615 would become -1 and be judged as a negative number. The message
        // below still shows the number as written.
        std::int64_t i = v->is_number_unsigned()
                             ? std::int64_t(std::min<std::uint64_t>(v->get<std::uint64_t>(), INT64_MAX))
                             : v->get<std::int64_t>();
        if (i < lo || i > hi) {
            Fail(name, fmt::format("is {}; it must lie between {} and {}", v->dump(), lo, hi));
            return fallback;
        }
        return i;
    }
    std::vector<Color> Colors(const char* name) {
        std::vector<Color> out;
        const json* v = Field(name, true);
        if (!v) return out;
        if (!v->is_array() || v->empty() || v->size() > 4) {
            Fail(name, "should be a list of one to four colours (\"#rrggbb\"), not " + Describe(*v));
            return out;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& c = (*v)[i];
            Color col;
            if (!c.is_string() || !ParseHexColor(c.get<std::string>(), col)) {
                // Reported directly to the reader because the path needs the element too, such as
                // "decals[3].colors[1]". The remaining colours are still checked.
                r_.Fail(fmt::format("{}.{}[{}]", at_, name, i),
                        "should be a colour \"#rrggbb\", not " + Describe(c));
                continue;
            }
            out.push_back(col);
        }
        return out;
    }

  private:
    JsonReader& r_;
    const json& o_;
    std::string at_;
};

// Reads every field even after a failure. With an unknown kind, d.kind stays Sticker, which keeps
// the lookup in kDefaultSize in range, and kindOk tells Load not to file the entry.
DecalEntry ReadEntry(JsonReader& r, const json& o, const std::string& at, DecalKind& kindOut, bool& kindOk) {
    EntryReader e(r, o, at);
    DecalEntry d;
    d.id = e.Text("id");
    d.name = e.Text("name");
    std::string kind = e.Text("kind");
    kindOk = false;
    for (int k = 0; k < kDecalKindCount; ++k)
        if (kind == kKindNames[std::size_t(k)]) {
            d.kind = DecalKind(k);
            kindOk = true;
        }
    // A missing or empty kind was already reported by Text.
    if (!kind.empty() && !kindOk)
        e.Fail("kind", fmt::format("is \"{}\"; use sticker, camouflage, proCamouflage or hologram", kind));
    kindOut = d.kind;
    d.generator = e.Text("generator");
    // Generators belong to a kind, so the name can be judged only once the kind is known.
    if (kindOk && !d.generator.empty() && !IsKnownDecalGenerator(d.kind, d.generator))
        e.Fail("generator", fmt::format("\"{}\" draws no {}", d.generator, kind));
    d.colors = e.Colors("colors");
    // The upper limit is the largest 32-bit value, so the cast loses nothing.
    d.seed = std::uint32_t(e.Whole("seed", 1, 0, 0xffffffffll));
    d.detail = e.Number("detail", 1.0f, 0.25f, 8.0f);
    d.sizePx = int(e.Whole("sizePx", kDefaultSize[std::size_t(int(d.kind))], 16, 2048));
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 300 & 299 is
    // 296. Zero would pass as well, but the range above starts at 16.
    if ((d.sizePx & (d.sizePx - 1)) != 0)
        e.Fail("sizePx", fmt::format("is {}; use a power of two", d.sizePx));
    d.gloss = e.Number("gloss", 0.5f, 0.0f, 1.0f);
    d.metallic = e.Number("metallic", 0.0f, 0.0f, 1.0f);
    // Other kinds keep the defaults from DecalEntry, and these fields are not even looked at in
    // their entries.
    if (d.kind == DecalKind::Hologram) {
        d.hueShiftSpeed = e.Number("hueShiftSpeed", 0.1f, -10.0f, 10.0f);
        d.fresnelStrength = e.Number("fresnelStrength", 0.5f, 0.0f, 1.0f);
        if (const json* s = e.Field("scrollSpeed", false)) {
            // The order matters: elements 0 and 1 may be read only after the value is known to be
            // a list of two.
            if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number())
                e.Fail("scrollSpeed", "should be a list of two numbers [x, y], not " + Describe(*s));
            else if (std::abs((*s)[0].get<double>()) > 10 || std::abs((*s)[1].get<double>()) > 10)
                e.Fail("scrollSpeed", "must lie between -10 and 10 texture widths per second");
            else
                d.scrollSpeed = {(*s)[0].get<float>(), (*s)[1].get<float>()};
        }
    }
    return d;
}

}  // namespace

std::string_view DecalKindName(DecalKind kind) {
    return kKindNames[std::size_t(std::clamp(int(kind), 0, 3))];
}

// Clamping means that the -1 of an entry without a tier yields BASIC, so callers that care must
// test for -1 first.
const ProCamouflageTier& ProTierInfo(int tier) {
    return kTiers[std::size_t(std::clamp(tier, 0, kProTierCount - 1))];
}

// Not clamped, so that Load can recognise a pro camouflage beyond the end of the table.
int ProCamouflageTierOf(int index) {
    if (index < 0 || index >= kProCamouflageCount) return -1;
    return kTierOf[std::size_t(index)];
}

DecalCatalogue& DecalCatalogue::Get() {
    auto& c = Engine::Current().GetService<DecalCatalogue>();
    if (!c.loaded_) {
        // Set before the attempt, so a broken file is read and logged once and not at each call.
        // Load and LoadAsset set it too, which keeps Get from replacing lists that were loaded
        // explicitly.
        c.loaded_ = true;
        if (!c.LoadAsset()) Log::Error("The decal lists cannot be read: {}", c.error());
    }
    return c;
}

// The cached pictures must go with the lists, since the same index may mean another entry after
// the next load. Textures and materials that callers still hold stay alive through their shared
// pointers.
void DecalCatalogue::Clear() {
    for (auto& l : lists_) l.clear();
    textures_.clear();
    materials_.clear();
    thumbnails_.clear();
}

bool DecalCatalogue::LoadAsset(std::string_view logicalPath) {
    loaded_ = true;
    JsonLoadResult loaded = LoadJsonAsset(logicalPath);
    if (!loaded.json) {
        Clear();
        error_ = loaded.error;
        return false;
    }
    return Load(*loaded.json, std::string(logicalPath));
}

// The old lists are dropped before anything is checked, so a failed load leaves the catalogue
// empty and pointers from Find do not survive a call.
bool DecalCatalogue::Load(const json& root, const std::string& fileLabel) {
    loaded_ = true;
    Clear();
    error_.clear();
    JsonReader r(fileLabel, root);
    std::array<std::vector<DecalEntry>, kDecalKindCount> lists;
    // The const operator[] requires the key to exist, hence the contains test first.
    const json* decals = root.is_object() && root.contains("decals") ? &root["decals"] : nullptr;
    if (!root.is_object()) {
        r.Fail("top level", "should be an object with a list \"decals\", not " + Describe(root));
    } else if (!decals) {
        r.Fail("decals", "is missing");
    } else if (!decals->is_array()) {
        r.Fail("decals", "should be a list, not " + Describe(*decals));
    } else {
        // One set for all kinds, so a sticker and a hologram cannot share an id.
        std::set<std::string> ids;
        for (std::size_t i = 0; i < decals->size(); ++i) {
            std::string at = fmt::format("decals[{}]", i);
            const json& o = (*decals)[i];
            if (!o.is_object()) {
                r.Fail(at, "should be an object, not " + Describe(o));
                continue;
            }
            DecalKind kind{};
            bool kindOk = false;
            DecalEntry d = ReadEntry(r, o, at, kind, kindOk);
            if (!d.id.empty() && !ids.insert(d.id).second)
                r.Fail(at + ".id", fmt::format("\"{}\" is used by an earlier entry", d.id));
            if (!kindOk) continue;
            auto& list = lists[std::size_t(int(kind))];
            if (kind == DecalKind::ProCamouflage) {
                // The position among the pro camouflages, not in the whole file: the third one has
                // index 2 and must be "ELITE", wherever it stands. It has to be taken before
                // push_back.
                int index = int(list.size());
                int tier = ProCamouflageTierOf(index);
                auto t = o.find("tier");
                if (tier < 0) {
                    r.Fail(at, fmt::format("is pro camouflage {}; there are tiers for {} only", index,
                                           kProCamouflageCount));
                } else if (t == o.end()) {
                    r.Fail(at + ".tier", "is missing");
                } else if (!t->is_string() || *t != ProTierInfo(tier).name) {
                    r.Fail(at + ".tier", fmt::format("is {}; pro camouflage {} is \"{}\"", Describe(*t),
                                                     index, ProTierInfo(tier).name));
                }
                d.tier = tier;
            }
            list.push_back(std::move(d));
        }
        for (int k = 0; k < kDecalKindCount; ++k) {
            int n = int(lists[std::size_t(k)].size());
            // Pro camouflages must match the tier table exactly; the other kinds need just one
            // entry.
            if (k == int(DecalKind::ProCamouflage) && n != kProCamouflageCount)
                r.Fail("decals",
                       fmt::format("holds {} pro camouflages; the tiers need {}", n, kProCamouflageCount));
            else if (n == 0)
                r.Fail("decals", fmt::format("holds no {}", kKindNames[std::size_t(k)]));
        }
    }
    if (!r.ok()) {
        error_ = r.FirstError();
        return false;
    }
    lists_ = std::move(lists);
    return true;
}

// The pointer leads into the list itself and is good only until the next load.
const DecalEntry* DecalCatalogue::Find(DecalKind kind, int index) const {
    const auto& l = lists_[std::size_t(std::clamp(int(kind), 0, 3))];
    if (index < 0 || index >= int(l.size())) return nullptr;
    return &l[std::size_t(index)];
}

Image DrawDecal(const DecalEntry& e) {
    switch (e.kind) {
        case DecalKind::Sticker:
            return DrawSticker(e);
        case DecalKind::Camouflage:
            return DrawCamouflage(e);
        case DecalKind::ProCamouflage:
            return DrawProCamouflage(e);
        case DecalKind::Hologram:
            return DrawHologram(e);
    }
    return {};
}

bool DecalCatalogue::HasTexture(DecalKind kind, int index) const {
    return textures_.count({int(kind), index}) != 0;
}

std::shared_ptr<Texture> DecalCatalogue::GetTexture(DecalKind kind, int index) {
    const DecalEntry* e = Find(kind, index);
    if (!e) return nullptr;
    if (auto it = textures_.find({int(kind), index}); it != textures_.end()) return it->second;
    return AdoptTexture(kind, index, DrawDecal(*e));
}

// The first picture wins: if a texture is already stored, the given image is dropped, so everyone
// keeps sharing the same object.
std::shared_ptr<Texture> DecalCatalogue::AdoptTexture(DecalKind kind, int index, Image image) {
    const DecalEntry* e = Find(kind, index);
    if (!e) return nullptr;
    auto& slot = textures_[{int(kind), index}];
    if (slot) return slot;
    slot = Texture::Create(std::move(image), fmt::format("{}/{}", DecalKindName(kind), e->id));
    // Stickers sit once on the body; finishes repeat across it.
    slot->wrap = kind == DecalKind::Sticker ? TextureWrap::Clamp : TextureWrap::Repeat;
    return slot;
}

std::shared_ptr<Material> DecalCatalogue::GetFinishMaterial(DecalKind kind, int index) {
    if (kind == DecalKind::Sticker) return nullptr;
    const DecalEntry* e = Find(kind, index);
    if (!e) return nullptr;
    // References into a std::map survive other insertions, and GetTexture below writes to a
    // different map, so the slot stays valid until it is filled.
    auto& slot = materials_[{int(kind), index}];
    if (slot) return slot;
    auto m = Material::Create(ShaderKind::CarPaint, fmt::format("{}/{}", DecalKindName(kind), e->id));
    m->SetColor("_Color", colors::kWhite);
    m->SetTexture("_MainTex", GetTexture(kind, index));
    m->SetFloat("_Glossiness", e->gloss);
    m->SetFloat("_Metallic", e->metallic);
    if (kind == DecalKind::Hologram) {
        m->SetFloat("_HueShiftSpeed", e->hueShiftSpeed);
        m->SetFloat("_ScrollSpeedX", e->scrollSpeed[0]);
        m->SetFloat("_ScrollSpeedY", e->scrollSpeed[1]);
        m->SetFloat("_FresnelStrength", e->fresnelStrength);
    }
    slot = m;
    return slot;
}

std::shared_ptr<Texture> DecalCatalogue::GetThumbnail(DecalKind kind, int index, int sizePx) {
    if (!Find(kind, index) || sizePx < 8 || sizePx > 512) return nullptr;
    auto& slot = thumbnails_[{int(kind), index, sizePx}];
    if (slot) return slot;
    std::shared_ptr<Texture> full = GetTexture(kind, index);
    const Image& src = full->image;
    const bool sticker = kind == DecalKind::Sticker;
    const Color swatch(0.36f, 0.38f, 0.42f, 1);
    const float radius = 0.16f, px = 1.0f / float(sizePx);
    // The sticker sits inside a margin of the swatch; a finish fills it.
    const float inset = sticker ? 0.1f : 0.0f;
    // Source texels per thumbnail pixel along one axis: a 512 texture at 64 px gives 8, so 64
    // texels are averaged. A thumbnail larger than its source gets 1.
    const int step = std::max(1, src.width / sizePx);
    Image img = decal::Paint(sizePx, [&](glm::vec2 uv) {
        // The box is shrunk by the radius, which is then taken off the distance to round the
        // corners. One pixel stays free at each edge for the soft border: at 64 px the half width
        // is 0.5 - 1/64, about 0.484.
        float d = decal::SdBox(uv - 0.5f, glm::vec2(0.5f - radius - px)) - radius;
        float shape = decal::Cover(d, px);
        // Stretches the area inside the margin to 0..1: for a sticker, uv 0.1 becomes 0 and 0.9
        // becomes 1. Points outside keep the swatch colour.
        glm::vec2 s = (uv - inset) / (1.0f - 2 * inset);
        Color c = swatch;
        if (s.x >= 0 && s.y >= 0 && s.x < 1 && s.y < 1) {
            // Box-filtered read of the footprint, so a big pattern does not alias in a small swatch.
            int x0 = int(s.x * float(src.width)) - step / 2, y0 = int(s.y * float(src.height)) - step / 2;
            Color sum(0.0f);
            for (int y = 0; y < step; ++y)
                for (int x = 0; x < step; ++x) sum += src.Pixel(x0 + x, y0 + y);
            Color t = sum / float(step * step);
            // A sticker is laid over the swatch by its alpha; a finish replaces it. The result's
            // own alpha carries only the rounded outline.
            c = sticker ? decal::Mix(swatch, Color(glm::vec3(t), 1), t.a) : t;
        }
        return Color(glm::vec3(c), shape);
    });
    slot = Texture::Create(std::move(img), fmt::format("thumb/{}/{}/{}", DecalKindName(kind), index, sizePx));
    slot->wrap = TextureWrap::Clamp;
    slot->mipmaps = false;
    return slot;
}

// Materials are not counted, because their pictures are the ones already held in textures_.
std::size_t DecalCatalogue::cachedTextureBytes() const {
    std::size_t n = 0;
    for (const auto& [k, t] : textures_) n += t->image.rgba.size();
    for (const auto& [k, t] : thumbnails_) n += t->image.rgba.size();
    return n;
}

// Goes through Get, so the first call may also read the decal file.
std::shared_ptr<Texture> DecalThumbnail(DecalKind kind, int index, int sizePx) {
    return DecalCatalogue::Get().GetThumbnail(kind, index, sizePx);
}

}  // namespace tv::content
