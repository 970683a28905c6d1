// The settings file (shipped and the player's settings.json), applied over the defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameConfig.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tv::Log::Init({}, false);  // thousands of error lines a second are no use to anyone
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::GameConfig config;
    std::string text(reinterpret_cast<const char*>(data), size);
    config.LoadText(text, "settings.json");
    tv::UrlOpener opener;
    opener.Open(config.values().storePageUrl);
    return 0;
}
