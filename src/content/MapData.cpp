/*
 * Turns the JSON description of one map into a MapData and gathers problems as it goes instead of
 * stopping at the first. A small reader fetches single fields, reports a bad one under its full
 * path and hands back a fallback, so parsing can go on with usable values. The parser on top works
 * section by section in a fixed order, because later sections are checked against earlier ones:
 * ground size bounds points, road names resolve crossings, and places and mission areas are tested
 * against each other. If anything was reported, the half-filled map is thrown away and the errors
 * are returned. Loading from an asset puts a file read in front of the same path.
 */
#include "content/MapData.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

#include "content/MissionLevels.h"
#include "platform/assets/AssetReader.h"
#include "platform/data/JsonFile.h"

namespace tv::content {
namespace {

using nlohmann::json;

// Gives the words that finish messages such as "should be text, not a list". Numbers are what is
// left after the other tests, so 7 and 7.5 both come out as "a number".
std::string Describe(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    if (j.is_string()) return "text";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "a number";
}

// The g format drops trailing zeros, so a limit of 5000.0 reads "5000" and 0.5 stays "0.5". It
// keeps six significant digits, which makes it fit for messages but not for storing values.
std::string Num(double v) {
    return fmt::format("{:g}", v);
}

// Field reads that name the full path of what is wrong ("roads[3].widthM: is missing"); every problem
// lands in the JsonReader, so the caller sees them all.
class MapReader {
  public:
    // Keeps only a reference, so the JsonReader must outlive this object.
    explicit MapReader(JsonReader& r) : r_(r) {}

    void Fail(const std::string& path, const std::string& what) { r_.Fail(path, what); }
    // Changes the x and z limit for points read from now on; points read earlier are not checked
    // again.
    void SetGround(float halfSizeM) { reachM_ = halfSizeM; }

    // The result points into the document, so it is valid only while that document lives
    // unchanged. A field holding null counts as present and is left to the caller's type check.
    // When o is not an object, its fields count as missing. Passing required = false is also the
    // way to look at a field a second time without a second report.
    const json* Get(const json& o, const std::string& path, const char* field, bool required) {
        if (!o.is_object() || !o.contains(field)) {
            if (required) Fail(Join(path, field), "is missing");
            return nullptr;
        }
        return &o[field];
    }

    // Being optional excuses only a missing field: a value that is present but wrong is still
    // reported. The fallback comes back in both cases, so the caller cannot tell them apart from
    // the result.
    float Number(const json& o, const std::string& path, const char* field, double lo, double hi,
                 double fallback, bool required = true) {
        const json* v = Get(o, path, field, required);
        if (!v) return static_cast<float>(fallback);
        return Ranged(*v, Join(path, field), lo, hi, fallback);
    }

    // Both limits are inclusive. hi must not be negative, because it is cast to an unsigned type
    // below and would turn into a huge limit. The limits must also fit an int, since the accepted
    // value is returned as one.
    int Int(const json& o, const std::string& path, const char* field, long long lo, long long hi,
            int fallback, bool required = true) {
        const json* v = Get(o, path, field, required);
        if (!v) return fallback;
        const std::string at = Join(path, field);
        // A number written as 2.0 is stored as floating point and is refused here. The message
        // then quotes the number itself, while other types are only described.
        if (!v->is_number_integer()) {
            Fail(at, "should be a whole number, not " + (v->is_number() ? v->dump() : Describe(*v)));
            return fallback;
        }
        // Non-negative numbers come as unsigned, so both ends are checked in the type they arrive in.
        const bool fits = v->is_number_unsigned()
                              ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                    (lo <= 0 || v->get<std::uint64_t>() >= static_cast<std::uint64_t>(lo))
                              : v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi;
        if (!fits) {
            Fail(at, fmt::format("is {}; it must lie between {} and {}", v->dump(), lo, hi));
            return fallback;
        }
        // The range check has passed, so reading the value as signed 64-bit cannot wrap. Before
        // the check it could: 18446744073709551615 would read as -1.
        return static_cast<int>(v->get<std::int64_t>());
    }

    // An empty string in the result means missing, of the wrong type or empty, and one of these
    // has been reported if the field is required. Callers test for it before looking for duplicate
    // names, so one mistake does not bring a second message.
    std::string Text(const json& o, const std::string& path, const char* field, bool required = true) {
        const json* v = Get(o, path, field, required);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(Join(path, field), v->is_string() ? "is empty" : "should be text, not " + Describe(*v));
            return {};
        }
        return v->get<std::string>();
    }

    // There is no required form: a missing field simply means false.
    bool Bool(const json& o, const std::string& path, const char* field) {
        const json* v = Get(o, path, field, false);
        if (!v) return false;
        if (!v->is_boolean()) {
            Fail(Join(path, field), "should be true or false, not " + Describe(*v));
            return false;
        }
        return v->get<bool>();
    }

    // One of the names, as its index; -1 when missing or unknown.
    int Choice(const json& o, const std::string& path, const char* field,
               std::initializer_list<const char*> names, bool required = true) {
        const json* v = Get(o, path, field, required);
        if (!v) return -1;
        std::string list;
        int i = 0;
        // The list for the message is built while searching and is complete only when no name
        // matched. Four names give "road", "town", "ring" or "link": the first has no separator
        // and the last gets the "or".
        for (const char* n : names) {
            if (v->is_string() && v->get<std::string>() == n) return i;
            list += fmt::format("{}\"{}\"",
                                i ? (i + 1 == static_cast<int>(names.size()) ? " or " : ", ") : "", n);
            ++i;
        }
        Fail(Join(path, field), fmt::format("is {}; use {}", v->dump(), list));
        return -1;
    }

    // A point on or above the ground: [x, y, z].
    glm::vec3 Point(const json& v, const std::string& at) {
        if (!v.is_array() || v.size() != 3) {
            Fail(at, "should be a list of three numbers [x, y, z], not " + Describe(v));
            return glm::vec3(0.0f);
        }
        // x and z are held to the ground's half size, while height has fixed limits and may go
        // below zero. Each coordinate is checked by itself: a bad one is reported as [0], [1] or
        // [2] and becomes 0, and the other two are kept.
        return {Ranged(v[0], at + "[0]", -reachM_, reachM_, 0), Ranged(v[1], at + "[1]", -1000, 1000, 0),
                Ranged(v[2], at + "[2]", -reachM_, reachM_, 0)};
    }
    glm::vec3 Point(const json& o, const std::string& path, const char* field) {
        const json* v = Get(o, path, field, true);
        return v ? Point(*v, Join(path, field)) : glm::vec3(0.0f);
    }

    // [a, b] with both numbers in range.
    glm::vec2 Pair(const json& o, const std::string& path, const char* field, double lo, double hi) {
        // Unlike a point, a pair gets its limits from the caller, and the same limits apply to
        // both numbers.
        const json* v = Get(o, path, field, true);
        if (!v) return glm::vec2(0.0f);
        const std::string at = Join(path, field);
        if (!v->is_array() || v->size() != 2) {
            Fail(at, "should be a list of two numbers, not " + Describe(*v));
            return glm::vec2(0.0f);
        }
        return {Ranged((*v)[0], at + "[0]", lo, hi, 0), Ranged((*v)[1], at + "[1]", lo, hi, 0)};
    }

    // A list that is too short comes back empty, so a caller that takes the first or last point
    // must check for that. A single bad point stays in the list as zeros, which keeps the later
    // points at their own indices.
    std::vector<glm::vec3> Points(const json& o, const std::string& path, const char* field,
                                  std::size_t atLeast) {
        std::vector<glm::vec3> out;
        const json* v = Get(o, path, field, true);
        if (!v) return out;
        const std::string at = Join(path, field);
        if (!v->is_array()) {
            Fail(at, "should be a list of points, not " + Describe(*v));
            return out;
        }
        if (v->size() < atLeast) {
            Fail(at, fmt::format("needs at least {} points", atLeast));
            return out;
        }
        for (std::size_t i = 0; i < v->size(); ++i)
            out.push_back(Point((*v)[i], fmt::format("{}[{}]", at, i)));
        return out;
    }

    // The position is required, the yaw is not and defaults to 0. o must be the object that holds
    // both fields, not the position itself.
    MapPose Pose(const json& o, const std::string& path) {
        return {Point(o, path, "position"), Number(o, path, "yawDeg", -360, 360, 0, false)};
    }

    // Calls each(item, "field[i]") for every object of the list; a missing optional list is empty.
    template <class Each>
    std::size_t List(const json& o, const std::string& path, const char* field, bool required, Each each) {
        // The count returned is the length of the JSON list, including entries that were reported
        // and skipped. A list of three with one plain number in it calls each twice and returns 3.
        // A missing field, a wrong type and an empty list all return 0, so callers that must tell
        // them apart look at the field again.
        const json* v = Get(o, path, field, required);
        if (!v) return 0;
        const std::string at = Join(path, field);
        if (!v->is_array()) {
            Fail(at, "should be a list, not " + Describe(*v));
            return 0;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            const std::string item = fmt::format("{}[{}]", at, i);
            if (!(*v)[i].is_object())
                Fail(item, "should be an object, not " + Describe((*v)[i]));
            else
                each((*v)[i], item);
        }
        return v->size();
    }

    // Top-level fields pass an empty path and get the bare name, "roads" rather than ".roads".
    static std::string Join(const std::string& path, const char* field) {
        return path.empty() ? std::string(field) : path + "." + field;
    }

  private:
    float Ranged(const json& v, const std::string& at, double lo, double hi, double fallback) {
        if (!v.is_number()) {
            Fail(at, "should be a number, not " + Describe(v));
            return static_cast<float>(fallback);
        }
        const double d = v.get<double>();
        // Written as a negation so that a NaN, for which both comparisons are false, is refused.
        // The test is made on the double, before narrowing to float, and both ends are allowed.
        if (!(d >= lo && d <= hi)) {
            Fail(at, fmt::format("is {}; it must lie between {} and {}", Num(d), Num(lo), Num(hi)));
            return static_cast<float>(fallback);
        }
        return static_cast<float>(d);
    }

    JsonReader& r_;
    // Holds until the ground has been read. It equals the largest half size a map may have, so a
    // map with a broken ground section still gets its points checked against the widest limit.
    float reachM_ = 5000.0f;
};

// The upper limit for ground.halfSizeM. MapReader starts with the same reach, so change the two
// together.
constexpr double kMaxHalfSizeM = 5000.0;
constexpr double kMaxSpeedKmh = 300.0;
// Also stands in as the lane count when a crossing's road is unknown, see Lane.
constexpr int kMaxLanesPerDirection = 4;
constexpr std::size_t kMaxLevels = 20;
constexpr std::size_t kMaxCheckpoints = 12;
// Measured between one checkpoint and the next, height included.
constexpr float kMinGateGapM = 5.0f;
constexpr std::size_t kMaxCameraLevels = 50;
// Added to a mission area's radius when cameras, gates and diamonds are placed.
constexpr float kRoadsideClearM = 2.0f;

// Meant for a single Run: roadIndex_ is filled along the way, so a second run would report the
// named roads as duplicates. The document is held by reference and must outlive the parser.
class MapParser {
  public:
    MapParser(JsonReader& reader, const json& root) : m_(reader), root_(root) {}

    MapData Run() {
        MapData d;
        WorldLayout& l = d.layout;
        // Going on would report each required field as missing, when the one real mistake is the
        // type of the document.
        if (!root_.is_object()) {
            m_.Fail("top level", "should be an object describing one map, not " + Describe(root_));
            return d;
        }
        d.name = m_.Text(root_, "", "name");
        ReadGround(l);
        ReadRoads(l);
        ReadCrossings(l);
        // A pavement may run across the whole ground, so its length limit is twice the half size:
        // 1000 m for a half size of 500.
        m_.List(root_, "", "pavements", false, [&](const json& o, const std::string& at) {
            MapPavement p{m_.Point(o, at, "position"), m_.Number(o, at, "widthM", 0.5, 100, 7),
                          m_.Number(o, at, "lengthM", 0.5, 2 * l.halfSizeM, 10)};
            d.pavements.push_back(p);
        });
        ReadPads(l);
        ReadRamps(l);
        ReadSlopes(l);
        // These zones join the list that already holds the ones made from pads and slopes.
        m_.List(root_, "", "keepClear", false, [&](const json& o, const std::string& at) {
            WorldZone z{m_.Text(o, at, "name"), m_.Pair(o, at, "centre", -l.halfSizeM, l.halfSizeM),
                        m_.Pair(o, at, "halfSizeM", 0.1, l.halfSizeM),
                        m_.Number(o, at, "yawDeg", -360, 360, 0, false)};
            l.zones.push_back(z);
        });
        ReadPlaces(d);
        ReadDressing(l.dressing, l.halfSizeM);
        ReadPlacements(d);
        return d;
    }

  private:
    void ReadGround(WorldLayout& l) {
        const json* g = m_.Get(root_, "", "ground", true);
        if (!g) return;
        if (!g->is_object()) {
            m_.Fail("ground", "should be an object, not " + Describe(*g));
            return;
        }
        // The fallbacks here are the layout's own defaults, so a bad number leaves its field as it
        // was and the later checks still have a ground to work with.
        l.halfSizeM = m_.Number(*g, "ground", "halfSizeM", 50, kMaxHalfSizeM, l.halfSizeM);
        l.wallInsetM = m_.Number(*g, "ground", "wallInsetM", 0, 50, l.wallInsetM);
        l.runOffM = m_.Number(*g, "ground", "runOffM", 2.5, 50, l.runOffM);
        // With a half size of 400 m, the run-off line must lie at least 200 m out.
        if (l.runOffLineM() < l.halfSizeM * 0.5f)
            m_.Fail("ground", "the fence and gravel bed take more than half the ground");
        // From here on, points are checked against this map's size instead of the widest one. This
        // is why the ground has to be read before anything that has a position.
        m_.SetGround(l.halfSizeM);
        // Read from the top level of the document, not from the ground object. A missing field and
        // an unknown name both give -1 and so mean right; only the unknown name is reported.
        const int side = m_.Choice(root_, "", "trafficSide", {"right", "left"}, false);
        l.trafficSide = side == 1 ? TrafficSide::Left : TrafficSide::Right;
    }

    void ReadRoads(WorldLayout& l) {
        m_.List(root_, "", "roads", true, [&](const json& o, const std::string& at) {
            WorldRoad r;
            r.name = m_.Text(o, at, "name");
            r.widthM = m_.Number(o, at, "widthM", 1, 50, r.widthM);
            r.lanesPerDirection = m_.Int(o, at, "lanesPerDirection", 1, kMaxLanesPerDirection, 1);
            r.speedLimitKmh = m_.Number(o, at, "speedLimitKmh", 1, kMaxSpeedKmh, r.speedLimitKmh);
            r.sideObject = m_.Bool(o, at, "sideObject");
            // The index is cast straight to the enum, so the names must stay in the order of
            // RoadKind's values. max turns the -1 of a missing or unknown name into 0, the first
            // name.
            r.kind = static_cast<RoadKind>(
                std::max(m_.Choice(o, at, "kind", {"road", "town", "ring", "link"}, false), 0));
            r.centreLine = m_.Points(o, at, "points", 2);
            // The (side, index) pairs met so far in this road.
            std::set<std::pair<int, int>> seen;
            // Lanes are required except on a side object.
            m_.List(o, at, "lanes", !r.sideObject, [&](const json& lo, const std::string& lat) {
                RoadLane lane;
                lane.side =
                    m_.Choice(lo, lat, "side", {"right", "left"}) == 1 ? LaneSide::Left : LaneSide::Right;
                // The upper limit comes from lanesPerDirection, which therefore has to be read
                // before the lanes. That value is at least 1 even after an error, so the limit
                // cannot go below 0.
                lane.index = m_.Int(lo, lat, "index", 0, r.lanesPerDirection - 1, 0);
                lane.points = m_.Points(lo, lat, "points", 2);
                if (!seen.insert({static_cast<int>(lane.side), lane.index}).second)
                    m_.Fail(lat, fmt::format("a {} lane {} comes earlier in this road",
                                             lane.side == LaneSide::Left ? "left" : "right", lane.index));
                r.lanes.push_back(std::move(lane));
            });
            // Counting is enough to prove the set complete, because indices are range-checked and
            // the set drops duplicates. With lanesPerDirection 2 there are just four possible
            // pairs, right 0 and 1 and left 0 and 1, so four different ones must be all of them.
            if (!r.sideObject && seen.size() != static_cast<std::size_t>(2 * r.lanesPerDirection) &&
                !r.lanes.empty())
                m_.Fail(at + ".lanes", fmt::format("needs {0} right and {0} left lanes (lanesPerDirection)",
                                                   r.lanesPerDirection));
            // The index stored is the place the road will take in l.roads, so this must run before
            // the push_back below. emplace keeps the first road of a name. Empty names stay out of
            // the index, and ReadCrossings relies on that.
            if (!r.name.empty() && !roadIndex_.emplace(r.name, static_cast<int>(l.roads.size())).second)
                m_.Fail(at + ".name", fmt::format("\"{}\" is used by an earlier road", r.name));
            l.roads.push_back(std::move(r));
        });
    }

    void ReadCrossings(WorldLayout& l) {
        // The second half of the key is 0 for the start of the road and 1 for its end, as returned
        // by Choice.
        std::map<std::pair<int, int>, std::string> taken;  // road end → the crossing that joins it
        std::set<std::string> names;
        m_.List(root_, "", "crossings", false, [&](const json& o, const std::string& at) {
            WorldCrossing c;
            c.name = m_.Text(o, at, "name");
            if (!c.name.empty() && !names.insert(c.name).second)
                m_.Fail(at + ".name", fmt::format("\"{}\" is used by an earlier crossing", c.name));
            c.position = m_.Point(o, at, "position");
            m_.List(o, at, "connections", true, [&](const json& co, const std::string& cat) {
                CrossingConnection cc;
                const std::string road = m_.Text(co, cat, "road");
                // The raw index is kept beside cc.end. An unreadable end becomes Start in cc.end,
                // but it stays -1 here and so cannot claim the start of the road in taken.
                const int end = m_.Choice(co, cat, "end", {"start", "end"});
                cc.end = end == 1 ? RoadEnd::End : RoadEnd::Start;
                // An empty road name was reported by Text and is not in the index, so it drops
                // through to the last branch: the road becomes -1 without a second message.
                auto found = roadIndex_.find(road);
                if (!road.empty() && found == roadIndex_.end()) {
                    m_.Fail(cat + ".road", fmt::format("names no road: \"{}\"", road));
                    cc.road = -1;
                } else if (found != roadIndex_.end() && end >= 0) {
                    cc.road = found->second;
                    const WorldRoad& r = l.roads[static_cast<std::size_t>(cc.road)];
                    // emplace leaves an existing entry alone, so on a clash it->second still names
                    // the crossing that took this road end first. The same end listed twice within
                    // one crossing is caught as well.
                    auto [it, fresh] = taken.emplace(std::make_pair(cc.road, end), c.name);
                    if (!fresh)
                        m_.Fail(cat, fmt::format("the {} of road \"{}\" is already joined by crossing \"{}\"",
                                                 end == 1 ? "end" : "start", road, it->second));
                    // The centre line is empty when its points were missing or rejected, and front
                    // or back must not be called then.
                    if (!r.centreLine.empty()) {
                        glm::vec3 p = end == 1 ? r.centreLine.back() : r.centreLine.front();
                        // Measured on the ground plane, with height ignored. The allowed gap is
                        // the road's width but at least 2 m: a 7 m road may end 7 m from the
                        // crossing's position, a 1 m path 2 m.
                        const float gap =
                            glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.position.x, c.position.z));
                        if (gap > std::max(r.widthM, 2.0f))
                            m_.Fail(
                                cat,
                                fmt::format("the {} of road \"{}\" is {:.1f} m from the crossing; a crossing "
                                            "joins road ends",
                                            end == 1 ? "end" : "start", road, gap));
                    }
                } else {
                    cc.road = -1;
                }
                // Stored even when its road could not be resolved, because lane paths refer to
                // connections by their index in this list.
                c.connections.push_back(cc);
            });
            // A missing field or a wrong type was already reported by List, so this speaks up only
            // when there is a list.
            if (c.connections.empty() && o.contains("connections") && o["connections"].is_array())
                m_.Fail(at + ".connections", "needs at least 1 connection");
            // Comes after the connections because from and to are checked against their number,
            // and the lane indices against the roads they lead to.
            m_.List(o, at, "lanePaths", true, [&](const json& po, const std::string& pat) {
                LanePath p;
                // Both connections are read before the lanes, since each lane's limit depends on
                // the connection it belongs to.
                p.fromConnection = Connection(po, pat, "from", c);
                p.toConnection = Connection(po, pat, "to", c);
                p.fromLane = Lane(po, pat, "fromLane", c, p.fromConnection, l);
                p.toLane = Lane(po, pat, "toLane", c, p.toConnection, l);
                p.speedLimitKmh = m_.Number(po, pat, "speedLimitKmh", 0, kMaxSpeedKmh, p.speedLimitKmh);
                p.points = m_.Points(po, pat, "points", 2);
                c.lanePaths.push_back(std::move(p));
            });
            l.crossings.push_back(std::move(c));
        });
    }

    // Without connections the upper limit would be -1, which Int cannot take, so that case is
    // reported apart. The 0 returned then is not a valid index, and Lane checks the bounds again
    // for this reason.
    int Connection(const json& o, const std::string& at, const char* field, const WorldCrossing& c) {
        const int n = static_cast<int>(c.connections.size());
        if (n == 0) {
            m_.Fail(MapReader::Join(at, field), "the crossing has no connections");
            return 0;
        }
        return m_.Int(o, at, field, 0, n - 1, 0);
    }

    // The limit is the lane count of the road behind the connection: with two lanes per direction,
    // 0 and 1 are allowed. When the connection or its road is unknown, the widest limit applies,
    // so only an index that no road could have is reported.
    int Lane(const json& o, const std::string& at, const char* field, const WorldCrossing& c, int connection,
             const WorldLayout& l) {
        int lanes = kMaxLanesPerDirection;
        if (connection >= 0 && connection < static_cast<int>(c.connections.size())) {
            const int road = c.connections[static_cast<std::size_t>(connection)].road;
            if (road >= 0) lanes = l.roads[static_cast<std::size_t>(road)].lanesPerDirection;
        }
        return m_.Int(o, at, field, 0, lanes - 1, 0);
    }

    void ReadPads(WorldLayout& l) {
        m_.List(root_, "", "pads", false, [&](const json& o, const std::string& at) {
            WorldPad p;
            p.name = m_.Text(o, at, "name");
            p.centre = m_.Point(o, at, "centre");
            p.sizeM = m_.Number(o, at, "sizeM", 10, 1000, p.sizeM);
            m_.List(o, at, "guideRings", false, [&](const json& ro, const std::string& rat) {
                // A ring may reach the edge of the pad but not beyond it: a 100 m pad allows a
                // radius of 50 m. sizeM has to be read first for this.
                p.guideRings.push_back(
                    {m_.Text(ro, rat, "name"), m_.Number(ro, rat, "radiusM", 0.5, p.sizeM * 0.5, 1)});
            });
            p.westBarrierLengthM = m_.Number(o, at, "westBarrierLengthM", 0, p.sizeM, 0, false);
            // The zone is made once the pad is fully read, and before the move below, which
            // empties p.
            l.zones.push_back(PadKeepOut(p));
            l.pads.push_back(std::move(p));
        });
    }

    void ReadRamps(WorldLayout& l) {
        // Ramps add nothing to l.zones here, unlike pads and slopes. CheckAreaClear measures
        // against the ramps themselves.
        m_.List(root_, "", "ramps", false, [&](const json& o, const std::string& at) {
            WorldRamp r;
            r.name = m_.Text(o, at, "name");
            r.position = m_.Point(o, at, "position");
            r.yawDeg = m_.Number(o, at, "yawDeg", -360, 360, 0, false);
            r.shape.widthM = m_.Number(o, at, "widthM", 1, 50, r.shape.widthM);
            r.shape.lengthM = m_.Number(o, at, "lengthM", 1, 100, r.shape.lengthM);
            r.shape.heightM = m_.Number(o, at, "heightM", 0.1, 30, r.shape.heightM);
            r.landingLengthM = m_.Number(o, at, "landingLengthM", 0, 500, r.landingLengthM);
            r.landingWidthM = m_.Number(o, at, "landingWidthM", 0, 100, r.landingWidthM);
            l.ramps.push_back(std::move(r));
        });
    }

    void ReadSlopes(WorldLayout& l) {
        m_.List(root_, "", "slopes", false, [&](const json& o, const std::string& at) {
            WorldSlope s;
            s.name = m_.Text(o, at, "name");
            s.origin = m_.Point(o, at, "origin");
            s.widthM = m_.Number(o, at, "widthM", 1, 100, s.widthM);
            s.runM = m_.Number(o, at, "runM", 1, 200, s.runM);
            s.plateauLengthM = m_.Number(o, at, "plateauLengthM", 0, 200, s.plateauLengthM);
            s.angleDeg = m_.Number(o, at, "angleDeg", 1, 45, s.angleDeg);
            // As with pads, this needs the finished slope and must come before the move.
            l.zones.push_back(SlopeKeepOut(s));
            l.slopes.push_back(std::move(s));
        });
    }

    std::vector<MapPose> Poses(const char* field, std::size_t atLeast, const json& in,
                               const std::string& path) {
        std::vector<MapPose> out;
        const std::size_t n = m_.List(in, path, field, true, [&](const json& o, const std::string& at) {
            out.push_back(m_.Pose(o, at));
        });
        // The second, optional lookup tells a short list from one that is missing or of the wrong
        // type, which List has already reported. With atLeast 0 the check cannot fail: the field
        // must be there, but its list may be empty.
        const json* v = m_.Get(in, path, field, false);
        if (v && v->is_array() && n < atLeast)
            m_.Fail(MapReader::Join(path, field), fmt::format("needs at least {} entry", atLeast));
        return out;
    }

    void ReadPlaces(MapData& d) {
        // These places are read before the mission areas because CheckAreaClear compares each area
        // with them.
        d.spawnPoints = Poses("spawnPoints", 1, root_, "");
        d.respawnPoints = Poses("respawnPoints", 1, root_, "");
        d.respawnHeightM = m_.Number(root_, "", "respawnHeightM", -1000, 0, d.respawnHeightM);
        d.boostPads = Poses("boostPads", 0, root_, "");
        const json* t = m_.Get(root_, "", "teleporter", true);
        if (!t) return;
        if (!t->is_object()) {
            m_.Fail("teleporter", "should be an object, not " + Describe(*t));
            return;
        }
        // A missing volume is reported by Get and a wrong type just below; either way the
        // teleporter keeps its default volume.
        const json* volume = m_.Get(*t, "teleporter", "volume", true);
        if (volume && !volume->is_object())
            m_.Fail("teleporter.volume", "should be an object, not " + Describe(*volume));
        else if (volume)
            d.teleporter.volume = m_.Pose(*volume, "teleporter.volume");
        const json* size = m_.Get(*t, "teleporter", "sizeM", true);
        if (size) {
            // Point serves here as a reader of three numbers with map-wide limits, so the tighter
            // limits for a size are tested separately. A size that fails them is not stored and
            // the default stays.
            glm::vec3 s = m_.Point(*size, "teleporter.sizeM");
            if (s.x < 0.5f || s.y < 0.5f || s.z < 0.5f || std::max({s.x, s.y, s.z}) > 50.0f)
                m_.Fail("teleporter.sizeM", "each side must lie between 0.5 and 50 m");
            else
                d.teleporter.sizeM = s;
        }
        d.teleporter.targets = Poses("targets", 1, *t, "teleporter");
    }

    void ReadDressing(DressingZones& z, float half) {
        const json* d = m_.Get(root_, "", "dressing", true);
        if (!d) return;
        if (!d->is_object()) {
            m_.Fail("dressing", "should be an object, not " + Describe(*d));
            return;
        }
        const std::string at = "dressing";
        // The limit is the largest signed 32-bit number, because Int returns an int; the
        // conversion to unsigned then cannot change the value.
        z.seed = static_cast<std::uint32_t>(m_.Int(*d, at, "seed", 0, 2147483647, 1));
        m_.List(*d, at, "buildingRows", false, [&](const json& o, const std::string& p) {
            BuildingRow r;
            // The side is stored as a sign, -1 for west and +1 for east, which also covers a bad
            // name. frontXM itself is a distance and cannot be negative.
            r.side = m_.Choice(o, p, "side", {"east", "west"}) == 1 ? -1.0f : 1.0f;
            r.frontXM = m_.Number(o, p, "frontXM", 0, half, r.frontXM);
            r.fromZ = m_.Number(o, p, "fromZ", -half, half, 0);
            r.toZ = m_.Number(o, p, "toZ", -half, half, 0);
            r.houses = m_.Choice(o, p, "kind", {"offices", "houses"}) == 1;
            // Only offices have a tower chance, and in a row they must give one. In a town block
            // it may be left out and is then 0.
            if (!r.houses) r.towerChance = m_.Number(o, p, "towerChance", 0, 1, 0);
            z.buildingRows.push_back(r);
        });
        m_.List(*d, at, "townBlocks", false, [&](const json& o, const std::string& p) {
            TownBlock b;
            b.min = m_.Pair(o, p, "min", -half, half);
            b.max = m_.Pair(o, p, "max", -half, half);
            // The second number of each pair lands in y but means north on the map. A block from
            // (0, 0) to (9, 50) fails on its 9 m width, and swapped corners fail because the
            // difference is negative.
            if (b.max.x - b.min.x < 10.0f || b.max.y - b.min.y < 10.0f)
                m_.Fail(p, "max must lie at least 10 m east and north of min");
            b.houses = m_.Choice(o, p, "kind", {"offices", "houses"}) == 1;
            if (!b.houses) b.towerChance = m_.Number(o, p, "towerChance", 0, 1, 0, false);
            z.townBlocks.push_back(b);
        });
        m_.List(*d, at, "warehouseRows", false, [&](const json& o, const std::string& p) {
            WarehouseRow r;
            r.from = m_.Pair(o, p, "from", -half, half);
            // Anything but "z" means along x, including a name that was reported as unknown.
            r.alongX = m_.Choice(o, p, "along", {"x", "z"}) != 1;
            r.to = m_.Number(o, p, "to", -half, half, 0);
            // The lower limit of 1 m rules out a zero or negative step.
            r.stepM = m_.Number(o, p, "stepM", 1, 2 * half, r.stepM);
            r.jitterM = m_.Number(o, p, "jitterM", 0, 100, 0, false);
            r.yawDeg = m_.Number(o, p, "yawDeg", -360, 360, 0, false);
            z.warehouseRows.push_back(r);
        });
        m_.List(*d, at, "lampRows", false, [&](const json& o, const std::string& p) {
            LampRow r;
            r.offsetXM = m_.Number(o, p, "offsetXM", 0, half, r.offsetXM);
            r.fromZ = m_.Number(o, p, "fromZ", -half, half, 0);
            r.toZ = m_.Number(o, p, "toZ", -half, half, 0);
            r.stepM = m_.Number(o, p, "stepM", 1, 2 * half, r.stepM);
            r.staggerM = m_.Number(o, p, "staggerM", 0, 2 * half, 0, false);
            z.lampRows.push_back(r);
        });
        m_.List(*d, at, "curveSigns", false, [&](const json& o, const std::string& p) {
            CurveSignSet s;
            s.centre = m_.Pair(o, p, "centre", -half, half);
            s.radiiM = m_.Pair(o, p, "radiiM", 1, half);
            s.outM = m_.Number(o, p, "outM", 0, 100, s.outM);
            if (const json* a = m_.Get(o, p, "atDeg", true)) {
                if (!a->is_array()) m_.Fail(p + ".atDeg", "should be a list of angles, not " + Describe(*a));
                // The loop condition tests for a list again because a plain JSON number has a size
                // of 1 yet cannot be indexed.
                for (std::size_t i = 0; a->is_array() && i < a->size(); ++i) {
                    // Number looks up a field by name, so each bare angle is wrapped in a small
                    // object under "a". The key shows in messages, as in
                    // dressing.curveSigns[0].atDeg[2].a. A bad angle is kept as 0.
                    const json one = json::object({{"a", (*a)[i]}});
                    s.atDeg.push_back(m_.Number(one, fmt::format("{}.atDeg[{}]", p, i), "a", -360, 720, 0));
                }
            }
            z.curveSigns.push_back(std::move(s));
        });
        // The rocks may be left out altogether, but once present they need both counts. If the
        // value is not an object, both counts are reported as missing. Trees work the same way.
        if (const json* rocks = m_.Get(*d, at, "rocks", false)) {
            z.rockClusters = m_.Int(*rocks, at + ".rocks", "clusters", 0, 1000, 0);
            z.loneRocks = m_.Int(*rocks, at + ".rocks", "lone", 0, 10000, 0);
        }
        if (const json* trees = m_.Get(*d, at, "trees", false)) {
            z.groves = m_.Int(*trees, at + ".trees", "groves", 0, 1000, 0);
            z.loneTrees = m_.Int(*trees, at + ".trees", "lone", 0, 10000, 0);
            z.treeBeltSpacingM = m_.Number(*trees, at + ".trees", "beltSpacingM", 1, 100, 11);
        }
    }

    void ReadPlacements(MapData& d) {
        std::set<std::pair<int, int>> areaIds;
        m_.List(root_, "", "missionAreas", false, [&](const json& o, const std::string& at) {
            MissionArea a;
            const int kind = m_.Choice(o, at, "kind", {"drift", "timeRace", "smash", "carrier"});
            // The names must stay in the order of MissionKind's values. An unknown kind becomes 0
            // for storage, while the raw -1 in kind still tells that it is unknown.
            a.kind = static_cast<MissionKind>(std::max(0, kind));
            a.id = m_.Int(o, at, "id", 1, 999, 1);
            a.base = m_.Pose(o, at);
            a.radiusM = m_.Number(o, at, "radiusM", 1, 500, a.radiusM);
            // Ids are unique only within a kind: a drift area 1 and a smash area 1 can stand side
            // by side.
            if (!areaIds.insert({static_cast<int>(a.kind), a.id}).second)
                m_.Fail(at + ".id", fmt::format("{} is used by an earlier area of this kind", a.id));
            a.start = SubPose(o, at, "start");
            a.headerKey = m_.Text(o, at, "headerKey");
            a.headerSub = m_.Text(o, at, "headerSub");
            const std::size_t n =
                m_.List(o, at, "courses", true, [&](const json& co, const std::string& cat) {
                    // Without a known kind there is no telling which fields belong to the course,
                    // so it is left unread and an empty one takes its place. This avoids a string
                    // of misleading messages after the one about the kind.
                    a.courses.push_back(kind < 0 ? MissionCourse{} : ReadCourse(co, cat, a.kind));
                });
            if (const json* c = m_.Get(o, at, "courses", false);
                c && c->is_array() && (n < 1 || n > kMaxLevels))
                m_.Fail(at + ".courses",
                        fmt::format("has {} courses; an area has 1 to {} levels", n, kMaxLevels));
            // Must run before the push_back, or the area would be found to overlap itself. Each
            // pair of areas is thus compared once, when the later one is read.
            CheckAreaClear(d, a, at);
            d.missionAreas.push_back(std::move(a));
        });
        // Cameras, gates and diamonds come after the areas because CheckOutsideAreas looks through
        // d.missionAreas. The two camera lists differ in their field names: speeds in km/h, jumps
        // in metres.
        d.speedCameras = Cameras(d, "speedCameras", "firstRequiredKmh", "levelStepKmh");
        d.jumpCameras = Cameras(d, "jumpCameras", "firstRequiredM", "levelStepM");
        // The built-in steps apply only when the map has no list of its own.
        d.speedCameraLevels = CameraLevels("speedCameraLevels", DefaultSpeedCameraLevels());
        d.jumpCameraLevels = CameraLevels("jumpCameraLevels", DefaultJumpCameraLevels());
        std::set<std::string> gateNames;
        m_.List(root_, "", "gates", false, [&](const json& o, const std::string& at) {
            MapGate g{m_.Text(o, at, "name"), m_.Pose(o, at), m_.Number(o, at, "widthM", 1, 100, 8)};
            if (!g.name.empty() && !gateNames.insert(g.name).second)
                m_.Fail(at + ".name", fmt::format("\"{}\" is used by an earlier gate", g.name));
            CheckOutsideAreas(d, g.pose.position, at);
            d.gates.push_back(std::move(g));
        });
        m_.List(root_, "", "diamonds", false, [&](const json& o, const std::string& at) {
            d.diamonds.push_back({m_.Point(o, at, "position"), m_.Int(o, at, "amount", 1, 1000000, 1)});
            CheckOutsideAreas(d, d.diamonds.back().position, at);
        });
    }

    // Reads a pose nested one level down, so its messages carry the whole path, such as
    // missionAreas[0].start.position. A missing or wrong one gives a default pose.
    MapPose SubPose(const json& o, const std::string& at, const char* field) {
        const json* v = m_.Get(o, at, field, true);
        if (!v) return {};
        if (!v->is_object()) {
            m_.Fail(MapReader::Join(at, field), "should be an object, not " + Describe(*v));
            return {};
        }
        return m_.Pose(*v, MapReader::Join(at, field));
    }

    std::vector<MapGuard> Guards(const json& o, const std::string& at, const char* field, bool required) {
        std::vector<MapGuard> out;
        m_.List(o, at, field, required, [&](const json& go, const std::string& gat) {
            out.push_back({m_.Pose(go, gat), m_.Number(go, gat, "lengthM", 1, 200, 8)});
        });
        return out;
    }

    // The fields a course of one kind has; the others' fields are mistakes worth naming.
    MissionCourse ReadCourse(const json& o, const std::string& at, MissionKind kind) {
        MissionCourse c;
        // Drift and time-race courses have the same fields and share one branch below.
        const bool gates = kind == MissionKind::Drift || kind == MissionKind::TimeRace;
        const bool smash = kind == MissionKind::Smash, carrier = kind == MissionKind::Carrier;
        const char* kindName = gates ? (kind == MissionKind::Drift ? "a drift" : "a time-race")
                                     : (smash ? "a smash" : "a carrier");
        // Reports fields that are present on the wrong kind of course. For "barrels" on a drift
        // course the message ends "belongs to smash courses, not a drift course". These fields are
        // not read, as the branches below take only their own.
        auto onlyFor = [&](std::initializer_list<const char*> fields, bool allowed, const char* owners) {
            for (const char* f : fields)
                if (!allowed && o.contains(f))
                    m_.Fail(MapReader::Join(at, f),
                            fmt::format("belongs to {} courses, not {} course", owners, kindName));
        };
        onlyFor({"checkpoints", "checkpointWidthM", "roadGuards"}, gates, "drift and time-race");
        onlyFor({"smashItems", "barrels", "fence"}, smash, "smash");
        onlyFor({"trailerStart", "finishArea", "finishAreaSizeM"}, carrier, "carrier");
        if (gates) {
            const std::size_t n = m_.List(
                o, at, "checkpoints", true,
                [&](const json& p, const std::string& pat) { c.checkpoints.push_back(m_.Pose(p, pat)); });
            if (const json* v = m_.Get(o, at, "checkpoints", false);
                v && v->is_array() && (n < 1 || n > kMaxCheckpoints))
                m_.Fail(at + ".checkpoints",
                        fmt::format("has {} checkpoints; a course has 1 to {}", n, kMaxCheckpoints));
            // Each checkpoint is compared only with the one before it, so a course may pass close
            // to an earlier one. At a distance of exactly 5 m the pair is accepted.
            for (std::size_t i = 1; i < c.checkpoints.size(); ++i)
                if (glm::distance(c.checkpoints[i].position, c.checkpoints[i - 1].position) < kMinGateGapM)
                    m_.Fail(fmt::format("{}.checkpoints[{}]", at, i),
                            fmt::format("is within {} m of the checkpoint before it", Num(kMinGateGapM)));
            c.checkpointWidthM = m_.Number(o, at, "checkpointWidthM", 4, 40, c.checkpointWidthM, false);
            c.roadGuards = Guards(o, at, "roadGuards", false);
        } else if (smash) {
            int plus = 0;
            m_.List(o, at, "smashItems", true, [&](const json& io, const std::string& iat) {
                MapSmashItem item;
                item.position = m_.Point(io, iat, "position");
                // An item without the field is a plus item. The contains test is needed because
                // Bool alone would give false for a missing field.
                item.plus = !io.contains("plus") || m_.Bool(io, iat, "plus");
                item.points = m_.Int(io, iat, "points", 1, 100000, item.points, false);
                plus += item.plus ? 1 : 0;
                c.smashItems.push_back(item);
            });
            // Counts plus items, not entries: three items that all say "plus": false still fail.
            if (const json* v = m_.Get(o, at, "smashItems", false); v && v->is_array() && plus == 0)
                m_.Fail(at + ".smashItems", "needs at least one plus item, or the level cannot be won");
            // Barrels are bare points and not objects, so List, which passes on only objects,
            // cannot read them.
            if (const json* v = m_.Get(o, at, "barrels", false)) {
                if (!v->is_array())
                    m_.Fail(at + ".barrels", "should be a list of points, not " + Describe(*v));
                else
                    for (std::size_t i = 0; i < v->size(); ++i)
                        c.barrels.push_back(m_.Point((*v)[i], fmt::format("{}.barrels[{}]", at, i)));
            }
            c.fence = Guards(o, at, "fence", true);
            if (const json* v = m_.Get(o, at, "fence", false); v && v->is_array() && c.fence.empty())
                m_.Fail(at + ".fence", "needs at least 1 guard run round the arena");
        } else if (carrier) {
            c.trailerStart = SubPose(o, at, "trailerStart");
            c.finishArea = SubPose(o, at, "finishArea");
            if (const json* v = m_.Get(o, at, "finishAreaSizeM", false)) {
                const glm::vec3 size = m_.Point(*v, at + ".finishAreaSizeM");
                // Point has already reported a value that is not a list of three, and returned
                // zeros. Without this test those zeros would bring a second message about the
                // size.
                if (v->is_array() && v->size() == 3) {
                    if (std::min({size.x, size.y, size.z}) < 1.0f ||
                        std::max({size.x, size.y, size.z}) > 50.0f)
                        m_.Fail(at + ".finishAreaSizeM", "each side must lie between 1 and 50 m");
                    else
                        c.finishAreaSizeM = size;
                }
            }
            const glm::vec2 gap(c.finishArea.position.x - c.trailerStart.position.x,
                                c.finishArea.position.z - c.trailerStart.position.z);
            // Both fields must be present, since a missing pose keeps its default and a gap
            // measured from it would mean nothing. The gap is flat and compared with the z side of
            // the finish area: at 12 m, a finish 10 m from the pick-up is refused.
            if (o.contains("trailerStart") && o.contains("finishArea") &&
                glm::length(gap) < c.finishAreaSizeM.z)
                m_.Fail(at + ".finishArea",
                        "lies on the trailer's pick-up spot; the trailer must be towed there");
        }
        return c;
    }

    // Start volumes are kept apart from each other and from the places the drive loop uses, so that
    // driving into one never starts another or lands a respawned car in it.
    void CheckAreaClear(const MapData& d, const MissionArea& a, const std::string& at) {
        const glm::vec2 c(a.base.position.x, a.base.position.z);
        auto flat = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
        for (std::size_t i = 0; i < d.missionAreas.size(); ++i) {
            const MissionArea& other = d.missionAreas[i];
            // Areas are circles seen from above. Radii of 10 m and 15 m need centres at least 25 m
            // apart; exactly 25 m is accepted, and a difference in height does not help.
            if (glm::distance(c, flat(other.base.position)) < a.radiusM + other.radiusM)
                m_.Fail(at, fmt::format("its start volume overlaps that of missionAreas[{}]", i));
        }
        // clearM is the free space wanted beyond the area's own radius, so a 10 m area keeps 13 m
        // from a spawn point at the 3 m used below. Each place that is too close gets its own
        // message.
        auto near = [&](const std::vector<MapPose>& poses, const char* what, float clearM) {
            for (std::size_t i = 0; i < poses.size(); ++i)
                if (glm::distance(c, flat(poses[i].position)) < a.radiusM + clearM)
                    m_.Fail(at, fmt::format("its start volume covers {}[{}]", what, i));
        };
        near(d.spawnPoints, "spawnPoints", 3.0f);
        near(d.respawnPoints, "respawnPoints", 3.0f);
        near(d.boostPads, "boostPads", 3.0f);
        near(d.teleporter.targets, "teleporter.targets", 3.0f);
        // The teleporter counts as a circle whose radius is half its longer ground side, 3 m for a
        // size of 6 by 4. Its yaw therefore plays no part.
        if (glm::distance(c, flat(d.teleporter.volume.position)) <
            a.radiusM + 0.5f * std::max(d.teleporter.sizeM.x, d.teleporter.sizeM.z))
            m_.Fail(at, "its start volume covers the teleporter");
        for (std::size_t i = 0; i < d.layout.ramps.size(); ++i) {
            // A throwaway layout with just this ramp makes the distance concern it alone, so the
            // message can give its index.
            WorldLayout ramp;
            ramp.ramps = {d.layout.ramps[i]};
            if (KeepOutDistance(ramp, c) < a.radiusM)
                m_.Fail(at, fmt::format("its start volume covers ramps[{}] or its landing", i));
        }
    }

    // first and step are the JSON names of the two threshold fields, which differ by camera type.
    // The set of ids is local to the call, so a speed camera and a jump camera may have the same
    // id.
    std::vector<RoadsideCamera> Cameras(const MapData& d, const char* field, const char* first,
                                        const char* step) {
        std::vector<RoadsideCamera> out;
        std::set<int> ids;
        m_.List(root_, "", field, false, [&](const json& o, const std::string& at) {
            RoadsideCamera c;
            c.id = m_.Int(o, at, "id", 1, 999, 1);
            c.pose = m_.Pose(o, at);
            c.firstRequired = m_.Number(o, at, first, 0.1, 1000, 1);
            c.levelStep = m_.Number(o, at, step, 0, 1000, 0, false);
            c.firstPrize = m_.Int(o, at, "firstPrize", 0, 1000000, c.firstPrize, false);
            c.spanM = m_.Number(o, at, "spanM", 2, 60, c.spanM, false);
            if (!ids.insert(c.id).second)
                m_.Fail(at + ".id", fmt::format("{} is used by an earlier camera", c.id));
            CheckOutsideAreas(d, c.pose.position, at);
            out.push_back(c);
        });
        return out;
    }

    std::vector<CameraLevelStep> CameraLevels(const char* field,
                                              const std::vector<CameraLevelStep>& fallback) {
        // Only a missing field gives the fallback. A list that is present but faulty is an error,
        // so a typing mistake does not quietly bring back the defaults.
        if (!m_.Get(root_, "", field, false)) return fallback;
        std::vector<CameraLevelStep> out;
        const std::size_t n = m_.List(root_, "", field, true, [&](const json& o, const std::string& at) {
            out.push_back({m_.Int(o, at, "prizeAdd", 0, 10000000, 0),
                           m_.Int(o, at, "requiredAdd", 0, 10000, 0),
                           m_.Int(o, at, "requiredTimes", 1, 100, 1, false)});
        });
        if (n < 1 || n > kMaxCameraLevels)
            m_.Fail(field, fmt::format("has {} levels; a camera has 1 to {}", n, kMaxCameraLevels));
        return out;
    }

    // A roadside piece inside a mission's start volume would fire in the middle of its screens.
    void CheckOutsideAreas(const MapData& d, glm::vec3 p, const std::string& at) {
        for (const MissionArea& a : d.missionAreas) {
            const glm::vec2 off(p.x - a.base.position.x, p.z - a.base.position.z);
            // Measured on the ground plane: with a 10 m area, a piece must stand at least 12 m
            // from its centre. Each area that is too close is reported, and the piece itself is
            // kept by the caller.
            if (glm::length(off) < a.radiusM + kRoadsideClearM)
                m_.Fail(at + ".position", fmt::format("lies in the start volume of the {} area {}",
                                                      MissionKindName(a.kind), a.id));
        }
    }

    // Held by value, but it passes its failures on to the JsonReader given to the constructor,
    // which is where the caller finds them.
    MapReader m_;
    const json& root_;
    // Road name to index in WorldLayout::roads. Filled by ReadRoads and read by ReadCrossings.
    std::map<std::string, int> roadIndex_;
};

}  // namespace

MapDataResult ParseMapData(const nlohmann::json& root, const std::string& fileLabel) {
    MapDataResult result;
    JsonReader reader(fileLabel, root);
    result.map = MapParser(reader, root).Run();
    // Fallbacks and unresolved indices such as road -1 may sit in the map after an error, so it is
    // replaced by an empty one. Callers get either a map that passed the checks or the errors: the
    // full list in errors and the first in error.
    if (!reader.ok()) {
        result.map = {};
        result.errors = reader.errors();
        result.error = reader.FirstError();
    }
    return result;
}

// Each row holds prizeAdd, requiredAdd and requiredTimes, the order CameraLevels uses for rows
// from a map. The list is built once on the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<CameraLevelStep>& DefaultSpeedCameraLevels() {
    static const std::vector<CameraLevelStep> kSteps = {
        {0, 0, 1},      {1000, 5, 1},   {2500, 15, 1},   {5000, 30, 1}, {7500, 50, 1},
        {10000, 70, 1}, {13000, 90, 1}, {17500, 100, 1}, {25000, 0, 2},
    };
    return kSteps;
}

// Same row layout as the speed camera steps: the second row adds 1000 to the prize and 5 to the
// requirement.
const std::vector<CameraLevelStep>& DefaultJumpCameraLevels() {
    static const std::vector<CameraLevelStep> kSteps = {
        {0, 0, 1},     {1000, 5, 1},   {2000, 10, 1},  {3000, 15, 1},  {5000, 30, 1},
        {7000, 40, 1}, {10000, 50, 1}, {15000, 60, 1}, {20000, 80, 1},
    };
    return kSteps;
}

MapDataResult LoadMapAsset(std::string_view logicalPath) {
    JsonLoadResult loaded = LoadJsonAsset(logicalPath);
    // The load error goes into both error and errors, so a caller can read either one, just as
    // after a failed parse.
    if (!loaded.json) {
        MapDataResult result;
        result.error = loaded.error;
        result.errors = {loaded.error};
        return result;
    }
    // The path doubles as the file label handed to the JsonReader.
    return ParseMapData(*loaded.json, std::string(logicalPath));
}

}  // namespace tv::content
