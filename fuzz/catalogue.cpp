// The car catalogue (assets/cars.json): any bytes give cars or errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/CarCatalogue.h"
#include "platform/data/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    tv::JsonLoadResult loaded = tv::ParseJsonText(text, "cars.json");
    if (!loaded.json) return 0;
    tv::content::CarCatalogueResult r = tv::content::ParseCarCatalogue(*loaded.json, "cars.json");
    // A rejected file must leave no half-read cars behind.
    if (!r.ok() && !r.cars.empty()) __builtin_trap();
    return 0;
}
