#!/usr/bin/env python3
"""Writes the road network of the free-drive map: the town grid, the ring road and the links.

Usage: tools/mapgen/mapgen.py [MAP.json]   (default: assets/maps/2NormalFreeSorunsuzFinish.json)

The map file stays the source of truth and hand-editable. This tool rewrites only what it makes:
roads with a "kind" (town, ring, link), crossings marked "generated", the connections and lane paths it
adds to the hand-made LoopWest crossing, dressing.townBlocks, the keepClear zones it names below,
ground.halfSizeM and the straight's south end (moved onto the grid's first crossing). Hand-made roads, crossings, missions, cameras, gates, diamonds, ramps and pads are kept
as they are. The output depends on nothing but the input file: run it twice and nothing changes.
"""
import json
import math
import os
import re
import sys

HALF_SIZE = 1400
Y = 0.02

TOWN_XS = [-420, -280, -140, 0, 140, 280, 420]
TOWN_ZS = [-300, -450, -600, -750, -900]
TOWN_WIDTH, TOWN_LANE_OFFSET = 12.0, 3.0
TOWN_JUNCTION = 6.0  # half the crossing's square: where the streets end
RING_WIDTH = 16.0
RING_LANE_OFFSETS = [2.0, 6.0]
RING_JUNCTION = 8.0
RING_X, RING_SOUTH, RING_NORTH, RING_CORNER = 1000.0, -1000.0, 1100.0, 120.0
LINK_WIDTH, LINK_LANE_OFFSET = 12.0, 3.0

GENERATED_ZONES = {
    "Harbour": {"centre": [1220, -100], "halfSizeM": [180, 450]},
    "Headland": {"centre": [1275, 700], "halfSizeM": [125, 150]},
    "Airfield": {"centre": [-100, 1230], "halfSizeM": [660, 100]},
    "Ridge": {"centre": [-1250, 0], "halfSizeM": [150, 1400]},
    # The beach and the sea beyond the coast at x 1150.
    "Sea": {"centre": [1275, 0], "halfSizeM": [150, 1400]},
}


def r5(v):
    v = round(v, 3)
    return int(v) if v == int(v) else v


def pt(x, z, y=Y):
    return [r5(x), y, r5(z)]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def norm(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n) if n > 1e-9 else (0.0, 0.0)


def right_of(d):
    # Right of a heading (x, z) seen from above with +Y up, as the road mesh takes it.
    return (d[1], -d[0])


def xz(p):
    return (p[0], p[2])


def offset_line(line, off):
    """The polyline moved sideways by `off` (right positive), mitred like the drawn road."""
    pts = [xz(p) for p in line]
    n = len(pts)
    out = []
    for i in range(n):
        d_prev = sub(pts[i], pts[i - 1]) if i > 0 else sub(pts[1], pts[0])
        d_next = sub(pts[i + 1], pts[i]) if i + 1 < n else d_prev
        r_prev, r_next = right_of(norm(d_prev)), right_of(norm(d_next))
        r = norm((r_prev[0] + r_next[0], r_prev[1] + r_next[1]))
        c = max(r[0] * r_next[0] + r[1] * r_next[1], 0.5)
        out.append(pt(pts[i][0] + r[0] * off / c, pts[i][1] + r[1] * off / c))
    return out


def lanes_for(line, offsets):
    lanes = []
    for i, off in enumerate(offsets):
        lanes.append({"side": "right", "index": i, "points": offset_line(line, off)})
    for i, off in enumerate(offsets):
        lanes.append({"side": "left", "index": i, "points": list(reversed(offset_line(line, -off)))})
    return lanes


def road(name, kind, line, width, offsets, limit):
    return {"name": name, "kind": kind, "widthM": width, "lanesPerDirection": len(offsets),
            "speedLimitKmh": limit, "points": line, "lanes": lanes_for(line, offsets)}


def straight_road(name, kind, a, b, width, offsets, limit, trim_a, trim_b):
    d = norm(sub(b, a))
    line = [pt(a[0] + d[0] * trim_a, a[1] + d[1] * trim_a), pt(b[0] - d[0] * trim_b, b[1] - d[1] * trim_b)]
    return road(name, kind, line, width, offsets, limit)


# --- the ring: a rounded rectangle, driven anticlockwise seen from above, starting at (0, south) east.
def ring_polyline():
    x, s, n, rc = RING_X, RING_SOUTH, RING_NORTH, RING_CORNER
    pts = []

    def arc(cx, cz, a0, a1):
        steps = 12
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            pts.append((cx + rc * math.cos(a), cz + rc * math.sin(a)))

    pts.append((0.0, s))
    arc(x - rc, s + rc, -90, 0)
    arc(x - rc, n - rc, 0, 90)
    arc(-x + rc, n - rc, 90, 180)
    arc(-x + rc, s + rc, 180, 270)
    pts.append((0.0, s))
    return pts


def cumulative(pts):
    d = [0.0]
    for i in range(1, len(pts)):
        d.append(d[-1] + math.hypot(*sub(pts[i], pts[i - 1])))
    return d


def project(pts, dist, p):
    best = (1e18, 0.0)
    for i in range(1, len(pts)):
        a, b = pts[i - 1], pts[i]
        ab = sub(b, a)
        L2 = ab[0] ** 2 + ab[1] ** 2
        t = max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / L2))
        q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
        e = math.hypot(*sub(q, p))
        if e < best[0]:
            best = (e, dist[i - 1] + math.sqrt(L2) * t)
    return best[1]


def at_distance(pts, dist, s):
    for i in range(1, len(pts)):
        if dist[i] >= s - 1e-9:
            t = (s - dist[i - 1]) / max(dist[i] - dist[i - 1], 1e-9)
            a, b = pts[i - 1], pts[i]
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    return pts[-1]


def ring_piece(pts, dist, s0, s1):
    out = [at_distance(pts, dist, s0)]
    for i in range(len(pts)):
        if s0 + 1e-6 < dist[i] < s1 - 1e-6:
            out.append(pts[i])
    out.append(at_distance(pts, dist, s1))
    return [pt(x, z) for x, z in out]


# --- crossings
def end_info(rd, end):
    """Where a road meets its crossing and the way out of the crossing along it."""
    line = [xz(p) for p in rd["points"]]
    if end == "start":
        return line[0], norm(sub(line[1], line[0]))
    return line[-1], norm(sub(line[-2], line[-1]))


def lanes_of(rd, side):
    return sorted([ln for ln in rd["lanes"] if ln["side"] == side], key=lambda ln: ln["index"])


def arriving(rd, end):
    # Right-hand traffic: right lanes run start to end, so they arrive at the end.
    return lanes_of(rd, "right" if end == "end" else "left")


def leaving(rd, end):
    return lanes_of(rd, "left" if end == "end" else "right")


def bezier(p0, h0, p1, h1, turn):
    chord = math.hypot(*sub(p1, p0))
    if chord < 0.05:
        return [pt(*p0), pt(*p0)]
    if not turn and abs((p1[0] - p0[0]) * h0[1] - (p1[1] - p0[1]) * h0[0]) < 0.05:
        return [pt(*p0), pt(*p1)]  # straight on in the same lane
    k = 0.39 * chord if turn else 0.45 * chord
    c0 = (p0[0] + h0[0] * k, p0[1] + h0[1] * k)
    c1 = (p1[0] - h1[0] * k, p1[1] - h1[1] * k)
    out = []
    steps = 8
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * c0[0] + 3 * u * t * t * c1[0] + t * t * t * p1[0]
        z = u * u * u * p0[1] + 3 * u * u * t * c0[1] + 3 * u * t * t * c1[1] + t * t * t * p1[1]
        out.append(pt(x, z))
    return out


def lane_paths(connections, roads_by_name, straight_kmh, turn_kmh, first_new=0):
    """A path from every lane arriving at a connection to every lane leaving by another one; paths
    between two hand-made connections (both before first_new) are left to the file."""
    paths = []
    for fi, fc in enumerate(connections):
        frd = roads_by_name[fc["road"]]
        _, fout = end_info(frd, fc["end"])
        heading_in = (-fout[0], -fout[1])
        for ti, tc in enumerate(connections):
            if ti == fi or (fi < first_new and ti < first_new):
                continue
            trd = roads_by_name[tc["road"]]
            _, heading_out = end_info(trd, tc["end"])
            cos = heading_in[0] * heading_out[0] + heading_in[1] * heading_out[1]
            if cos < -0.5:
                continue  # a U-turn through the crossing: never offered
            turn = cos < 0.85
            for fl in arriving(frd, fc["end"]):
                for tl in leaving(trd, tc["end"]):
                    p0, p1 = xz(fl["points"][-1]), xz(tl["points"][0])
                    paths.append({"from": fi, "fromLane": fl["index"], "to": ti, "toLane": tl["index"],
                                  "speedLimitKmh": turn_kmh if turn else straight_kmh,
                                  "points": bezier(p0, heading_in, p1, heading_out, turn)})
    return paths


def build(doc):
    hand = [r for r in doc["roads"] if "kind" not in r]
    by_name = {r["name"]: r for r in hand}
    crossings = [c for c in doc.get("crossings", []) if not c.get("generated")]

    # The straight's south end runs on into the town grid instead of stopping short of it.
    st = by_name["Straight"]
    south = -300 + TOWN_JUNCTION
    st["points"][0][2] = south
    for ln in st["lanes"]:
        (ln["points"][0] if ln["side"] == "right" else ln["points"][-1])[2] = south

    new = []
    # Town streets: west to east, and south to north, between the crossings' squares.
    for z in TOWN_ZS:
        for a, b in zip(TOWN_XS, TOWN_XS[1:]):
            new.append(straight_road(f"Street_Z{z}_X{a}", "town", (a, z), (b, z), TOWN_WIDTH,
                                     [TOWN_LANE_OFFSET], 50, TOWN_JUNCTION, TOWN_JUNCTION))
    zs_up = sorted(TOWN_ZS)
    for x in TOWN_XS:
        for a, b in zip(zs_up, zs_up[1:]):
            new.append(straight_road(f"Street_X{x}_Z{a}", "town", (x, a), (x, b), TOWN_WIDTH,
                                     [TOWN_LANE_OFFSET], 50, TOWN_JUNCTION, TOWN_JUNCTION))

    # Links out to the ring.
    links = [("GridLinkWest", (-420, -900), (-420, RING_SOUTH), 60, TOWN_JUNCTION),
             ("GridLinkCentre", (0, -900), (0, RING_SOUTH), 60, TOWN_JUNCTION),
             ("GridLinkEast", (420, -900), (420, RING_SOUTH), 60, TOWN_JUNCTION),
             ("LinkWest", (-500, 400), (-RING_X, 400), 70, 8.0),
             ("LinkEast", (400, 220), (RING_X, 220), 70, 0.0),
             # From just outside the turning circle's kerb: the circle stays one closed road.
             ("LinkNorth", (0, 768), (0, RING_NORTH), 60, 6.0),
             ("AirfieldRoad", (-450, RING_NORTH), (-450, 1175), 60, -RING_JUNCTION),
             ("HarbourNorth", (RING_X, 220), (1045, 220), 60, -RING_JUNCTION),
             ("HarbourSouth", (RING_X, -300), (1045, -300), 60, -RING_JUNCTION)]
    for name, a, b, kmh, trim_a in links:
        ring_at_start = trim_a < 0
        new.append(straight_road(name, "link", a, b, LINK_WIDTH, [LINK_LANE_OFFSET], kmh,
                                 RING_JUNCTION if ring_at_start else trim_a,
                                 0.0 if ring_at_start else RING_JUNCTION))

    # The ring, cut into pieces between the crossings where links join it.
    rpts = ring_polyline()
    rdist = cumulative(rpts)
    ring_joins = [(0, RING_SOUTH), (420, RING_SOUTH), (RING_X, -300), (RING_X, 220), (0, RING_NORTH),
                  (-450, RING_NORTH), (-RING_X, 400), (-420, RING_SOUTH)]
    svals = sorted((project(rpts, rdist, p), p) for p in ring_joins)
    total = rdist[-1]
    ring_names = []
    for i, (s0, p0) in enumerate(svals):
        s1 = svals[i + 1][0] if i + 1 < len(svals) else svals[0][0] + total
        ext_pts = rpts + [(x, z) for x, z in rpts[1:]]
        ext_dist = rdist + [total + d for d in rdist[1:]]
        line = ring_piece(ext_pts, ext_dist, s0 + RING_JUNCTION, s1 - RING_JUNCTION)
        name = f"Ring{i + 1}"
        ring_names.append(name)
        new.append(road(name, "ring", line, RING_WIDTH, RING_LANE_OFFSETS, 90))

    roads = hand + new
    by_name = {r["name"]: r for r in roads}

    def ends_near(p, tol):
        found = []
        for r in roads:
            for end in ("start", "end"):
                q, _ = end_info(r, end)
                if math.hypot(*sub(q, p)) <= tol:
                    found.append({"road": r["name"], "end": end})
        return found

    gen = []
    for z in TOWN_ZS:
        for x in TOWN_XS:
            cons = ends_near((x, z), TOWN_JUNCTION + 0.5)
            gen.append({"name": f"Town_X{x}_Z{z}", "generated": True, "position": pt(x, z), "connections": cons,
                        "lanePaths": lane_paths(cons, by_name, 30, 20)})
    for s, p in svals:
        cons = ends_near(p, RING_JUNCTION + 0.5)
        gen.append({"name": f"Ring_X{r5(p[0])}_Z{r5(p[1])}", "generated": True, "position": pt(*p),
                    "connections": cons, "lanePaths": lane_paths(cons, by_name, 40, 30)})
    # LoopWest gains the west link; its own paths stay as they are.
    loop_west = next(c for c in crossings if c["name"] == "LoopWest")
    keep = len([c for c in loop_west["connections"] if c["road"] not in ("LinkWest",)])
    loop_west["connections"] = loop_west["connections"][:keep]
    loop_west["lanePaths"] = [p for p in loop_west["lanePaths"] if p["from"] < keep and p["to"] < keep]
    loop_west["connections"].append({"road": "LinkWest", "end": "start"})
    loop_west["lanePaths"] += lane_paths(loop_west["connections"], by_name, 20, 20, first_new=keep)

    for c in gen:
        if not c["connections"]:
            raise SystemExit(f"{c['name']}: no road ends there")

    doc["roads"] = roads
    doc["crossings"] = crossings + gen
    doc["ground"]["halfSizeM"] = HALF_SIZE

    zones = [z for z in doc.get("keepClear", []) if z["name"] not in GENERATED_ZONES]
    for name, z in GENERATED_ZONES.items():
        zones.append({"name": name, "centre": z["centre"], "halfSizeM": z["halfSizeM"]})
    doc["keepClear"] = zones

    # The blocks between the streets: offices and towers round the middle, houses outwards.
    blocks = []
    inset = TOWN_WIDTH / 2 + 3.5  # the street's half and its pavement
    for za, zb in zip(zs_up, zs_up[1:]):
        for xa, xb in zip(TOWN_XS, TOWN_XS[1:]):
            centre = abs((xa + xb) / 2)
            kind, towers = ("offices", 0.3) if centre < 140 else ("offices", 0.1) if centre < 280 else ("houses", 0)
            b = {"min": [xa + inset, za + inset], "max": [xb - inset, zb - inset], "kind": kind}
            if towers:
                b["towerChance"] = towers
            blocks.append(b)
    doc["dressing"]["townBlocks"] = blocks
    return doc


# --- output in the file's own style: short objects on one line, points four to a line.
def is_point(v):
    return isinstance(v, list) and len(v) in (2, 3) and all(isinstance(x, (int, float)) for x in v)


def dump(v, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        flat = json.dumps(v, separators=(", ", ": "))
        if len(flat) <= 100 and not any(isinstance(x, list) and x and is_point(x[0]) for x in v.values()):
            return flat
        items = [f"{inner}{json.dumps(k)}: {dump(x, indent + 1)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(is_point(x) for x in v):
            rows = [", ".join(json.dumps(p, separators=(", ", ": ")) for p in v[i:i + 4]) for i in range(0, len(v), 4)]
            return "[\n" + ",\n".join(inner + r for r in rows) + "\n" + pad + "]"
        flat = json.dumps(v, separators=(", ", ": "))
        if len(flat) <= 100:
            return flat
        return "[\n" + ",\n".join(inner + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def top_level_slices(text):
    """The text of each top-level section as written, so that untouched sections keep their hand layout."""
    marks = [(m.group(1), m.start()) for m in re.finditer(r'^  "(\w+)": ', text, re.M)]
    end = text.rstrip().rfind("}")
    out = {}
    for i, (key, start) in enumerate(marks):
        stop = marks[i + 1][1] if i + 1 < len(marks) else end
        out[key] = text[start:stop].rstrip().rstrip(",")
    return out


def write_keeping(text, before, doc):
    old = top_level_slices(text)
    parts = []
    for key, value in doc.items():
        if key in old and before.get(key) == value:
            parts.append(old[key])
        else:
            parts.append(f"  {json.dumps(key)}: {dump(value, 1)}")
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "maps",
                                                                "2NormalFreeSorunsuzFinish.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    before = json.loads(text)
    doc = build(json.loads(text))
    with open(path, "w", encoding="utf-8") as f:
        f.write(write_keeping(text, before, doc))


if __name__ == "__main__":
    main()
