/*
 * Turns the JSON list of rims on sale into design indices and prices, all or nothing: one bad
 * entry empties the whole list. RimsOnSale asks the engine's service for the list; the first call
 * goes through LoadRimListAsset to ParseRimList, and later calls return the stored vector. Parsing
 * hands its error back in the result, and the service is what logs it.
 */
#include "customization/RimList.h"

#include <nlohmann/json.hpp>

#include <set>

#include "content/Rims.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Log.h"

namespace tv {
namespace {

// Linear search by exact id; -1 means that no design has it.
int DesignIndexOf(std::string_view id) {
    for (int i = 0; i < content::RimDesignCount(); ++i) {
        if (content::RimDesignAt(i).id == id) return i;
    }
    return -1;
}

class RimSale final : public EngineService {
  public:
    const std::vector<RimOnSale>& List() {
        if (!loaded_) {
            // Set before the load, so a failed read is not tried again on the next call.
            loaded_ = true;
            RimListResult r = LoadRimListAsset();
            if (!r.ok()) Log::Error("The rims on sale cannot be read: {}", r.error);
            rims_ = std::move(r.rims);
        }
        return rims_;
    }

  private:
    bool loaded_ = false;
    std::vector<RimOnSale> rims_;
};

}  // namespace

RimListResult ParseRimList(const nlohmann::json& root, const std::string& fileLabel) {
    JsonReader reader(fileLabel, root);
    RimListResult result;
    // contains has to come before []: on a const json, operator[] with a missing key is undefined
    // behaviour.
    if (!root.is_object() || !root.contains("rims") || !root["rims"].is_array()) {
        result.error = fileLabel + ": 'rims' should be a list of rims";
        return result;
    }
    std::set<int> seen;
    const nlohmann::json& rims = root["rims"];
    for (std::size_t i = 0; i < rims.size(); ++i) {
        const std::string where = "rims[" + std::to_string(i) + "]";
        const nlohmann::json& entry = rims[i];
        if (!entry.is_object()) {
            reader.Fail(where, "should be an object with 'design' and 'price'");
            continue;
        }
        const std::string id = reader.String(entry, "design", "", where, true);
        const int price = reader.Int(entry, "price", 0, where, true);
        int design = -1;
        // Only a string is looked up, so a missing or mistyped design does not also get the "not a
        // rim design" message.
        if (entry.contains("design") && entry["design"].is_string()) {
            design = DesignIndexOf(id);
            if (design < 0) {
                reader.Fail(where, "'design' is '" + id + "', which is not a rim design");
            } else if (!seen.insert(design).second) {
                reader.Fail(where, "'design' '" + id + "' is on sale twice");
            }
        }
        if (price < 0) reader.Fail(where, "'price' is " + std::to_string(price) + "; it must be 0 or more");
        // A failed entry is pushed too, its design possibly -1; the clear below drops the whole
        // list once the reader holds a failure.
        result.rims.push_back({design, price});
    }
    if (!reader.ok()) {
        result.rims.clear();
        result.error = reader.FirstError();
    }
    return result;
}

RimListResult LoadRimListAsset(std::string_view logicalPath) {
    JsonLoadResult loaded = LoadJsonAsset(logicalPath);
    if (!loaded.json) return {{}, loaded.error};
    return ParseRimList(*loaded.json, std::string(logicalPath));
}

const std::vector<RimOnSale>& RimsOnSale() {
    return Engine::Current().GetService<RimSale>().List();
}

}  // namespace tv
