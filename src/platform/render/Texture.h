#pragma once
// Images on the CPU (RGBA8, rows top to bottom) and textures built on them. A Texture is uploaded by
// the Renderer the first time it is drawn and again whenever its version changes; call Changed()
// after editing pixels. Textures are shared assets: hold them through std::shared_ptr.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace tv {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    bool empty() const { return width <= 0 || height <= 0; }
    Color Pixel(int x, int y) const;  // clamped to the edges; transparent black when empty
    void SetPixel(int x, int y, Color c);
};

// PNG through stb_image / stb_image_write. Errors come back as text, never as an exception.
bool LoadPng(const std::filesystem::path& path, Image& out, std::string* error = nullptr);
bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

enum class TextureWrap { Repeat, Clamp };

class Texture {
  public:
    std::string name;
    Image image;
    TextureWrap wrap = TextureWrap::Repeat;
    bool linearFilter = true;
    bool mipmaps = true;
    // Off: each pixel reads the one nearest mip level (one bilinear lookup instead of two). For detail
    // that fades out before the step between levels could show.
    bool blendMips = true;
    // Colour authored in sRGB (the sampler hands shaders linear values). Off for data that is not a
    // colour (detail factors, cloud density): sampled as stored.
    bool srgb = true;
    // Frees the pixels once the renderer has them (the size stays). Only for textures nothing else
    // reads; set new pixels and call Changed() to upload again.
    bool releaseAfterUpload = false;

    static std::shared_ptr<Texture> Create(Image image, std::string name = {});
    static std::shared_ptr<Texture> Solid(Color c, std::string name = {});
    static std::shared_ptr<Texture> FromPng(const std::filesystem::path& path, std::string* error = nullptr);

    int width() const { return image.width; }
    int height() const { return image.height; }
    std::uint64_t version() const { return version_; }
    void Changed() { ++version_; }

  private:
    std::uint64_t version_ = 1;
};

// A seamless value-noise texture between two colours (grass, asphalt, concrete), deterministic for a
// seed. frequency is noise cells across the texture (a whole number keeps it tileable).
std::shared_ptr<Texture> NoiseTexture(int size, Color a, Color b, int frequency = 8, int octaves = 4,
                                      std::uint32_t seed = 1);
// A tileable cloud density texture (not sRGB, grey), spread over the whole 0..1 range so that a cover
// threshold means the same for any seed.
std::shared_ptr<Texture> CloudDensityTexture(int size = 256, std::uint32_t seed = 7);

}  // namespace tv
