/*
 * Turns a JSON description of landmarks into placement structs, checking types and ranges on the
 * way. The loader fetches the JSON asset and passes it to the parser, which walks it section by
 * section through a small helper class wrapped round one shared JSON reader. A failed read records
 * its path and message there and still hands back a usable value or a null pointer, so the walk
 * carries on. Only when the reader holds no errors at the end are the placements handed over;
 * otherwise the result carries the error list and the first error.
 */
#include "content/LandmarkData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data/JsonFile.h"

namespace tv::content {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPieces = 64;  // of one kind: more is a typo, not a harbour

// Names a value's type for the end of an error message; numbers and booleans are printed as they
// are, so the message reads "not 12.5" or "not true".
std::string What(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return v.dump();
}

// Field reads that record "path: what is wrong" and go on, so one run finds every problem.
class Fields {
  public:
    // Keeps a reference, so the reader must outlive this object.
    Fields(JsonReader& r, float reachM) : r_(r), reach_(reachM) {}

    void Fail(const std::string& at, const std::string& what) { r_.Fail(at, what); }

    // The pointer leads into the JSON tree and is valid only while that tree lives. The contains
    // test has to come first, since indexing a const json with a missing key is undefined. A field
    // that is present but null counts as found, and the caller's type check then reports it.
    const json* Get(const json& o, const std::string& at, const char* field, bool required) {
        if (o.contains(field)) return &o[field];
        if (required) Fail(Join(at, field), "is missing");
        return nullptr;
    }

    // On failure gives lo, which keeps the result in range for whatever is computed from it next.
    float Number(const json& v, const std::string& at, float lo, float hi) {
        if (!v.is_number()) {
            Fail(at, "should be a number, not " + What(v));
            return lo;
        }
        const double d = v.get<double>();
        // Negating the whole test also rejects NaN, for which both comparisons are false.
        if (!(d >= lo && d <= hi)) {
            Fail(at, fmt::format("is {:g}; it must lie between {:g} and {:g}", d, lo, hi));
            return lo;
        }
        return static_cast<float>(d);
    }
    // The fallback is used only when the field is absent, and is not range-checked. A field that
    // is present but bad records an error and gives lo.
    float Number(const json& o, const std::string& at, const char* field, float lo, float hi,
                 float fallback) {
        const json* v = Get(o, at, field, false);
        return v ? Number(*v, Join(at, field), lo, hi) : fallback;
    }

    int Count(const json& o, const std::string& at, const char* field, int lo, int hi) {
        const json* v = Get(o, at, field, true);
        if (!v) return lo;
        // A value written as 2.0 is stored as a float and refused. The range is tested as long
        // long, so a large number is not cut down to int before it is checked.
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Fail(Join(at, field),
                 fmt::format("should be a whole number from {} to {}, not {}", lo, hi, What(*v)));
            return lo;
        }
        return v->get<int>();
    }

    // The second number is the world z but lands in the vec2's y, so .y means z in every place
    // read here.
    glm::vec2 Place(const json& v, const std::string& at) {
        if (!v.is_array() || v.size() != 2) {
            Fail(at, "should be a list of two numbers [x, z], not " + What(v));
            return glm::vec2(0.0f);
        }
        return {Number(v[0], at + "[0]", -reach_, reach_), Number(v[1], at + "[1]", -reach_, reach_)};
    }
    glm::vec2 Place(const json& o, const std::string& at, const char* field) {
        const json* v = Get(o, at, field, true);
        return v ? Place(*v, Join(at, field)) : glm::vec2(0.0f);
    }

    glm::vec3 Point(const json& v, const std::string& at, float loY, float hiY) {
        if (!v.is_array() || v.size() != 3) {
            Fail(at, "should be a list of three numbers [x, y, z], not " + What(v));
            return glm::vec3(0.0f);
        }
        return {Number(v[0], at + "[0]", -reach_, reach_), Number(v[1], at + "[1]", loY, hiY),
                Number(v[2], at + "[2]", -reach_, reach_)};
    }

    LandmarkPose Pose(const json& o, const std::string& at) {
        return {Place(o, at, "position"), Number(o, at, "yawDeg", -360.0f, 360.0f, 0.0f)};
    }

    LandmarkRect Rect(const json& o, const std::string& at) {
        LandmarkRect r{Place(o, at, "min"), Place(o, at, "max")};
        // A corner that failed to read comes back as (0, 0), so the order is compared only while
        // the reader has no errors; otherwise one bad corner could bring a second, misleading
        // message. The comparison is strict: a rectangle with no width or depth is refused.
        if (r_.ok() && !(r.min.x < r.max.x && r.min.y < r.max.y)) Fail(at, "min must lie south-west of max");
        return r;
    }

    // Null means there is nothing to read, either because the field is absent or because a wrong
    // type has just been reported, so callers simply skip the section.
    const json* Object(const json& o, const std::string& at, const char* field, bool required) {
        const json* v = Get(o, at, field, required);
        if (v && !v->is_object()) {
            Fail(Join(at, field), "should be an object, not " + What(*v));
            return nullptr;
        }
        return v;
    }

    // Calls each(item, "field[i]") for every entry of an optional list.
    template <class Each>
    void List(const json& o, const std::string& at, const char* field, std::size_t atMost, Each each) {
        const json* v = Get(o, at, field, false);
        if (!v) return;
        const std::string here = Join(at, field);
        if (!v->is_array()) return Fail(here, "should be a list, not " + What(*v));
        // An overlong list is refused whole and none of its entries are read: with a limit of 64,
        // 64 entries pass and 65 give a single error.
        if (v->size() > atMost)
            return Fail(here, fmt::format("has {} entries; at most {}", v->size(), atMost));
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], fmt::format("{}[{}]", here, i));
    }
    template <class Each>
    void Objects(const json& o, const std::string& at, const char* field, Each each) {
        List(o, at, field, kMaxPieces, [&](const json& item, const std::string& here) {
            if (item.is_object())
                each(item, here);
            else
                Fail(here, "should be an object, not " + What(item));
        });
    }

    // Top-level fields have an empty parent path, so "harbour" gets no leading dot, while
    // "harbour" and "quay" give "harbour.quay".
    static std::string Join(const std::string& at, const char* field) {
        return at.empty() ? std::string(field) : at + "." + field;
    }

  private:
    JsonReader& r_;
    float reach_;
};

// The quay is required once a harbour is given; the other lists may be absent. Optional numbers
// pass the current value in out as their fallback, so an absent field keeps the struct's default.
void ReadHarbour(Fields& f, const json& h, LandmarkPlacements& out) {
    const std::string at = "harbour";
    if (const json* q = f.Object(h, at, "quay", true)) {
        out.quay = f.Rect(*q, "harbour.quay");
        out.quayHeightM = f.Number(*q, "harbour.quay", "heightM", 0.3f, 4.0f, out.quayHeightM);
        out.bollardSpacingM =
            f.Number(*q, "harbour.quay", "bollardSpacingM", 4.0f, 100.0f, out.bollardSpacingM);
    }
    f.Objects(h, at, "cranes",
              [&](const json& o, const std::string& here) { out.cranes.push_back(f.Pose(o, here)); });
    f.Objects(h, at, "containerStacks", [&](const json& o, const std::string& here) {
        ContainerStack s{f.Pose(o, here), f.Count(o, here, "rows", 1, 8), f.Count(o, here, "columns", 1, 8),
                         f.Count(o, here, "levels", 1, 5)};
        out.containerStacks.push_back(s);
    });
    f.Objects(h, at, "warehouses", [&](const json& o, const std::string& here) {
        Warehouse w{f.Pose(o, here), {}};
        const json* size = f.Get(o, here, "sizeM", true);
        if (size && (!size->is_array() || size->size() != 3))
            f.Fail(here + ".sizeM",
                   "should be a list of three numbers [width, height, depth], not " + What(*size));
        else if (size)
            for (int i = 0; i < 3; ++i)
                w.sizeM[i] = f.Number((*size)[static_cast<std::size_t>(i)],
                                      fmt::format("{}.sizeM[{}]", here, i), 4.0f, 150.0f);
        // Added even if its size was bad; the recorded error keeps the whole set from being handed
        // over.
        out.warehouses.push_back(w);
    });
}

void ReadAirfield(Fields& f, const json& a, LandmarkPlacements& out) {
    const std::string at = "airfield";
    if (const json* r = f.Object(a, at, "runway", true)) {
        out.runwayFrom = f.Place(*r, "airfield.runway", "from");
        out.runwayTo = f.Place(*r, "airfield.runway", "to");
        out.runwayWidthM = f.Number(*r, "airfield.runway", "widthM", 10.0f, 120.0f, out.runwayWidthM);
        if (glm::distance(out.runwayFrom, out.runwayTo) < 100.0f)
            f.Fail("airfield.runway", "'from' and 'to' must lie at least 100 m apart");
    }
    f.Objects(a, at, "pavedAreas",
              [&](const json& o, const std::string& here) { out.pavedAreas.push_back(f.Rect(o, here)); });
    f.Objects(a, at, "hangars",
              [&](const json& o, const std::string& here) { out.hangars.push_back(f.Pose(o, here)); });
    if (const json* w = f.Object(a, at, "windsock", false)) out.windsock = f.Pose(*w, "airfield.windsock");
    f.Objects(a, at, "planes",
              [&](const json& o, const std::string& here) { out.planes.push_back(f.Pose(o, here)); });
    // No planes at all is accepted, but one or three is an error.
    if (!out.planes.empty() && out.planes.size() != 2)
        f.Fail("airfield.planes", fmt::format("needs the two aircraft, not {}", out.planes.size()));
}

}  // namespace

// Every section is optional, so an empty object parses without error and gives the default
// placements.
LandmarkLoadResult ParseLandmarks(const json& root, const std::string& fileLabel, float reachM) {
    JsonReader reader(fileLabel, root);
    Fields f(reader, reachM);
    LandmarkPlacements out;
    if (!root.is_object()) {
        f.Fail("(top)", "should be an object, not " + What(root));
    } else {
        if (const json* h = f.Object(root, "", "harbour", false)) ReadHarbour(f, *h, out);
        if (const json* a = f.Object(root, "", "airfield", false)) ReadAirfield(f, *a, out);
        if (const json* l = f.Object(root, "", "lighthouse", false)) {
            out.lighthouse = f.Pose(*l, "lighthouse");
            out.lampHeightM = f.Number(*l, "lighthouse", "lampHeightM", 10.0f, 80.0f, out.lampHeightM);
        }
        if (const json* t = f.Object(root, "", "windTurbines", false)) {
            const std::string at = "windTurbines";
            out.hubHeightM = f.Number(*t, at, "hubHeightM", 20.0f, 120.0f, out.hubHeightM);
            out.turbineMinSpeedDeg = f.Number(*t, at, "minSpeedDeg", 1.0f, 180.0f, out.turbineMinSpeedDeg);
            out.turbineMaxSpeedDeg = f.Number(*t, at, "maxSpeedDeg", 1.0f, 180.0f, out.turbineMaxSpeedDeg);
            // Tested after both reads, so a file that sets only one speed is checked against the
            // default of the other. Equal speeds are allowed.
            if (out.turbineMinSpeedDeg > out.turbineMaxSpeedDeg)
                f.Fail(at + ".minSpeedDeg", "must not be above maxSpeedDeg");
            f.Objects(*t, at, "positions", [&](const json& o, const std::string& here) {
                out.turbines.push_back(f.Pose(o, here));
            });
        }
        if (const json* z = f.Object(root, "", "zeppelin", false)) {
            f.List(*z, "zeppelin", "spawnPositions", 16, [&](const json& v, const std::string& here) {
                out.zeppelinSpawns.push_back(f.Point(v, here, 40.0f, 600.0f));
            });
            // Applies only when the section exists: leaving out zeppelin is fine, but an absent or
            // empty spawn list inside it is an error.
            if (out.zeppelinSpawns.empty()) f.Fail("zeppelin.spawnPositions", "needs at least one position");
        }
    }
    LandmarkLoadResult result;
    if (reader.ok()) {
        result.placements = std::move(out);
    } else {
        result.errors = reader.errors();
        result.error = reader.FirstError();
    }
    return result;
}

// A load failure is reported in the same form as a parse failure, with the one message in both
// error and errors, so callers need only one way to handle either.
LandmarkLoadResult LoadLandmarksAsset(float reachM, std::string_view logicalPath) {
    JsonLoadResult file = LoadJsonAsset(logicalPath);
    if (!file.json) {
        LandmarkLoadResult r;
        r.error = file.error;
        r.errors = {file.error};
        return r;
    }
    return ParseLandmarks(*file.json, std::string(logicalPath), reachM);
}

}  // namespace tv::content
