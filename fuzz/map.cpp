// The driving map (assets/maps/*.json): any bytes give a map or errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/MapData.h"
#include "platform/data/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    tv::JsonLoadResult loaded = tv::ParseJsonText(text, "maps/m.json");
    if (!loaded.json) return 0;
    tv::content::MapDataResult r = tv::content::ParseMapData(*loaded.json, "maps/m.json");
    // A rejected file must leave no half-read map behind; an accepted one has somewhere to start.
    if (!r.ok() && (!r.map.layout.roads.empty() || !r.map.spawnPoints.empty())) __builtin_trap();
    if (r.ok() && r.map.spawnPoints.empty()) __builtin_trap();
    return 0;
}
