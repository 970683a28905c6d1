#pragma once
// The rims the garage sells, in the order the rims editor shows them, each with its cash price. The
// designers' file is assets/customization/rims.json:
//   {"rims": [{"design": "classic5", "price": 2500}, ...]}
// where `design` is a rim design id of content/Rims.h. A car's rim list is its own stock rim (entry 0,
// never sold) followed by these, so entry i + 1 of a car is entry i here.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr std::string_view kRimsAsset = "customization/rims.json";

struct RimOnSale {
    int design = 0;  // index into the rim designs (content/Rims.h)
    int price = 0;   // cash
};

struct RimListResult {
    std::vector<RimOnSale> rims;  // empty whenever error is set
    std::string error;            // the first problem, naming the file and the field
    bool ok() const { return error.empty(); }
};

RimListResult ParseRimList(const nlohmann::json& root, const std::string& fileLabel);
RimListResult LoadRimListAsset(std::string_view logicalPath = kRimsAsset);

// The shipped list, read once per engine. A broken file is logged once and sells nothing (every car
// keeps its stock rim only).
const std::vector<RimOnSale>& RimsOnSale();

}  // namespace tv
