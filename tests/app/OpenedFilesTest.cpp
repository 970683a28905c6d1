// A headless run reads and writes only its own places: the data folder, the shipped assets and the
// player's settings override. It runs the real executable under strace and checks every file it asked
// to open, found or not (a look into /usr/share/fonts that fails is still a look outside).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

bool Under(const fs::path& path, const fs::path& root) {
    auto rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Files the system's libraries open for themselves; none of them is the game's choice.
bool OpenedByALibrary(const fs::path& path, const fs::path& home, const fs::path& configHome) {
    const std::string p = path.string();
    const std::string name = path.filename().string();
    // The dynamic loader and the shared libraries it maps (ICU's data is one of them: libicudata).
    if (p == "/etc/ld.so.cache" || p == "/etc/ld.so.preload" || name.ends_with(".so") ||
        name.find(".so.") != std::string::npos)
        return true;
    // Kernel interfaces: CPU counts, random bytes, the terminal.
    for (const char* kernel : {"/proc/", "/sys/", "/dev/"})
        if (p.rfind(kernel, 0) == 0) return true;
    // The C library's time zone (log timestamps) and locale and character-set data.
    for (const char* libc : {"/etc/localtime", "/usr/share/zoneinfo/", "/usr/lib/locale/",
                             "/usr/share/locale/", "/usr/lib/x86_64-linux-gnu/gconv/"})
        if (p.rfind(libc, 0) == 0) return true;
    // OpenAL Soft looks for its own settings in /etc, the XDG folders, the home folder and beside the
    // executable, whatever the game does.
    if (name == "alsoft.conf" || name == "alsoft.ini" || path == home / ".alsoftrc") return true;
    return path == configHome / "alsoft.conf";
}

TEST(OpenedFiles, AHeadlessRunOpensOnlyItsDataAssetsAndSettingsOverride) {
    ASSERT_EQ(std::system("strace -V >/dev/null 2>&1"), 0)
        << "strace is missing: run scripts/install-deps.sh";
    TempDir dir;
    const fs::path data = dir.path() / "data", home = dir.path() / "home", config = dir.path() / "config";
    const fs::path override = config / "tarvano" / "settings.json";
    const fs::path assets = fs::weakly_canonical(fs::path(TARVANO_SOURCE_DIR) / "assets");
    fs::create_directories(home);
    fs::create_directories(override.parent_path());
    std::ofstream(override) << "{}\n";
    const fs::path trace = dir.path() / "strace.txt";
    // Run from the temporary folder so that a relative open would show up as outside.
    std::string cmd =
        "cd " + dir.path().string() +
        // The leak checker of a sanitizer build cannot run under a tracer; the other checks still do.
        " && env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 HOME=" +
        home.string() + " XDG_CONFIG_HOME=" + config.string() +
        " XDG_DATA_HOME=" + (dir.path() / "xdg-data").string() +
        " TARVANO_ASSETS= strace -f -qq -e trace=open,openat,openat2,creat -o " + trace.string() + " " +
        TARVANO_EXE + " --headless --data-dir " + data.string() + " --frames 120 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::ifstream in(trace);
    // "1234 openat(AT_FDCWD, "/path", O_RDONLY) = 3", also when strace splits a call in two.
    const std::regex call(R"re((?:open|openat|openat2|creat)\([^"]*"((?:[^"\\]|\\.)*)")re");
    std::set<std::string> outside;
    std::set<fs::path> opened;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, call)) continue;
        fs::path path = fs::path(m[1].str());
        if (path.is_relative()) path = dir.path() / path;
        path = path.lexically_normal();
        opened.insert(path);
        if (Under(path, data) || Under(path, assets) || path == data || path == override) continue;
        if (OpenedByALibrary(path, home, config)) continue;
        outside.insert(path.string());
    }
    EXPECT_TRUE(outside.empty()) << "opened outside its folders: " << [&] {
        std::string all;
        for (const auto& p : outside) all += "\n  " + p;
        return all;
    }();
    // The run really did its reading: the shipped files, the override and the save all show up.
    for (const fs::path& expected : {assets / "cars.json", assets / "config" / "settings.json",
                                     assets / "localization" / "ui_table.tsv", override, data / "prefs.db"})
        EXPECT_TRUE(opened.count(expected)) << expected << " was never opened";
}

}  // namespace
}  // namespace tv::test
