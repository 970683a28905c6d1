#pragma once
// The options of one run of the game, and the command line of the tarvano executable that sets them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// Which advert, consent and reminder services a run installs. The command line settles Default: a window
// gets the desktop's, a headless run none. Options made in code (in-process tests, with or without a
// window) keep Default, which installs none, so they meet no consent form or promotion unless they ask.
enum class AdsMode { Default, Desktop, None };

struct Options {
    bool headless = false;
    std::string script;   // file, or "-" for standard input; empty: none
    std::string dataDir;  // empty: the user's data folder
    std::optional<std::uint64_t> seed;
    std::optional<long long> frames;  // quit after this many frames
    bool gles = false;                // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    AdsMode ads = AdsMode::Default;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // not empty: the command line was wrong
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace tv
