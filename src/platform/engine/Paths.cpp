/*
 * Works out the data, config and assets folders from environment variables, with fallbacks for
 * each. FromEnvironment fills all three; nothing is created on disk here. The assets search tries
 * an override, then the folders above the executable, then a fixed fallback.
 */
#include "platform/engine/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tv {
namespace {
std::filesystem::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}
std::filesystem::path Home() {
    auto h = EnvPath("HOME");
    return h.empty() ? std::filesystem::temp_directory_path() : h;
}
}  // namespace

std::filesystem::path Paths::DefaultDataDir() {
    auto xdg = EnvPath("XDG_DATA_HOME");
    return (xdg.empty() ? Home() / ".local" / "share" : xdg) / "tarvano";
}

std::filesystem::path Paths::FindAssetsDir() {
    // The override is returned without checking that it exists.
    if (auto env = EnvPath("TARVANO_ASSETS"); !env.empty()) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/<preset>/tarvano, build/<preset>/tests/x, or an installed bin/ beside share/.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            // With the error code overload a failed check does not throw; it counts as not found
            // and the climb goes on. For /opt/x/bin/tarvano, bin is tried first, then /opt/x,
            // where share/tarvano/assets can match.
            if (std::filesystem::exists(dir / "assets" / "config" / "settings.json", ec))
                return dir / "assets";
            if (std::filesystem::exists(dir / "share" / "tarvano" / "assets", ec))
                return dir / "share" / "tarvano" / "assets";
        }
    }
#ifdef TARVANO_SOURCE_DIR
    return std::filesystem::path(TARVANO_SOURCE_DIR) / "assets";
#else
    // Relative, so it depends on the working directory.
    return "assets";
#endif
}

Paths Paths::FromEnvironment(const std::filesystem::path& dataDirOverride) {
    Paths p;
    p.dataDir = dataDirOverride.empty() ? DefaultDataDir() : dataDirOverride;
    auto xdgConfig = EnvPath("XDG_CONFIG_HOME");
    p.configDir = (xdgConfig.empty() ? Home() / ".config" : xdgConfig) / "tarvano";
    p.assetsDir = FindAssetsDir();
    return p;
}

}  // namespace tv
