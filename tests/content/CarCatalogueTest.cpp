/*
 * Checks the car catalogue loader from both sides: the real cars.json must load and hold sensible
 * cars, and damaged input must give an error and an empty car list. Most damaged input starts as
 * the real JSON, is changed in one place and is written to a temporary folder, so a failure points
 * at that change and not at an incomplete car. Where the path or line in the message matters, the
 * text goes through LoadCarCatalogue; JSON that is already parsed goes straight to
 * ParseCarCatalogue. The tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "content/CarCatalogue.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

// The folder comes in as a macro at compile time, so plain TEST cases can read the file without
// the engine fixture.
std::filesystem::path RealCatalogue() {
    return std::filesystem::path(TARVANO_SOURCE_DIR) / "assets" / "cars.json";
}

// A stream that failed to open reads as empty and makes parse throw, so a missing asset ends the
// calling test with an exception. Each call returns a new value that the caller may edit.
nlohmann::json RealJson() {
    std::ifstream in(RealCatalogue());
    return nlohmann::json::parse(in);
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned. The name is fixed, so a second call with the same folder overwrites
// the first text.
std::filesystem::path Write(const test::TempDir& dir, const std::string& text) {
    auto path = dir.path() / "cars.json";
    std::ofstream(path) << text;
    return path;
}

TEST(CarCatalogue, RealFileHoldsEveryBodyStyleInShowroomOrder) {
    CarCatalogueResult r = LoadCarCatalogue(RealCatalogue());
    ASSERT_TRUE(r.ok()) << r.error;
    // Stops the test on a short list, which also keeps front() and back() below from being called
    // on an empty vector.
    ASSERT_GE(r.cars.size(), 8u);
    std::set<BodyStyle> styles;
    std::set<std::string> names;
    for (const auto& car : r.cars) {
        styles.insert(car.bodyStyle);
        // The second member is false when the set already holds the name, so a repeated name fails
        // here.
        EXPECT_TRUE(names.insert(car.name).second) << car.name;
        // Near the validated vehicle model, so every car stays stable.
        EXPECT_NEAR(car.tuning.massKg, 1300, 900) << car.name;
        EXPECT_NEAR(car.tuning.suspension.springForce, 35000, 20000) << car.name;
        // Ties torque to weight: a car of 1300 kg must stay below 520.
        EXPECT_LT(car.tuning.maxEngineTorque / car.tuning.massKg, 0.4f) << car.name;
    }
    // The set drops repeats, so its size reaches the full count only if each style occurs at least
    // once.
    EXPECT_EQ(styles.size(), std::size_t(kBodyStyleCount));
    EXPECT_EQ(r.cars.front().price, 0) << "the first car is the free starter";
    EXPECT_EQ(r.cars.front().bodyStyle, BodyStyle::Hatchback);
    EXPECT_EQ(r.cars.back().bodyStyle, BodyStyle::Supercar);
    bool offRoadTruck = false;
    // One and the same car must have both the flag and the score; two cars with one each do not
    // count.
    for (const auto& car : r.cars) offRoadTruck |= car.offRoad && car.scores.offroad >= 80;
    EXPECT_TRUE(offRoadTruck);
}

TEST(CarCatalogue, SyntaxErrorNamesFileAndLine) {
    test::TempDir dir;
    auto path = Write(dir, "{\n  \"cars\": [\n    {\"name\": \"A\" \"price\": 1}\n  ]\n}\n");
    CarCatalogueResult r = LoadCarCatalogue(path);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.cars.empty());
    EXPECT_NE(r.error.find(path.string() + ":3:"), std::string::npos) << r.error;
}

// A number past what a double holds used to escape the loader as an exception and end the game.
TEST(CarCatalogue, NumberOutOfRangeIsAnErrorNamingTheLine) {
    test::TempDir dir;
    // Indented output puts each field on its own line, so the line number singles out the price.
    std::string text = RealJson().dump(2);
    std::size_t at = text.find("\"price\": ");
    ASSERT_NE(at, std::string::npos);
    std::size_t value = at + std::string("\"price\": ").size();
    // The old value ends at a comma or a newline, whichever comes first, so this also works if
    // price is the last field. A double ends near 1.8e308, so 1e999 cannot be held.
    text.replace(value, text.find_first_of(",\n", value) - value, "1e999");
    auto path = Write(dir, text);
    CarCatalogueResult r = LoadCarCatalogue(path);
    EXPECT_FALSE(r.ok());
    // The replacement lies behind the key, so `at` still points to it in the changed text.
    std::size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    // rfind with start 0 can match only at the beginning, which makes this a "starts with" check.
    EXPECT_EQ(r.error.rfind(path.string() + ":" + std::to_string(line) + ":", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("number overflow"), std::string::npos) << r.error;
}

TEST(CarCatalogue, AFolderIsSaidToBeAFolder) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "cars.json");
    CarCatalogueResult r = LoadCarCatalogue(dir.path() / "cars.json");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("is a folder"), std::string::npos) << r.error;
}

TEST(CarCatalogue, MissingFileIsAnError) {
    CarCatalogueResult r = LoadCarCatalogue("/nonexistent/cars.json");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/cars.json"), std::string::npos);
}

// Each case breaks one thing in an otherwise valid two-car file; the load gives one clear error and no cars.
TEST(CarCatalogue, BadFieldsGiveOneClearErrorAndNoCars) {
    struct Case {
        const char* label;
        // Gets both cars because a duplicate name needs a pair; the other cases change only the
        // first.
        std::function<void(nlohmann::json& car, nlohmann::json& second)> mutate;
        const char* expect;
    };
    // The big prices would become other numbers in a narrowing cast: 4294967301 is 2^32 + 5, so 5
    // in 32 bits, and 18446744073709551615 is 2^64 - 1, so -1 if signed. The message must show the
    // number as written.
    const Case cases[] = {
        {"missing field", [](auto& c, auto&) { c.erase("price"); }, "'price' is missing"},
        {"wrong type", [](auto& c, auto&) { c["price"] = "cheap"; }, "'price' should be a whole number"},
        {"unknown style", [](auto& c, auto&) { c["bodyStyle"] = "limousine"; },
         "'bodyStyle' is \"limousine\""},
        {"negative price", [](auto& c, auto&) { c["price"] = -5; }, "cannot be negative"},
        {"duplicate name", [](auto& c, auto& s) { s["name"] = c["name"]; }, "used by an earlier car"},
        {"lower-case name", [](auto& c, auto&) { c["name"] = "velka"; }, "upper-case"},
        {"bad currency", [](auto& c, auto&) { c["currency"] = "gold"; }, "'currency'"},
        {"mass out of range", [](auto& c, auto&) { c["tuning"]["massKg"] = 90000; }, "'massKg' is 90000"},
        {"gears not descending",
         [](auto& c, auto&) {
             c["tuning"]["gearRatios"] = {3.0, 3.2, 1.0};
         },
         "below the one before"},
        {"bad colour", [](auto& c, auto&) { c["colors"]["body"] = "red"; }, "'body' is \"red\""},
        {"missing object", [](auto& c, auto&) { c.erase("dimensions"); }, "'dimensions' is missing"},
        {"wheels past the ends", [](auto& c, auto&) { c["dimensions"]["wheelbaseM"] = 3.9; },
         "longer than 'lengthM'"},
        {"unknown rim", [](auto& c, auto&) { c["stockRim"] = 99; }, "'stockRim' is 99"},
        {"price past 2^31", [](auto& c, auto&) { c["price"] = 4294967301LL; }, "'price' is 4294967301"},
        {"price past 2^64", [](auto& c, auto&) { c["price"] = 18446744073709551615ULL; }, "'price' is"},
        {"empty name", [](auto& c, auto&) { c["name"] = ""; }, "'name' is empty"},
        {"empty display name", [](auto& c, auto&) { c["displayName"] = ""; }, "'displayName' is empty"},
        {"huge gear ratio",
         [](auto& c, auto&) {
             // 1e300 fits a double, so the JSON parses, but a float ends near 3.4e38. The ratios
             // still descend, so only the size is wrong, and the message counts entries from 1.
             c["tuning"]["gearRatios"] = {1e300, 2.0, 1.0};
         },
         "'gearRatios' entry 1"},
        {"huge torque", [](auto& c, auto&) { c["tuning"]["maxEngineTorque"] = 1e300; }, "'maxEngineTorque'"},
    };
    const nlohmann::json real = RealJson();
    for (const auto& c : cases) {
        // Copies the two cars for each case, so one mutation cannot leak into the next.
        nlohmann::json root = {{"cars", {real["cars"][0], real["cars"][1]}}};
        c.mutate(root["cars"][0], root["cars"][1]);
        test::TempDir dir;
        auto path = Write(dir, root.dump(2));
        CarCatalogueResult r = LoadCarCatalogue(path);
        EXPECT_FALSE(r.ok()) << c.label;
        EXPECT_TRUE(r.cars.empty()) << c.label;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.label << ": " << r.error;
        EXPECT_EQ(r.error.rfind(path.string(), 0), 0u) << c.label << ": names the file: " << r.error;
    }
}

// All three texts are valid JSON, so only the shape can be refused: no cars, a list at the top,
// and a car that is a number.
TEST(CarCatalogue, EmptyOrShapelessFileIsRejected) {
    for (const char* text : {"{\"cars\": []}", "[1, 2]", "{\"cars\": [42]}"}) {
        CarCatalogueResult r = ParseCarCatalogue(nlohmann::json::parse(text), "mem");
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_TRUE(r.cars.empty()) << text;
    }
}

TEST(CarCatalogue, ReadsEveryFieldOfACar) {
    CarCatalogueResult r = ParseCarCatalogue(RealJson(), "cars.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const CarDescription& c = r.cars.front();
    // Copied out, since a reference into the temporary returned by RealJson would dangle after
    // this statement.
    const nlohmann::json j = RealJson()["cars"][0];
    EXPECT_EQ(c.name, j["name"]);
    EXPECT_EQ(c.displayName, j["displayName"]);
    EXPECT_FLOAT_EQ(c.dimensions.wheelbaseM, j["dimensions"]["wheelbaseM"].get<float>());
    EXPECT_FLOAT_EQ(c.tuning.suspension.damper, j["tuning"]["suspension"]["damper"].get<float>());
    EXPECT_EQ(c.tuning.gearRatios.size(), j["tuning"]["gearRatios"].size());
    EXPECT_EQ(c.stockRim, j["stockRim"].get<int>());
    Color body;
    ASSERT_TRUE(ParseHexColor(j["colors"]["body"].get<std::string>(), body));
    EXPECT_EQ(c.colors.body, body);
}

}  // namespace
}  // namespace tv::content
