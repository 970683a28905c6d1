/*
 * Reads and writes single pixels, moves images to and from PNG files, and makes textures from
 * files, plain colours or noise. Pixels are four bytes each in row order, and whatever the source,
 * an Image is filled first and then moved into a shared Texture. The two noise generators sum
 * octaves of wrapped Perlin noise: one blends two colours, the other stretches the result to the
 * full range and stores it as grey data.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace tv {

Color Image::Pixel(int x, int y) const {
    // Pixels short of the size (released after upload, or a malformed image) read as nothing.
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return colors::kClear;
    // Reading beyond an edge repeats the edge pixel, whereas SetPixel ignores such a position.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The multiplication is
    // done in size_t so that large images do not overflow int.
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return ColorFromRgba8(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if (rgba.size() < std::size_t(width) * std::size_t(height) * 4) return;
    std::uint32_t v = PackRgba8(c);
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    // The lowest byte of the packed value goes first in memory, whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff;
}

bool LoadPng(const std::filesystem::path& path, Image& out, std::string* error) {
    int w = 0, h = 0, comp = 0;
    // The final 4 makes stb_image deliver RGBA even for grey or RGB files; comp receives the
    // file's own channel count and is not used. On failure out keeps its old content.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
    if (!data) {
        if (error) *error = "cannot read image " + path.string() + ": " + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    if (image.empty() || image.rgba.size() < std::size_t(image.width) * image.height * 4) {
        if (error) *error = "cannot save an empty or short image to " + path.string();
        return false;
    }
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder could not be made, the write
    // below fails and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::shared_ptr<Texture> Texture::Create(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image = std::move(image);
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(Color c, std::string name) {
    Image img;
    img.width = img.height = 1;
    img.rgba.resize(4);
    img.SetPixel(0, 0, c);
    auto t = Create(std::move(img), std::move(name));
    // One pixel has no smaller levels to make.
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture> Texture::FromPng(const std::filesystem::path& path, std::string* error) {
    Image img;
    if (!LoadPng(path, img, error)) return nullptr;
    return Create(std::move(img), path.filename().string());
}

std::shared_ptr<Texture> NoiseTexture(int size, Color a, Color b, int frequency, int octaves,
                                      std::uint32_t seed) {
    size = std::clamp(size, 1, 4096);
    frequency = std::clamp(frequency, 1, 256);
    octaves = std::clamp(octaves, 1, 8);
    Image img;
    img.width = img.height = size;
    img.rgba.resize(std::size_t(size) * size * 4);
    // The seed picks a slice through 3D noise as well as the byte passed to stb_perlin. Seeds 1
    // and 257 share that byte but cut at 1.37 and 8.22, so they still differ.
    const float z = float(seed % 251) * 1.37f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0, amp = 1, norm = 0;
            int f = frequency;
            for (int o = 0; o < octaves; ++o, f *= 2, amp *= 0.5f) {
                float u = float(x) / size * f, v = float(y) / size * f;
                // Wrapping at the cell count makes the texture tile without seams.
                sum +=
                    amp * stb_perlin_noise3_wrap_nonpow2(u, v, z, f, f, 0, static_cast<unsigned char>(seed));
                // The sum of the weights, 1.875 for four octaves, brings the total back to about
                // -1..1 before it is mapped to 0..1.
                norm += amp;
            }
            float t = std::clamp(sum / norm * 0.5f + 0.5f, 0.0f, 1.0f);
            img.SetPixel(x, y, glm::mix(a, b, t));
        }
    }
    return Texture::Create(std::move(img), "noise");
}

namespace {
// Tileable fractal noise over a square, spread to 0..1.
std::vector<float> FractalNoise(int size, int frequency, int octaves, std::uint32_t seed) {
    std::vector<float> out(std::size_t(size) * size);
    const float z = float(seed % 251) * 1.37f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0, amp = 1;
            int f = frequency;
            for (int o = 0; o < octaves; ++o, f *= 2, amp *= 0.5f) {
                const float u = float(x) / float(size) * float(f), v = float(y) / float(size) * float(f);
                sum +=
                    amp * stb_perlin_noise3_wrap_nonpow2(u, v, z, f, f, 0, static_cast<unsigned char>(seed));
            }
            out[std::size_t(y) * size + x] = sum;
        }
    // Stretching by the actual extremes makes a weight sum needless. With a low of -0.5 and a high
    // of 0.7, a value of 0.1 becomes 0.6 / 1.2 = 0.5. The floor on range avoids dividing by zero
    // when all values are equal.
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    const float min = *lo, range = std::max(*hi - *lo, 1e-6f);
    for (float& v : out) v = (v - min) / range;
    return out;
}
}  // namespace

std::shared_ptr<Texture> CloudDensityTexture(int size, std::uint32_t seed) {
    size = std::clamp(size, 4, 2048);
    // Four cells and five octaves give 4, 8, 16, 32 and 64 cells across, all whole numbers, so the
    // result tiles.
    const std::vector<float> density = FractalNoise(size, 4, 5, seed);
    Image img;
    img.width = img.height = size;
    img.rgba.resize(std::size_t(size) * size * 4);
    for (std::size_t i = 0; i < density.size(); ++i) {
        const auto v = std::uint8_t(std::lround(density[i] * 255.0f));
        img.rgba[i * 4 + 0] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = v;
        img.rgba[i * 4 + 3] = 255;
    }
    auto t = Texture::Create(std::move(img), "clouds");
    t->srgb = false;
    t->blendMips = false;  // soft shapes: a level's step does not show
    return t;
}

}  // namespace tv
