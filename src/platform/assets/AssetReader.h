#pragma once
// The one way the game reads what ships with it: fonts, shaders, the string table, data files and maps,
// each named by a logical path such as "fonts/DejaVuSans.ttf", "cars.json" or "shaders/mesh.frag"
// (forward slashes, relative to the asset root; no absolute paths, no "..", no empty or "." parts).
// A desktop build reads them from the assets folder found beside the executable or in the source tree
// (Paths::FindAssetsDir); another platform installs its own AssetSource (an Android build reads its
// packaged assets) and no loader changes. The player's own files (saves, logs, the settings override)
// are not assets: they are plain files under Paths.
//
// One reader per engine, reached through Assets(); any loader on any thread may call it. It records
// every asset it was asked for, so that tests and tools can see what a run opened.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"

namespace tv {

struct AssetData {
    std::optional<std::string> bytes;
    std::string location;  // where the asset was (or would have been) found, for messages
    std::string error;     // "asset 'fonts/x.ttf': no such file (looked for /…/assets/fonts/x.ttf)"
    explicit operator bool() const { return bytes.has_value(); }
};

// Where asset bytes come from. Paths reaching a source are already validated.
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // False with a short reason ("no such file", "is a folder") when the asset cannot be read.
    virtual bool Read(std::string_view logicalPath, std::string& bytes, std::string& why) const = 0;
    virtual bool Exists(std::string_view logicalPath) const = 0;
    // Logical paths of the files directly inside a folder ("" is the root), sorted.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    // The place a path maps to, as a person would look for it.
    virtual std::string Locate(std::string_view logicalPath) const = 0;
};

// Assets as files under one folder.
class FolderAssetSource final : public AssetSource {
  public:
    explicit FolderAssetSource(std::filesystem::path root) : root_(std::move(root)) {}
    bool Read(std::string_view logicalPath, std::string& bytes, std::string& why) const override;
    bool Exists(std::string_view logicalPath) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::string Locate(std::string_view logicalPath) const override;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// Assets held in memory, by logical path: tests, tools, and the pattern a packaged source follows.
class MemoryAssetSource final : public AssetSource {
  public:
    MemoryAssetSource& Add(std::string logicalPath, std::string bytes);
    bool Read(std::string_view logicalPath, std::string& bytes, std::string& why) const override;
    bool Exists(std::string_view logicalPath) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::string Locate(std::string_view logicalPath) const override;

  private:
    std::map<std::string, std::string, std::less<>> files_;
};

// Empty when the logical path is acceptable, otherwise why not.
std::string ValidateAssetPath(std::string_view logicalPath);

class AssetReader : public EngineService {
  public:
    AssetReader();  // files under Paths::FindAssetsDir()
    explicit AssetReader(std::unique_ptr<AssetSource> source);
    ~AssetReader() override;

    void SetSource(std::unique_ptr<AssetSource> source);
    AssetData Read(std::string_view logicalPath);
    bool Exists(std::string_view logicalPath) const;
    std::vector<std::string> List(std::string_view folder) const;
    std::string Locate(std::string_view logicalPath) const;

    struct Opened {
        std::string path;  // logical
        bool found = false;
    };
    // Every Read since the start (or the last ClearRecord), in order.
    std::vector<Opened> opened() const;
    void ClearRecord();

  private:
    mutable std::mutex mutex_;
    std::unique_ptr<AssetSource> source_;
    std::vector<Opened> opened_;
};

// The current engine's asset reader; with no engine (tools, benchmarks), one reader of the default
// folder for the whole process.
AssetReader& Assets();

}  // namespace tv
