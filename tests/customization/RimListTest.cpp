/*
 * Checks the list of rims on sale, both as shipped and as parsed from broken JSON. The shipped
 * file must offer each known design once, at strictly rising prices. Each broken sample must give
 * an error naming the file and field, with an empty list.
 */
#include "customization/RimList.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "content/Rims.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class RimListTest : public EngineFixture {};

TEST_F(RimListTest, ShippedFileSellsEveryDesignOnceAtRisingPrices) {
    RimListResult shipped = LoadRimListAsset();
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    ASSERT_EQ(static_cast<int>(shipped.rims.size()), content::RimDesignCount());
    // One flag per design. The list is as long as the number of designs, so when no flag stays
    // false no design can appear twice.
    std::vector<bool> seen(shipped.rims.size(), false);
    for (std::size_t i = 0; i < shipped.rims.size(); ++i) {
        seen[static_cast<std::size_t>(shipped.rims[i].design)] = true;
        if (i > 0) {
            EXPECT_GT(shipped.rims[i].price, shipped.rims[i - 1].price);
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST_F(RimListTest, ProblemsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"wheels": []})", "rims.json: 'rims' should be a list of rims"},
        {R"({"rims": [{"design": "classic5"}]})", "rims.json: rims[0]: 'price' is missing"},
        {R"({"rims": [{"design": "classic5", "price": 10}, {"design": "wagon", "price": 20}]})",
         "rims.json: rims[1]: 'design' is 'wagon', which is not a rim design"},
        {R"({"rims": [{"design": "aero", "price": 10}, {"design": "aero", "price": 20}]})",
         "rims.json: rims[1]: 'design' 'aero' is on sale twice"},
        {R"({"rims": [{"design": "aero", "price": -5}]})",
         "rims.json: rims[0]: 'price' is -5; it must be 0 or more"},
        {R"({"rims": [{"design": 3, "price": 5}]})", "rims.json: rims[0]: 'design' should be text, not"},
        {R"({"rims": [7]})", "rims.json: rims[0]: should be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RimListResult r = ParseRimList(nlohmann::json::parse(c.text), "rims.json");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets an expected text stop early, as the one ending in "not" does.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_TRUE(r.rims.empty()) << "a broken file sells nothing, not half a list";
    }
}

}  // namespace
}  // namespace tv::test
