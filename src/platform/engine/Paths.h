#pragma once
// Where the game keeps its files: the user's data folder (saves, logs), the config folder (settings
// overrides) and the read-only assets.
#include <filesystem>

namespace tv {

struct Paths {
    std::filesystem::path dataDir;    // $XDG_DATA_HOME/tarvano, or --data-dir
    std::filesystem::path configDir;  // $XDG_CONFIG_HOME/tarvano
    std::filesystem::path assetsDir;  // assets/ beside the executable's tree, or $TARVANO_ASSETS

    // Fills every folder from the environment; dataDirOverride wins when not empty.
    static Paths FromEnvironment(const std::filesystem::path& dataDirOverride = {});
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path FindAssetsDir();
};

}  // namespace tv
