/*
 * Turns a JSON list of cars into checked car descriptions, or into a list of error messages. Both
 * loaders pass their loaded JSON through FromLoaded to ParseCarCatalogue, which runs one CarReader
 * per entry. All these readers write to one shared JsonReader, so reading goes on after a mistake
 * and a single run can report many. Values that fail are replaced by fallbacks only to keep the
 * reading going: one error anywhere empties the list of cars at the end. Callers therefore get
 * either a complete catalogue or none.
 */
#include "content/CarCatalogue.h"

#include <fmt/format.h>

#include <array>
#include <set>

#include "content/Rims.h"
#include "platform/assets/AssetReader.h"
#include "platform/data/JsonFile.h"

namespace tv::content {
namespace {

using nlohmann::json;

// Indexed by the BodyStyle value in both directions, so the order must follow the enumeration. The
// error text for 'bodyStyle' spells out the same names and must change along with this list.
constexpr std::array<std::string_view, kBodyStyleCount> kStyleNames = {
    "hatchback", "coupe", "sedan", "muscle", "sports", "pickup", "offroad", "supercar"};

// Far above any real gearbox; it keeps a typo from overflowing the float the vehicle uses.
constexpr double kMaxGearRatio = 20.0;

// Reads the fields of one car; every problem lands in the reader, so the caller sees them all.
class CarReader {
  public:
    // Keeps references to the reader and the car's JSON, so both must outlive this object. The
    // label is its own copy.
    CarReader(JsonReader& reader, const json& car, std::string where)
        : r_(reader), car_(car), where_(std::move(where)) {}

    // Does not stop at the first problem. The returned description may hold fallback values, so it
    // is only usable once the shared reader reports no errors.
    CarDescription Read() {
        CarDescription d;
        d.name = NonEmpty("name");
        d.displayName = NonEmpty("displayName");
        std::string style = r_.String(car_, "bodyStyle", "", where_, true);
        if (!style.empty() && !ParseBodyStyle(style, d.bodyStyle))
            r_.Fail(where_, fmt::format("'bodyStyle' is \"{}\"; use one of hatchback, coupe, sedan, muscle, "
                                        "sports, pickup, offroad, supercar",
                                        style));
        d.price = r_.Int(car_, "price", 0, where_, true);
        if (d.price < 0) r_.Fail(where_, fmt::format("'price' is {}; a price cannot be negative", d.price));
        // The fallback is itself a valid choice, so falling back does not add a second message
        // from the checks below.
        std::string currency = r_.String(car_, "currency", "cash", where_, true);
        if (currency == "cash")
            d.currency = Currency::Cash;
        else if (currency == "diamond")
            d.currency = Currency::Diamond;
        else
            r_.Fail(where_, fmt::format("'currency' is \"{}\"; use \"cash\" or \"diamond\"", currency));
        d.stockRim = r_.Int(car_, "stockRim", 0, where_, true);
        // The rim is an index into the rim designs, so with 12 designs the last valid value is 11.
        if (d.stockRim < 0 || d.stockRim >= RimDesignCount())
            r_.Fail(where_, fmt::format("'stockRim' is {}; the rim catalogue has designs 0 to {}", d.stockRim,
                                        RimDesignCount() - 1));
        d.rimScale = Ranged(car_, "rimScale", 1.0, 0.5, 1.5, where_, true);
        // Read without the required flag, like 'enabled' under nitro; the fallback is false here
        // and true there.
        d.offRoad = r_.Bool(car_, "offRoad", false, where_);
        ReadDimensions(d.dimensions);
        ReadColors(d.colors);
        ReadTuning(d.tuning);
        ReadScores(d.scores);
        return d;
    }

  private:
    std::string NonEmpty(const char* field) {
        std::string text = r_.String(car_, field, "", where_, true);
        // Reports only a string that is present and empty, as a missing field or one of another
        // type is a different mistake. The test for the key must come first, because indexing
        // constant JSON by an absent key is undefined.
        if (text.empty() && car_.contains(field) && car_[field].is_string())
            r_.Fail(where_, fmt::format("'{}' is empty; every car needs one", field));
        return text;
    }

    // Returns a reference into the parent, or to a shared empty object when the field is missing
    // or of the wrong type. Callers can then go on reading without a null check, and find no
    // fields there. The empty object is static so that the reference stays valid after the return.
    const json& Object(const json& parent, const char* field, const std::string& where) {
        static const json kEmpty = json::object();
        if (!r_.Require(parent, field, where)) return kEmpty;
        const json& o = parent[field];
        if (!o.is_object()) {
            r_.Fail(where, fmt::format("'{}' should be an object with fields", field));
            return kEmpty;
        }
        return o;
    }

    // Both bounds are allowed. A value outside them is reported and replaced: a 'rimScale' of 1.6
    // against 0.5 to 1.5 comes back as 1.0. Most callers pass the field's current value as the
    // fallback, so the structure's own default survives a mistake. The check is made in double,
    // before narrowing to float.
    float Ranged(const json& o, const char* field, double fallback, double lo, double hi,
                 const std::string& where, bool required = true) {
        double v = r_.Number(o, field, fallback, where, required);
        if (v < lo || v > hi) {
            r_.Fail(where, fmt::format("'{}' is {}; it must lie between {} and {}", field, v, lo, hi));
            return static_cast<float>(fallback);
        }
        return static_cast<float>(v);
    }

    void ReadDimensions(CarDimensions& m) {
        std::string where = where_ + ".dimensions";
        const json& o = Object(car_, "dimensions", where_);
        m.lengthM = Ranged(o, "lengthM", m.lengthM, 2.5, 7.0, where);
        m.widthM = Ranged(o, "widthM", m.widthM, 1.3, 2.6, where);
        m.heightM = Ranged(o, "heightM", m.heightM, 0.9, 2.6, where);
        m.wheelbaseM = Ranged(o, "wheelbaseM", m.wheelbaseM, 1.8, 4.5, where);
        m.trackM = Ranged(o, "trackM", m.trackM, 1.1, 2.3, where);
        m.rideHeightM = Ranged(o, "rideHeightM", m.rideHeightM, 0.05, 0.6, where);
        m.wheelRadiusM = Ranged(o, "wheelRadiusM", m.wheelRadiusM, 0.22, 0.6, where);
        m.wheelWidthM = Ranged(o, "wheelWidthM", m.wheelWidthM, 0.12, 0.45, where);
        // The checks below compare fields with each other, which means little if one of them is a
        // fallback. The reader is shared, so an error from an earlier car or field skips them too.
        if (!r_.ok()) return;
        // Shapes the model builder cannot make: wheels poking out of the ends or sides of the car.
        if (m.wheelbaseM + 2 * m.wheelRadiusM > m.lengthM)
            r_.Fail(where, fmt::format("'wheelbaseM' {} plus two wheel radii is longer than 'lengthM' {}",
                                       m.wheelbaseM, m.lengthM));
        // The track plus one wheel width is the distance between the tyres' outer faces. They may
        // stand out by 2 cm in total: 1.60 + 0.21 passes for a width of 1.80, while 1.60 + 0.25
        // does not.
        if (m.trackM + m.wheelWidthM > m.widthM + 0.02f)
            r_.Fail(where, fmt::format("'trackM' {} plus the wheel width is wider than 'widthM' {}", m.trackM,
                                       m.widthM));
        // Asks for the ride height plus 80% of a wheel's diameter: 0.5 m of ride height and a
        // radius of 0.5 m need at least 1.3 m.
        if (m.heightM < m.rideHeightM + 2 * m.wheelRadiusM * 0.8f)
            r_.Fail(where, fmt::format("'heightM' {} is too low for the wheels and ride height", m.heightM));
    }

    void Colour(const json& o, const char* field, Color& out, const std::string& where) {
        std::string hex = r_.String(o, field, "", where, true);
        // With no text to parse, the colour keeps the value it came in with.
        if (hex.empty()) return;
        if (!ParseHexColor(hex, out))
            r_.Fail(where,
                    fmt::format("'{}' is \"{}\"; write colours as \"#rrggbb\" or \"#rrggbbaa\"", field, hex));
    }

    void ReadColors(CarColors& c) {
        std::string where = where_ + ".colors";
        const json& o = Object(car_, "colors", where_);
        Colour(o, "body", c.body, where);
        Colour(o, "secondary", c.secondary, where);
        Colour(o, "glass", c.glass, where);
        Colour(o, "interior", c.interior, where);
        Colour(o, "caliper", c.caliper, where);
        Colour(o, "rim", c.rim, where);
    }

    void ReadTuning(CarTuning& t) {
        std::string where = where_ + ".tuning";
        const json& o = Object(car_, "tuning", where_);
        // Ranges keep every car near the validated vehicle model, where it stays stable.
        t.massKg = Ranged(o, "massKg", t.massKg, 700, 3500, where);
        t.maxEngineTorque = Ranged(o, "maxEngineTorque", t.maxEngineTorque, 80, 900, where);
        t.maxEngineRPM = Ranged(o, "maxEngineRPM", t.maxEngineRPM, 4000, 10000, where);
        t.maxspeed = Ranged(o, "maxspeed", t.maxspeed, 80, 400, where);
        t.finalRatio = Ranged(o, "finalRatio", t.finalRatio, 2.0, 6.0, where);
        std::string drive = r_.String(o, "drive", "rear", where, true);
        if (drive == "rear")
            t.drive = DriveType::Rear;
        else if (drive == "front")
            t.drive = DriveType::Front;
        else if (drive == "all")
            t.drive = DriveType::All;
        else
            r_.Fail(where, fmt::format("'drive' is \"{}\"; use \"rear\", \"front\" or \"all\"", drive));
        ReadGears(o, t, where);

        std::string sWhere = where + ".suspension";
        // Looked up inside 'tuning'. If that was missing, o is the shared empty object, nothing is
        // found here either, and the suspension keeps its defaults.
        const json& s = Object(o, "suspension", where);
        t.suspension.springForce = Ranged(s, "springForce", t.suspension.springForce, 15000, 90000, sWhere);
        t.suspension.damper = Ranged(s, "damper", t.suspension.damper, 1500, 12000, sWhere);
        t.suspension.targetPosition =
            Ranged(s, "targetPosition", t.suspension.targetPosition, 0.0, 1.0, sWhere);
        t.suspension.travelM = Ranged(s, "travelM", t.suspension.travelM, 0.08, 0.45, sWhere);

        std::string nWhere = where + ".nitro";
        const json& n = Object(o, "nitro", where);
        // Does not affect the fields below: they are required and range-checked even for a car
        // with nitro turned off.
        t.nitro.enabled = r_.Bool(n, "enabled", true, nWhere);
        t.nitro.consumptionPerSecond =
            Ranged(n, "consumptionPerSecond", t.nitro.consumptionPerSecond, 0.01, 2.0, nWhere);
        t.nitro.regenerateTimeSeconds =
            Ranged(n, "regenerateTimeSeconds", t.nitro.regenerateTimeSeconds, 0.0, 60.0, nWhere);
        t.nitro.torqueMultiplier = Ranged(n, "torqueMultiplier", t.nitro.torqueMultiplier, 1.0, 2.5, nWhere);
    }

    // Accepts 3 to 8 ratios, each positive and strictly smaller than the one before. A missing or
    // misshapen list leaves the default gears in place, since the old ones are cleared only after
    // that check. A bad entry stops the reading with the list part filled, which does no harm
    // because the error discards the whole catalogue.
    void ReadGears(const json& o, CarTuning& t, const std::string& where) {
        if (!r_.Require(o, "gearRatios", where)) return;
        const json& g = o["gearRatios"];
        if (!g.is_array() || g.size() < 3 || g.size() > 8) {
            r_.Fail(where, "'gearRatios' should be a list of 3 to 8 numbers, first gear first");
            return;
        }
        t.gearRatios.clear();
        for (std::size_t i = 0; i < g.size(); ++i) {
            // The type test has to come first, because converting a string to a number here would
            // throw.
            if (!g[i].is_number() || g[i].get<double>() <= 0 || g[i].get<double>() > kMaxGearRatio) {
                r_.Fail(where, fmt::format("'gearRatios' entry {} should be a positive number up to {}",
                                           i + 1, kMaxGearRatio));
                return;
            }
            float ratio = g[i].get<float>();
            // Equal ratios fail as well: 3.5, 2.1, 2.1 is rejected at entry 3, counting from 1 as
            // the message does. The test on i keeps back() from being called on an empty list.
            if (i > 0 && ratio >= t.gearRatios.back()) {
                r_.Fail(where,
                        fmt::format("'gearRatios' entry {} ({}) should be below the one before it ({})",
                                    i + 1, ratio, t.gearRatios.back()));
                return;
            }
            t.gearRatios.push_back(ratio);
        }
    }

    // The scores are read as given; nothing here derives them from the tuning or compares the two.
    void ReadScores(CarScores& s) {
        std::string where = where_ + ".scores";
        const json& o = Object(car_, "scores", where_);
        s.speed = Ranged(o, "speed", s.speed, 0, 100, where);
        s.handling = Ranged(o, "handling", s.handling, 0, 100, where);
        s.offroad = Ranged(o, "offroad", s.offroad, 0, 100, where);
    }

    JsonReader& r_;
    const json& car_;
    std::string where_;
};

// Allows 1 to 24 characters. The plain range comparisons do not depend on the locale, and they
// reject lower case, spaces and every byte of an accented letter.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 24) return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

std::string_view BodyStyleName(BodyStyle style) {
    // There is no range check, so the style must be one of the named values. The view points at a
    // string literal and stays valid for the whole run.
    return kStyleNames[static_cast<std::size_t>(style)];
}

// The match is exact, so "Sedan" is refused. On failure the output is left untouched.
bool ParseBodyStyle(std::string_view name, BodyStyle& out) {
    for (std::size_t i = 0; i < kStyleNames.size(); ++i) {
        if (kStyleNames[i] == name) {
            out = static_cast<BodyStyle>(i);
            return true;
        }
    }
    return false;
}

// Checks the outer shape, then every car, and gives back all cars or none. A result without errors
// holds at least one car, because an empty list counts as an error.
CarCatalogueResult ParseCarCatalogue(const nlohmann::json& root, const std::string& fileLabel) {
    CarCatalogueResult result;
    JsonReader reader(fileLabel, root);
    // The order matters: the key may be looked up only in an object, and indexed only once it is
    // known to exist.
    if (!root.is_object() || !root.contains("cars") || !root["cars"].is_array()) {
        reader.Fail("top level", "expected an object with a list 'cars'");
    } else if (root["cars"].empty()) {
        reader.Fail("cars", "the list is empty; the showroom needs at least one car");
    } else {
        std::set<std::string> names;
        const auto& cars = root["cars"];
        for (std::size_t i = 0; i < cars.size(); ++i) {
            std::string where = fmt::format("cars[{}]", i);
            if (!cars[i].is_object()) {
                reader.Fail(where, "should be an object describing one car");
                // Skips only this entry, so mistakes in later cars are still found.
                continue;
            }
            // Adds the name to the label before reading, so messages show both position and name,
            // as in "cars[2] (NAME)". The type test prevents a throw when the name is not a
            // string.
            if (cars[i].contains("name") && cars[i]["name"].is_string())
                where += " (" + cars[i]["name"].get<std::string>() + ")";
            CarDescription car = CarReader(reader, cars[i], where).Read();
            if (!car.name.empty()) {
                // Only well-formed names enter the set, so a malformed one gets a single message
                // even if it appears twice. For a repeated name, the later car takes the blame.
                if (!IsValidName(car.name))
                    reader.Fail(where, fmt::format("'name' \"{}\" must be upper-case letters, digits or '_' "
                                                   "(it prefixes saved keys)",
                                                   car.name));
                else if (!names.insert(car.name).second)
                    reader.Fail(where, fmt::format("'name' \"{}\" is used by an earlier car", car.name));
            }
            // Added even when it has errors; the check after the loop decides whether any car is
            // kept.
            result.cars.push_back(std::move(car));
        }
    }
    if (!reader.ok()) {
        result.cars.clear();
        result.errors = reader.errors();
        result.error = reader.FirstError();
    }
    return result;
}

namespace {
// Gives a failed load the same form as a failed parse, with the message in both error fields, so
// callers handle the two alike.
CarCatalogueResult FromLoaded(const JsonLoadResult& loaded, const std::string& fileLabel) {
    if (!loaded.json) {
        CarCatalogueResult result;
        result.error = loaded.error;
        result.errors = {loaded.error};
        return result;
    }
    return ParseCarCatalogue(*loaded.json, fileLabel);
}
}  // namespace

// The located path serves as the label, so messages name the place the asset was found rather than
// its logical name.
CarCatalogueResult LoadCarCatalogueAsset(std::string_view logicalPath) {
    return FromLoaded(LoadJsonAsset(logicalPath), Assets().Locate(logicalPath));
}

CarCatalogueResult LoadCarCatalogue(const std::filesystem::path& path) {
    return FromLoaded(LoadJsonFile(path), path.string());
}

std::filesystem::path DefaultCarCataloguePath() {
    return Assets().Locate(kCarCatalogueAsset);
}

}  // namespace tv::content
