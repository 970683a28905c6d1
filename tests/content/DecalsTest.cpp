// The decal lists: the shipped description holds every list in order with the diamond tiers, each
// picture is deterministic and distinct from the others in its list, stickers are cut-outs with clean
// edges, finishes tile without a seam, and a broken description gives one error and no lists.
// With TARVANO_DECAL_SHEET set to a folder, the test also writes contact sheets of every list there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "content/Decals.h"
#include "platform/data/JsonFile.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

using nlohmann::json;

// The kinds every loop here runs through. The enum value also serves as the key into Drawn::images
// and as the index into the sheet file names, so its numbering matters.
constexpr DecalKind kKinds[] = {DecalKind::Sticker, DecalKind::Camouflage, DecalKind::ProCamouflage,
                                DecalKind::Hologram};

// Every picture of the shipped lists, drawn once for the whole file.
struct Drawn {
    // The key is the kind as an int, and the position in the vector is the entry's index in its
    // list.
    std::map<int, std::vector<Image>> images;
    double drawSeconds = 0;
    double thumbSeconds = 0;
    std::size_t bytes = 0;
};

// The lambda runs once, on the first call from whichever test gets there first, and later calls
// reuse the result. It has to be called from inside a test, when the catalogue can be loaded.
// EXPECT is used because ASSERT needs a function that returns void.
const Drawn& Shipped() {
    static const Drawn drawn = [] {
        Drawn d;
        auto& cat = DecalCatalogue::Get();
        EXPECT_EQ(cat.error(), "");
        auto t0 = std::chrono::steady_clock::now();
        for (DecalKind k : kKinds) {
            auto start = std::chrono::steady_clock::now();
            // push_back copies the image, so the stored pictures do not depend on how long the
            // catalogue keeps its textures.
            for (int i = 0; i < cat.Count(k); ++i) d.images[int(k)].push_back(cat.GetTexture(k, i)->image);
            std::printf(
                "decals: %d %s textures %.0f ms\n", cat.Count(k), std::string(DecalKindName(k)).c_str(),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        auto t1 = std::chrono::steady_clock::now();
        // Runs after the textures have been fetched, so the thumbnail time is kept apart from the
        // time to draw them.
        for (DecalKind k : kKinds)
            for (int i = 0; i < cat.Count(k); ++i) cat.GetThumbnail(k, i, 96);
        auto t2 = std::chrono::steady_clock::now();
        d.drawSeconds = std::chrono::duration<double>(t1 - t0).count();
        d.thumbSeconds = std::chrono::duration<double>(t2 - t1).count();
        d.bytes = cat.cachedTextureBytes();
        std::printf("decals: textures %.0f ms, thumbnails (96 px, all lists) %.1f ms, %.1f MiB cached\n",
                    d.drawSeconds * 1000, d.thumbSeconds * 1000, double(d.bytes) / (1024.0 * 1024.0));
        return d;
    }();
    return drawn;
}

// Mean absolute difference of two images per channel (0..255), read on a coarse grid so sizes may differ.
double Difference(const Image& a, const Image& b) {
    double sum = 0;
    const int n = 48;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Color pa = a.Pixel(x * a.width / n, y * a.height / n),
                  pb = b.Pixel(x * b.width / n, y * b.height / n);
            for (int c = 0; c < 4; ++c) sum += std::abs(pa[c] - pb[c]);
        }
    return sum * 255.0 / (n * n * 4);
}

// The mean step of red, green and blue between two pixels, on a 0..255 scale. Alpha is left out. A
// full step in red alone gives 85.
double PixelStep(const Image& img, int x0, int y0, int x1, int y1) {
    Color a = img.Pixel(x0, y0), b = img.Pixel(x1, y1);
    return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) * 255.0 / 3.0;
}

class DecalsTest : public test::EngineFixture {};

TEST_F(DecalsTest, ShippedListsHoldEveryEntryInOrder) {
    auto& cat = DecalCatalogue::Get();
    ASSERT_EQ(cat.error(), "");
    // New stickers may be added without touching this test; the other three lists have a fixed
    // length.
    EXPECT_GE(cat.Count(DecalKind::Sticker), 20);
    EXPECT_EQ(cat.Count(DecalKind::Camouflage), 12);
    EXPECT_EQ(cat.Count(DecalKind::ProCamouflage), 52);
    EXPECT_EQ(cat.Count(DecalKind::Hologram), 8);
    // The file is the order: spot-check both ends of each list against the description.
    JsonLoadResult file = LoadJsonAsset(kDecalsAsset);
    ASSERT_TRUE(file.json) << file.error;
    std::map<std::string, std::vector<std::string>> ids;
    // Entries of all kinds share one array in the file. Appending them by kind keeps their order
    // within each kind, which is the order the indices must follow.
    for (const json& e : (*file.json)["decals"]) ids[e["kind"]].push_back(e["id"]);
    for (DecalKind k : kKinds) {
        const auto& fileIds = ids[std::string(DecalKindName(k))];
        // Has to stop the test on a mismatch, as the loop below indexes fileIds up to the
        // catalogue's count.
        ASSERT_EQ(int(fileIds.size()), cat.Count(k));
        for (int i = 0; i < cat.Count(k); ++i) {
            EXPECT_EQ(cat.Find(k, i)->id, fileIds[std::size_t(i)]);
            EXPECT_FALSE(cat.Find(k, i)->name.empty());
        }
        // One step past either end must give null, from the entry lookup as well as from textures
        // and thumbnails.
        EXPECT_EQ(cat.Find(k, -1), nullptr);
        EXPECT_EQ(cat.Find(k, cat.Count(k)), nullptr);
        EXPECT_EQ(cat.GetTexture(k, cat.Count(k)), nullptr);
        EXPECT_EQ(DecalThumbnail(k, -1, 64), nullptr);
    }
}

TEST_F(DecalsTest, ProCamouflageTiersFollowThePriceTable) {
    struct Tier {
        std::string_view name;
        int body, rim;
        std::vector<int> indices;
    };
    // Each row holds a tier's name, body price, rim price and the list indices that belong to it.
    // The rows have 15, 15, 14 and 8 indices, 52 in all, and no index is in two rows. The rim
    // price is half the body price throughout.
    const Tier table[] = {
        {"BASIC", 100, 50, {0, 9, 13, 14, 18, 27, 31, 34, 35, 36, 37, 38, 42, 45, 46}},
        {"ELITE", 200, 100, {1, 2, 3, 11, 15, 17, 19, 20, 25, 29, 30, 33, 39, 40, 47}},
        {"PRO", 300, 150, {4, 6, 7, 8, 12, 16, 21, 28, 32, 41, 43, 48, 49, 51}},
        {"PRO++", 500, 250, {5, 10, 22, 23, 24, 26, 44, 50}},
    };
    auto& cat = DecalCatalogue::Get();
    int covered = 0;
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(ProTierInfo(t).name, table[t].name);
        EXPECT_EQ(ProTierInfo(t).bodyPriceDiamonds, table[t].body);
        EXPECT_EQ(ProTierInfo(t).rimPriceDiamonds, table[t].rim);
        for (int i : table[t].indices) {
            // The tier is available in two ways, from the index alone and from the loaded entry,
            // and both must agree with the table.
            EXPECT_EQ(ProCamouflageTierOf(i), t) << "pro camouflage " << i;
            ASSERT_NE(cat.Find(DecalKind::ProCamouflage, i), nullptr);
            EXPECT_EQ(cat.Find(DecalKind::ProCamouflage, i)->tier, t) << "pro camouflage " << i;
            ++covered;
        }
    }
    EXPECT_EQ(covered, 52);
    // A set needs an ordering, so colours are compared channel by channel, reading the four
    // channels as one run from &a[0]. Equal colours collapse into one element, which is how the
    // size check finds a repeated one.
    std::set<Color, bool (*)(const Color&, const Color&)> colours([](const Color& a, const Color& b) {
        return std::lexicographical_compare(&a[0], &a[0] + 4, &b[0], &b[0] + 4);
    });
    for (int t = 0; t < 4; ++t) colours.insert(ProTierInfo(t).color);
    EXPECT_EQ(colours.size(), 4u) << "each tier has its own colour";
    // Indices run from 0 to 51; the first value outside on each side has no tier.
    EXPECT_EQ(ProCamouflageTierOf(-1), -1);
    EXPECT_EQ(ProCamouflageTierOf(52), -1);
}

TEST_F(DecalsTest, PicturesAreDeterministicAndDistinctWithinEachList) {
    const Drawn& d = Shipped();
    auto& cat = DecalCatalogue::Get();
    for (DecalKind k : kKinds) {
        const auto& imgs = d.images.at(int(k));
        for (std::size_t i = 0; i < imgs.size(); ++i) {
            const DecalEntry& e = *cat.Find(k, int(i));
            SCOPED_TRACE(e.id);
            EXPECT_EQ(imgs[i].width, e.sizePx);
            EXPECT_EQ(imgs[i].height, e.sizePx);
            // A power of two shares no bit with the number below it: 256 & 255 is 0, but 100 & 99
            // is 96.
            EXPECT_EQ(imgs[i].width & (imgs[i].width - 1), 0) << "power of two";
            // Drawn twice from its description alone (small, to keep the test quick; the first of each
            // list also at full size), the picture is the same byte for byte.
            DecalEntry small = e;
            small.sizePx = 64;
            EXPECT_TRUE(DrawDecal(small).rgba == DrawDecal(small).rgba);
            if (i == 0) {
                // Compares a new drawing with the picture the catalogue gave earlier, so the two
                // routes must agree as well.
                EXPECT_TRUE(DrawDecal(e).rgba == imgs[i].rgba);
            }
            // Stopping at i tests each pair once and never a picture against itself: 52 entries
            // make 1326 pairs. The limit of 8 is about 3 percent of the full range.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(Difference(imgs[i], imgs[j]), 8.0) << "looks like " << cat.Find(k, int(j))->id;
        }
    }
}

TEST_F(DecalsTest, StickersAreCutOutsWithCleanEdges) {
    const auto& stickers = Shipped().images.at(int(DecalKind::Sticker));
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        const Image& img = stickers[i];
        SCOPED_TRACE(DecalCatalogue::Get().Find(DecalKind::Sticker, int(i))->id);
        // Counts of fully clear pixels, fully solid pixels, and border pixels that are not clear.
        int clear = 0, solid = 0, edge = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // Four bytes per pixel with alpha last, hence the + 3. The cast comes before the
                // multiplication so the offset is computed as size_t.
                std::uint8_t a = img.rgba[(std::size_t(y) * img.width + x) * 4 + 3];
                clear += a == 0;
                solid += a == 255;
                // The test is on the outermost ring of pixels, where even a faint alpha counts.
                if (x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1) edge += a != 0;
            }
        const int n = img.width * img.height;
        // Both kinds must fill over a tenth of the picture: at 256 x 256 that is more than 6553
        // pixels each. This rules out an empty picture and a full square.
        EXPECT_GT(clear, n / 10);
        EXPECT_GT(solid, n / 10);
        EXPECT_EQ(edge, 0) << "the shape touches the border and would be cut";
    }
}

TEST_F(DecalsTest, FinishesTileWithoutASeam) {
    auto& cat = DecalCatalogue::Get();
    for (DecalKind k : {DecalKind::Camouflage, DecalKind::ProCamouflage, DecalKind::Hologram}) {
        const auto& imgs = Shipped().images.at(int(k));
        for (std::size_t i = 0; i < imgs.size(); ++i) {
            SCOPED_TRACE(cat.Find(k, int(i))->id);
            const Image& img = imgs[i];
            // The width also stands for the height below, which holds because every picture is
            // square, its sides both being sizePx.
            int n = img.width;
            // The step across the wrap must be no bigger than the biggest line of steps inside the
            // picture (pattern borders that fall on a grid line make such lines).
            auto column = [&](int x0, int x1) {
                // Averages the step between two whole columns over all rows, so a single hard
                // pixel weighs little while a seam along the full edge stands out.
                double s = 0;
                for (int y = 0; y < n; ++y) s += PixelStep(img, x0, y, x1, y);
                return s / n;
            };
            auto row = [&](int y0, int y1) {
                double s = 0;
                for (int x = 0; x < n; ++x) s += PixelStep(img, x, y0, x, y1);
                return s / n;
            };
            double insideX = 0, insideY = 0;
            // Stops before the last column and row, since their neighbour across the wrap is the
            // very step being judged.
            for (int j = 0; j + 1 < n; ++j) {
                insideX = std::max(insideX, column(j, j + 1));
                insideY = std::max(insideY, row(j, j + 1));
            }
            // Allows a quarter more than the strongest inner line plus 2: an inner maximum of 10
            // permits 14.5. The fixed part keeps a nearly flat picture, with inner steps close to
            // 0, from failing on rounding.
            EXPECT_LE(column(n - 1, 0), insideX * 1.25 + 2.0);
            EXPECT_LE(row(n - 1, 0), insideY * 1.25 + 2.0);
        }
    }
}

TEST_F(DecalsTest, TexturesMaterialsAndThumbnailsAreDrawnOnce) {
    auto& cat = DecalCatalogue::Get();
    auto tex = cat.GetTexture(DecalKind::ProCamouflage, 22);
    // Finishes are meant to repeat over a surface, while a sticker is a single cut-out whose edge
    // must not wrap round to the other side.
    EXPECT_EQ(tex->wrap, TextureWrap::Repeat);
    EXPECT_EQ(cat.GetTexture(DecalKind::Sticker, 0)->wrap, TextureWrap::Clamp);
    // Equality of the handles shows that the second request returned the same object and drew
    // nothing new. The thumbnail and material checks below work the same way.
    EXPECT_EQ(cat.GetTexture(DecalKind::ProCamouflage, 22), tex);
    auto thumb = DecalThumbnail(DecalKind::ProCamouflage, 22, 64);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), 64);
    EXPECT_EQ(DecalThumbnail(DecalKind::ProCamouflage, 22, 64), thumb);
    EXPECT_EQ(thumb->image.Pixel(0, 0).a, 0.0f) << "rounded corner";
    EXPECT_EQ(thumb->image.Pixel(32, 32).a, 1.0f);

    auto body = cat.GetFinishMaterial(DecalKind::ProCamouflage, 22);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->shader(), ShaderKind::CarPaint);
    // The material uses the cached texture itself, not a second copy of the picture.
    EXPECT_EQ(body->GetTexture("_MainTex"), tex);
    EXPECT_EQ(cat.GetFinishMaterial(DecalKind::ProCamouflage, 22), body);
    // Only the tiling kinds have a finish material; a sticker gives null.
    EXPECT_EQ(cat.GetFinishMaterial(DecalKind::Sticker, 0), nullptr);

    auto holo = cat.GetFinishMaterial(DecalKind::Hologram, 0);
    ASSERT_TRUE(holo);
    const DecalEntry& e = *cat.Find(DecalKind::Hologram, 0);
    EXPECT_FLOAT_EQ(holo->GetFloat("_HueShiftSpeed"), e.hueShiftSpeed);
    EXPECT_FLOAT_EQ(holo->GetFloat("_FresnelStrength"), e.fresnelStrength);
    // Without this, the comparison above could pass with both sides at 0, and would not show that
    // the value came through.
    EXPECT_GT(e.fresnelStrength, 0.0f);

    // A sticker's thumbnail shows the sticker on a swatch: its corner is swatch, its middle differs.
    auto st = DecalThumbnail(DecalKind::Sticker, 0, 64);
    ASSERT_TRUE(st);
    // Row 32 is the middle, and x = 4 lies in the left margin: the sticker is inset by a tenth of
    // the width, 6.4 pixels here, so this pixel shows pure swatch.
    const Color swatch = st->image.Pixel(4, 32);
    EXPECT_EQ(swatch.a, 1.0f);
    // Counts pixels whose colour lies more than 0.2 from the swatch; more than 1024 of the 4096
    // must do so.
    int sticker = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sticker += glm::length(glm::vec3(st->image.Pixel(x, y) - swatch)) > 0.2f;
    EXPECT_GT(sticker, 64 * 64 / 4);
    EXPECT_EQ(DecalThumbnail(DecalKind::Sticker, 0, 4), nullptr) << "too small to show anything";
}

// Builds the smallest description the loader accepts. The order fixes the positions the broken
// cases rely on: the sticker is entry 0, the camouflage 1, the pro camouflages 2 to 53 and the
// hologram 54. All 52 pro camouflages are needed, as the loader refuses a shorter list.
json MinimalFile() {
    json decals = json::array();
    auto add = [&](const char* kind, const char* gen, int n) {
        for (int i = 0; i < n; ++i) {
            json e = {{"id", std::string(kind) + std::to_string(i)},
                      {"name", "N"},
                      {"kind", kind},
                      {"generator", gen},
                      {"colors", {"#ffffff", "#333333"}},
                      {"sizePx", 16}};
            // The tier is worked out from the index, because the loader compares it with the tier
            // that index must have.
            if (std::string(kind) == "proCamouflage") e["tier"] = ProTierInfo(ProCamouflageTierOf(i)).name;
            decals.push_back(e);
        }
    };
    add("sticker", "star", 1);
    add("camouflage", "blobs", 1);
    add("proCamouflage", "carbon", 52);
    add("hologram", "rings", 1);
    return {{"decals", decals}};
}

TEST_F(DecalsTest, ABrokenDescriptionGivesOneErrorAndNoLists) {
    DecalCatalogue cat;
    // The unbroken file has to load first; otherwise a case below could fail for some other reason
    // than its own change. It also fills the lists, so the later checks for zero entries show that
    // a failed load empties them.
    ASSERT_TRUE(cat.Load(MinimalFile(), "customization/decals.json")) << cat.error();
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        // A part of the expected message, usually the path to the bad value inside the JSON.
        std::string error;
    };
    // Some cases are wrong only in their context. "blobs" is a generator that the camouflage uses,
    // but a sticker may not. Entry 2 + 22 is pro camouflage 22, which belongs to PRO++, so PRO is
    // refused under index 24. Erasing 2 + 51 removes the last pro camouflage, which leaves the
    // tiers of the others right and only the count wrong. The duplicate id is shared between two
    // different kinds.
    const Case cases[] = {
        {"not an object", [](json& j) { j = json::array(); }, "top level"},
        {"no list", [](json& j) { j.erase("decals"); }, "decals: is missing"},
        {"missing id", [](json& j) { j["decals"][0].erase("id"); }, "decals[0].id: is missing"},
        {"unknown kind", [](json& j) { j["decals"][1]["kind"] = "paint"; }, "decals[1].kind"},
        {"unknown generator", [](json& j) { j["decals"][0]["generator"] = "blobs"; }, "decals[0].generator"},
        {"bad colour", [](json& j) { j["decals"][1]["colors"][1] = "green"; }, "decals[1].colors[1]"},
        {"no colours", [](json& j) { j["decals"][1]["colors"] = json::array(); }, "decals[1].colors"},
        {"wrong tier", [](json& j) { j["decals"][2 + 22]["tier"] = "PRO"; }, "decals[24].tier"},
        {"51 pro camouflages", [](json& j) { j["decals"].erase(2 + 51); }, "pro camouflages"},
        {"duplicate id", [](json& j) { j["decals"][1]["id"] = "sticker0"; }, "decals[1].id"},
        {"size not a power of two", [](json& j) { j["decals"][0]["sizePx"] = 100; }, "decals[0].sizePx"},
        {"seed out of range", [](json& j) { j["decals"][0]["seed"] = -3; }, "decals[0].seed"},
        {"scroll speed not a pair", [](json& j) { j["decals"].back()["scrollSpeed"] = 2; }, "scrollSpeed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a new file each time, so a case carries only its own fault.
        json j = MinimalFile();
        c.breakIt(j);
        EXPECT_FALSE(cat.Load(j, "customization/decals.json"));
        EXPECT_NE(cat.error().find("customization/decals.json"), std::string::npos) << cat.error();
        EXPECT_NE(cat.error().find(c.error), std::string::npos) << cat.error();
        EXPECT_EQ(cat.error().find('\n'), std::string::npos) << "one error";
        for (DecalKind k : kKinds) EXPECT_EQ(cat.Count(k), 0);
        EXPECT_EQ(cat.GetTexture(DecalKind::Sticker, 0), nullptr);
    }
    // A missing asset must come back as false with its name in the message, not as an exception.
    EXPECT_FALSE(cat.LoadAsset("customization/none.json"));
    EXPECT_NE(cat.error().find("none.json"), std::string::npos);
}

// Contact sheets for looking at the lists: thumbnails in rows of eight, stickers in a run of tints.
TEST_F(DecalsTest, ContactSheets) {
    const char* folder = std::getenv("TARVANO_DECAL_SHEET");
    // Covers both an unset and an empty variable, so a normal run writes no files.
    if (!folder || !*folder) GTEST_SKIP() << "set TARVANO_DECAL_SHEET to a folder to write the sheets";
    auto& cat = DecalCatalogue::Get();
    const Color tints[] = {{0.95f, 0.2f, 0.2f, 1}, {1, 0.8f, 0.1f, 1}, {0.1f, 0.8f, 1, 1},
                           {1, 1, 1, 1},           {0.3f, 1, 0.4f, 1}, {0.8f, 0.4f, 1, 1}};
    const int cell = 200, gap = 12, cols = 8;
    const char* files[] = {"decals-stickers.png", "decals-camouflages.png", "decals-pro.png",
                           "decals-holograms.png"};
    for (DecalKind k : kKinds) {
        // Rounds up to whole rows: 12 entries need 2 rows and 52 need 7.
        int n = cat.Count(k), rows = (n + cols - 1) / cols;
        Image sheet;
        // A gap before each column and one after the last: 8 * 212 + 12 = 1708 pixels.
        sheet.width = cols * (cell + gap) + gap;
        sheet.height = rows * (cell + gap) + gap;
        sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0);
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < sheet.width; ++x) sheet.SetPixel(x, y, Color(0.11f, 0.12f, 0.14f, 1));
        for (int i = 0; i < n; ++i) {
            auto thumb = cat.GetThumbnail(k, i, cell);
            ASSERT_TRUE(thumb);
            // The top left corner of the cell: entry 9 is in column 1 of row 1, which gives 224
            // for both.
            int ox = gap + (i % cols) * (cell + gap), oy = gap + (i / cols) * (cell + gap);
            Color tint = k == DecalKind::Sticker ? tints[i % 6] : colors::kWhite;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    Color c = thumb->image.Pixel(x, y);
                    // The sticker fills the middle 80 percent of its thumbnail. Taking off the 0.1
                    // margin and dividing by 0.8 maps a cell position back to the picture: x = 100
                    // of 200 lands on 128 of 256. The alpha there says how much of the tint
                    // applies.
                    if (k == DecalKind::Sticker) {
                        // Tint only the sticker, not the swatch behind it.
                        Color s =
                            cat.GetTexture(k, i)->image.Pixel(int((x / float(cell) - 0.1f) / 0.8f * 256),
                                                              int((y / float(cell) - 0.1f) / 0.8f * 256));
                        float inside =
                            (x > cell * 0.1f && x < cell * 0.9f && y > cell * 0.1f && y < cell * 0.9f) ? s.a
                                                                                                       : 0;
                        // The tint multiplies the colour, so white leaves the sticker as it is,
                        // and soft edges get only part of the tint.
                        c = Color(glm::mix(glm::vec3(c), glm::vec3(c) * glm::vec3(tint), inside), c.a);
                    }
                    // Blends the thumbnail over the sheet by its alpha, so transparent rounded
                    // corners show the dark background, and then writes the result as opaque.
                    Color bg = sheet.Pixel(ox + x, oy + y);
                    sheet.SetPixel(ox + x, oy + y, Color(glm::mix(glm::vec3(bg), glm::vec3(c), c.a), 1));
                }
        }
        std::string error;
        // The file name is picked by the enum value, so the names must stay in the order of the
        // enum.
        EXPECT_TRUE(SavePng(std::filesystem::path(folder) / files[int(k)], sheet, &error)) << error;
    }
}

}  // namespace
}  // namespace tv::content
