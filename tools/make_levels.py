#!/usr/bin/env python3
"""Writes the campaign's missions (content/Level/Level_1..10.json) and the
maps they are fought on (content/Map/Map_2..4.json) from the compact tables
below. Map_1, the Normandy beach, is authored by hand; its scenery is read
from its file.

Conventions of every map: the player lands or enters in the south and
fights north (+z); scenery is a unit box scaled to its size, on the layer
Obstacle, standing on the ground (its top at the box's height). A player
cover stands just south of its piece of scenery facing north; an enemy
cover just north of its piece facing south. Behind a high piece (taller
than a crouching soldier) the cover is at one end of it, and the soldier
leans out past that end; behind a low piece he stands up to fire over it.

Run from the repository root:  python3 tools/make_levels.py
`marrowfield-sim validate` then checks that every enemy point of a wave can
be shot at from one of the wave's covers and that no leg of the player's way
passes through scenery.
"""

import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Enumerations as the game numbers them.
ENEMY = {"Soldier1": 0, "Soldier2": 1, "Soldier3": 2, "Soldier4": 3, "BlackSoldier": 4,
         "Officer": 5, "Flamethrower": 6, "Tank": 7}
WEAPON = {"SMG": 0, "ShotGun": 1, "Sniper": 2, "Machinegun": 3}
LOW, HIGH, OPEN = 0, 1, 2
LEFT, RIGHT = 0, 1
WALK, SPRINT = 0, 1

HIGH_FROM = 1.3     # a piece at least this tall is a high cover
GAP = 0.45          # from a piece's face to the cover point behind it
END_INSET = 0.35    # from a high piece's end to the cover point at that end
AROUND = 0.9        # how far a way point keeps from the piece it walks round

# ------------------------------------------------------------------ output


def dump(value, indent=0):
    """JSON with objects one key a line and short scalar arrays on one line,
    so that a changed value is a one-line diff."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{inner}{json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(dump(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, float):
        value = round(value, 3)
        if value == int(value):
            return str(int(value))
    return json.dumps(value)


def write(relative, data):
    path = os.path.join(ROOT, relative)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(data) + "\n")


# -------------------------------------------------------------------- maps


def box(name, x, z, w, h, d, color, tag=None, comment=None):
    """A piece of scenery: a box on the ground that stops walkers and bullets."""
    o = {"name": name}
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    o["layer"] = "Obstacle"
    o["position"] = [x, h / 2, z]
    o["scale"] = [w, h, d]
    o["components"] = [
        {"type": "NavMeshSurfaceSource"},
        {"type": "BoxCollider"},
        {"type": "MeshRenderer", "fields": {"shape": 0, "color": color}},
    ]
    return o


def deco(name, x, y, z, size, color, shape=0, rotation=None):
    """Something seen but not stood on or shot at."""
    o = {"name": name, "position": [x, y, z]}
    if rotation:
        o["rotation"] = rotation
    o["components"] = [{"type": "MeshRenderer",
                        "fields": {"shape": shape, "size": size, "color": color}}]
    return o


def ground(length_z, centre_z, color, comment):
    return {"name": "Ground", "comment": comment, "position": [0, -0.5, centre_z],
            "scale": [40, 1, length_z],
            "components": [{"type": "NavMeshSurfaceSource", "fields": {"kind": 0}},
                           {"type": "BoxCollider"},
                           {"type": "MeshRenderer",
                            "fields": {"shape": 0, "color": color, "castShadows": False}}]}


def side_walls(centre_z, length_z, color, what):
    return {"name": "Sides", "comment": f"{what} on both sides; nobody walks past them.",
            "children": [box("Side_West", -19, centre_z, 2, 4, length_z, color),
                         box("Side_East", 19, centre_z, 2, 4, length_z, color)]}


def map_file(number, comment, sky, colors, music, groups, scenery, sun):
    return {
        "name": f"Map_{number}",
        "comment": comment,
        "components": [{"type": "MapEnvironmentManager",
                        "fields": {"skyBoxMaterial": sky, "skyColor": colors[0],
                                   "equatorColor": colors[1], "groundColor": colors[2],
                                   "audioClips": [music]}}],
        "children": groups + [{"name": "Scenery", "comment": "What the player sees and "
                               "nothing stands on.", "children": scenery},
                              {"name": "Sun", "rotation": sun,
                               "components": [{"type": "Light", "fields": {
                                   "color": "#FFF1DC", "intensity": 0.85, "shadows": 2,
                                   "shadowStrength": 0.7}}]}],
    }


STONE, WOOD, METAL = "Stone", "Wood", "Metal"


def map_village():
    """Region 1: a Norman village street wide enough for tanks."""
    street = [
        box("Cart_Start", 0, 2, 2.6, 1, 1.2, "#7A5A36", WOOD),
        box("Well", -5, 15, 1.8, 1.1, 1.8, "#8C8A82", STONE),
        box("GardenWall_East", 5, 17, 3.6, 1, 0.6, "#9A9384", STONE),
        box("HayCart", -2, 27, 3, 1, 1.4, "#A58A4A", WOOD),
        box("PostOffice_Corner", 6, 31, 2.4, 2.6, 1, "#A59C8A", STONE),
        box("Truck", -6, 40, 2.4, 2.2, 4.4, "#4E5A44", METAL),
        box("Barricade_South", 3, 43, 3.2, 1, 0.8, "#6E5B3E", WOOD),
    ]
    german = [
        box("Sandbags_West", -7, 53, 3.2, 1, 0.8, "#7E7049"),
        box("Barricade_North", 1, 55, 4, 1, 0.8, "#6E5B3E", WOOD),
        box("Sandbags_East", 8, 57, 3.2, 1, 0.8, "#7E7049"),
        box("ChurchWall", -6, 69, 5, 2.6, 1, "#8F8D84", STONE),
        box("Bakery_Ruin", 7, 71, 4, 2.6, 1, "#9E8E78", STONE),
        box("Rubble_North", 0, 78, 4, 1, 1, "#7D766A", STONE),
    ]
    houses = [
        box("House_SouthWest", -12.5, 10, 7, 6, 12, "#B4A88E", STONE),
        box("House_SouthEast", 12.5, 12, 7, 6, 14, "#A89C84", STONE),
        box("House_MidWest", -13, 34, 6, 7, 14, "#AFA38B", STONE),
        box("House_MidEast", 13, 38, 6, 6.5, 12, "#B8AD95", STONE),
        box("House_NorthWest", -13, 62, 6, 7, 14, "#A99D86", STONE),
        box("House_NorthEast", 13, 64, 6, 7, 16, "#B2A690", STONE),
    ]
    scenery = [
        deco("Road", 0, 0.01, 42, [8, 1, 100], "#6B6558", shape=4),
        deco("Church_Tower", -6, 8, 86, [5, 16, 5], "#8A877E"),
        deco("Church_Nave", 2, 4, 88, [10, 8, 6], "#928F86"),
        deco("Roof_SouthWest", -12.5, 6.6, 10, [7.4, 1.2, 12.4], "#7B3F2E"),
        deco("Roof_SouthEast", 12.5, 6.6, 12, [7.4, 1.2, 14.4], "#804433"),
        deco("Roof_MidWest", -13, 7.6, 34, [6.4, 1.2, 14.4], "#74402F"),
        deco("Roof_MidEast", 13, 7.1, 38, [6.4, 1.2, 12.4], "#7B3F2E"),
        deco("Roof_NorthWest", -13, 7.6, 62, [6.4, 1.2, 14.4], "#6E3B2C"),
        deco("Roof_NorthEast", 13, 7.6, 64, [6.4, 1.2, 16.4], "#7B3F2E"),
        deco("Cart_Wheel", 1.4, 0.5, 2, [0.1, 1, 1], "#3A2F25", shape=3, rotation=[0, 0, 90]),
        deco("Hay", -2, 1.3, 27, [2.6, 0.6, 1.2], "#C9B064"),
        deco("Truck_Cab", -6, 1.6, 42.6, [2.2, 1.0, 1.4], "#465240"),
        deco("Lamp_Post", 4, 2, 24, [0.15, 4, 0.15], "#2F2F2F", shape=3),
        deco("Crater_Street", 1, 0.02, 48, [3, 0.05, 3], "#5C564A", shape=3),
    ]
    groups = [ground(110, 40, "#7F7461", "The village street and its verges; top at height 0."),
              {"name": "Street", "comment": "The player's end of the street.",
               "children": street},
              {"name": "Defences", "comment": "The German end: barricades, sandbags, the "
               "church wall and the bakery ruin.", "children": german},
              {"name": "Houses", "comment": "The houses along the street: they close the "
               "sides and block every line of sight across.", "children": houses},
              side_walls(40, 110, "#8C8272", "Garden walls")]
    return map_file(2, "Region 1, a Norman village: one street from the south edge of the "
                    "village to the church square, houses on both sides, carts and walls "
                    "to hide behind and the open road down the middle where tanks come.",
                    "Sky_Village_Morning", ("#CBD6E0", "#98A08F", "#4A4334"), "BGM_Bocage",
                    groups, scenery, [50, -30, 0])


def map_fields():
    """Hedgerow fields with long sight lines, for the marksman's missions."""
    near = [
        box("StoneWall_Start", 0, 2, 4, 1, 0.6, "#8E8C85", STONE),
        box("Haystack_West", -7, 9, 2.6, 1.1, 2.4, "#C2A65C", WOOD),
        box("Shed_East", 6, 11, 3, 2.4, 1, "#7A6348", WOOD),
        box("Trough", -1, 16, 2.6, 0.9, 0.8, "#6A655C", STONE),
        box("OldWall_West", -9, 22, 3.4, 1, 0.6, "#928C7E", STONE),
        box("Tractor", 8, 23, 2, 2, 3, "#5A4A32", METAL),
    ]
    far = [
        box("Hedgerow_NearWest", -9, 44, 7, 1, 1, "#4E6332", WOOD),
        box("Hedgerow_NearEast", 9, 47, 7, 1, 1, "#4A5F30", WOOD),
        box("Cart_Field", 0, 52, 2.6, 1, 1.2, "#7A5A36", WOOD),
        box("Barn_Wall", -5, 62, 6, 2.6, 1, "#8C6B4A", WOOD),
        box("Farmhouse_Wall", 7, 64, 5, 2.6, 1, "#A89C84", STONE),
        box("Hedgerow_Far", 0, 72, 9, 1, 1, "#4C6131", WOOD),
    ]
    hedges = [
        box("Hedge_SideWest", -16, 40, 2, 2.4, 80, "#465A2D", WOOD),
        box("Hedge_SideEast", 16, 40, 2, 2.4, 80, "#465A2D", WOOD),
    ]
    scenery = [
        deco("Barn", -5, 3.5, 66, [8, 7, 6], "#7E5F41"),
        deco("Barn_Roof", -5, 7.4, 66, [8.6, 1, 6.6], "#5B4332"),
        deco("Farmhouse", 7, 3, 68, [6, 6, 6], "#A09480"),
        deco("Farmhouse_Roof", 7, 6.4, 68, [6.6, 1, 6.6], "#7B3F2E"),
        deco("Track", 0, 0.01, 40, [3, 1, 90], "#7A6A4E", shape=4),
        deco("Poplar_1", -13, 5, 30, [1.6, 10, 1.6], "#3F5A2A", shape=1),
        deco("Poplar_2", 13, 5, 34, [1.6, 10, 1.6], "#3F5A2A", shape=1),
        deco("Poplar_3", -12, 5, 58, [1.6, 10, 1.6], "#3F5A2A", shape=1),
        deco("Poplar_4", 13, 5, 76, [1.6, 10, 1.6], "#3F5A2A", shape=1),
        deco("Hay_Top", -7, 1.5, 9, [2.2, 0.8, 2.0], "#CDB46A", shape=1),
        deco("Tractor_Wheel", 8, 0.6, 21.6, [0.3, 1.2, 1.2], "#222222", shape=3,
             rotation=[0, 0, 90]),
        deco("Woods_North", 0, 4, 92, [40, 8, 6], "#354A25"),
    ]
    groups = [ground(100, 40, "#6E7A46", "The fields, hedge to hedge; top at height 0."),
              {"name": "NearSide", "comment": "The player's side of the fields.",
               "children": near},
              {"name": "FarSide", "comment": "The German side: hedgerows, a cart, the barn "
               "and the farmhouse 40 to 70 metres off.", "children": far},
              {"name": "Hedges", "comment": "The tall hedges that close the fields.",
               "children": hedges}]
    return map_file(3, "Hedgerow fields: an open meadow between two hedges, walls and a "
                    "shed on the player's side and a farm across the field, a long shot "
                    "away: the ground of the marksman.", "Sky_Fields_Clear",
                    ("#BFD3E6", "#A3AE8A", "#47502F"), "BGM_Forest", groups, scenery,
                    [55, -40, 0])


def map_town():
    """Region 2: a ruined French town, from its southern street to the square."""
    south = [
        box("Barricade_Start", 0, 2, 3.4, 1, 0.8, "#6E5B3E", WOOD),
        box("Bus_Wreck", -6, 13, 2.6, 2.4, 7, "#5D4E3A", METAL),
        box("CafeTables", 4, 12, 3, 1, 1, "#7A5A36", WOOD),
        box("Rubble_Mid", -1, 21, 3.4, 1, 1.2, "#7D766A", STONE),
        box("Kiosk", 6, 25, 2.2, 2.6, 1, "#6C7A6A", WOOD),
        box("Fountain", -4, 32, 3, 1, 3, "#9C9A92", STONE),
        box("Sandbags_Square", 4, 36, 3.4, 1, 0.8, "#7E7049"),
        box("GunNest", -3, 37.85, 2.4, 0.9, 0.8, "#7E7049",
            comment="A sandbagged nest facing the square, where a machine gun can stand."),
    ]
    square = [
        box("Monument", 0, 46, 2.4, 3, 1.2, "#A7A39A", STONE),
        box("Rubble_West", -7, 46, 3.6, 1, 1, "#7D766A", STONE),
        box("Rubble_East", 7, 48, 3.6, 1, 1, "#786F62", STONE),
        box("Market_Stalls", -3, 56, 4, 1, 1, "#8A6A42", WOOD),
        box("Tram_Wreck", 6, 59, 4.5, 2.4, 1.2, "#6B4B36", METAL),
        box("TownHall_Steps", -6, 68, 5, 1, 1, "#A29E95", STONE),
        box("TownHall_Porch", 5, 70, 4, 2.6, 1, "#9B978D", STONE),
    ]
    ruins = [
        box("Ruin_SouthWest", -13, 8, 6, 5, 12, "#8F8677", STONE),
        box("Ruin_SouthEast", 13, 6, 6, 4, 10, "#9A8F7E", STONE),
        box("Ruin_MidWest", -13, 30, 6, 6, 16, "#8A8173", STONE),
        box("Ruin_MidEast", 13, 28, 6, 5.5, 14, "#958A79", STONE),
        box("Ruin_NorthWest", -14, 58, 4, 7, 20, "#8C8375", STONE),
        box("Ruin_NorthEast", 14, 60, 4, 6.5, 20, "#978C7B", STONE),
    ]
    scenery = [
        deco("Cobbles", 0, 0.01, 40, [12, 1, 100], "#6E6A62", shape=4),
        deco("TownHall", 0, 5, 82, [22, 10, 8], "#A39E93"),
        deco("TownHall_Clock", 0, 11, 78.5, [2, 2, 0.3], "#E6E0D0", shape=3,
             rotation=[90, 0, 0]),
        deco("Ruin_Jag_1", -13, 6, 14, [3, 2, 2], "#7C7466", rotation=[0, 0, 20]),
        deco("Ruin_Jag_2", 13, 5, 24, [3, 2, 2], "#857B6C", rotation=[0, 0, -15]),
        deco("Bus_Roof", -6, 2.6, 13, [2.4, 0.2, 6.6], "#4B3F30", rotation=[0, 0, 8]),
        deco("Umbrella", 4, 2, 12, [2, 0.2, 2], "#A8383A", shape=3),
        deco("Statue", 0, 3.8, 46, [0.8, 1.6, 0.8], "#6F6C64", shape=2),
        deco("Smoke_Column", 10, 9, 66, [3, 18, 3], "#4A4744", shape=1),
        deco("Tram_Rail", 6, 0.02, 40, [0.2, 0.05, 80], "#3A3A3A"),
    ]
    groups = [ground(100, 40, "#6A655C", "The town's street and square; top at height 0."),
              {"name": "Street", "comment": "The southern street: the player's way in.",
               "children": south},
              {"name": "Square", "comment": "The market square and the town hall, held "
               "by the Germans.", "children": square},
              {"name": "Ruins", "comment": "Burnt-out houses along both sides: they close "
               "the town and block sight across.", "children": ruins},
              side_walls(40, 100, "#7F7769", "Collapsed houses")]
    return map_file(4, "Region 2, a ruined French town: a street of burnt-out houses opening "
                    "onto the market square, the town hall at its far end; rubble, a bus "
                    "and a tram wreck for cover.", "Sky_Town_Smoke",
                    ("#B9B4AC", "#8C877C", "#3E3A33"), "BGM_Town", groups, scenery,
                    [42, 25, 0])


MAPS = {2: map_village, 3: map_fields, 4: map_town}


def scenery_pieces(number):
    """The obstacle boxes of a map by name: (x, z, width, height, depth)."""
    with open(os.path.join(ROOT, "Map", f"Map_{number}.json"), encoding="utf-8") as f:
        tree = json.load(f)
    pieces = {}

    def walk(o):
        if o.get("layer") == "Obstacle" and any(c["type"] == "BoxCollider"
                                                for c in o.get("components", [])):
            x, _, z = o["position"]
            w, h, d = o.get("scale", [1, 1, 1])
            pieces[o["name"]] = (x, z, w, h, d)
        for c in o.get("children", []):
            walk(c)
    walk(tree)
    return pieces


# ------------------------------------------------------------------ covers


def cover_spot(pieces, spec, side):
    """A cover named "Piece", "Piece:W" or "Piece:E" (the west or east end, or
    half of a low piece) on the player's side (south) or the enemies' (north).
    Returns (position, coverType, coverDirection)."""
    name, _, end = spec.partition(":")
    x, z, w, h, d = pieces[name]
    high = h >= HIGH_FROM
    sign = {"W": -1, "E": 1, "": 0}[end]
    if high:
        if not sign:
            raise SystemExit(f"{spec}: a high cover needs an end, :W or :E")
        x += sign * (w / 2 - END_INSET)
    else:
        x += sign * w / 4
    if side == "player":
        # Facing north, the soldier's right is east.
        pos = [x, 0, z - d / 2 - GAP]
        direction = RIGHT if (sign > 0 or (not high and x >= 0)) else LEFT
    else:
        # Facing south, his right is west.
        pos = [x, 0, z + d / 2 + GAP]
        direction = LEFT if (sign > 0 or (not high and x >= 0)) else RIGHT
    return pos, (HIGH if high else LOW), direction


def way_round(pieces, spec, start, goal):
    """Way points from a cover behind a piece round the end nearer the goal,
    to the piece's far side."""
    name = spec.partition(":")[0]
    x, z, w, h, d = pieces[name]
    east = goal[0] > x if abs(goal[0] - x) > 0.5 else start[0] >= x
    edge = x + (w / 2 + AROUND) * (1 if east else -1)
    return [[edge, 0, start[2]], [edge, 0, z + d / 2 + AROUND]]


# ------------------------------------------------------------------ levels
#
# A level table:
#   map, comment, spawn (x, z) of the player,
#   waves: list of dicts with
#     covers: list of (cover spec, [guard ids], options) where options may
#             hold "sprint", "sup" (support camera), "mg" (a machine-gun
#             point at the cover), "rocket" (a rocket point at the cover),
#             "via" (explicit way points [(x, z)...]) or "direct" (no way
#             points round the previous cover)
#     groups: list of (startDelay, [enemy, ...]) with enemy a dict made by E()
#   props: list of (template, name, x, z, yaw, key crate id or None)


# Enemy defaults per kind at difficulty 0: health, damage a hit, shots a
# second. The player has 180 health and an SMG hit takes 24 or more, so a
# rifleman falls to four or five hits and needs some twenty hits of his own.
KIND = {
    "Soldier1": (80, 4, 1.5), "Soldier2": (90, 4, 1.5), "Soldier3": (100, 5, 1.5),
    "Soldier4": (110, 5, 1.5), "BlackSoldier": (130, 6, 1.5), "Officer": (190, 7, 2.0),
    "Flamethrower": (150, 5, 2.0), "Tank": (1500, 8, 1.0),
}


def E(eid, kind, points, weapon="SMG", spawn="Centre", run=False, move=False, hp=None,
      damage=None, rate=None):
    base_hp, base_damage, base_rate = KIND[kind]
    if weapon == "ShotGun":
        base_damage, base_rate = base_damage + 3, 1.0   # a heavier hit, seldom
    elif weapon == "Machinegun":
        base_damage, base_rate = max(3, base_damage - 1), 3.0   # fast and light
    return {"id": eid, "kind": kind, "weapon": weapon, "spawn": spawn,
            "points": points if isinstance(points, list) else [points],
            "run": run, "move": move, "hp": hp or base_hp, "damage": damage or base_damage,
            "rate": rate or base_rate}


LEVELS = {}

def G(delay, *enemies):
    return (delay, list(enemies))


LEVELS[1] = dict(
    map=1, spawn=(0, -4),
    comment="Mission 1: off the landing craft to the sandbags and the concrete block, then "
            "up the beach to the tank wreck and the bunker ruin. Two short waves of "
            "riflemen; an officer holds the bunker at the end.",
    waves=[
        dict(covers=[("Sandbags_Start", [], {}),
                     ("ConcreteBlock_East:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier1", "Foxhole_West", spawn="West"),
                       E(2, "Soldier2", "Foxhole_East", spawn="East")),
                     G(1.0, E(3, "Soldier1", "Foxhole_East:E", spawn="East"),
                       E(4, "Soldier2", "Foxhole_East:W", spawn="East"))]),
        dict(covers=[("TankWreck:E", [], {"sprint": True,
                                          "via": [(5.4, 13.25), (5.4, 15.2), (0.5, 28.5)]}),
                     ("BunkerRuin:W", [1, 2], {"sup": True})],
             groups=[G(0.5, E(1, "Soldier1", "Trench_East:W", spawn="East"),
                       E(2, "Soldier2", "Trench_East:E", spawn="East"),
                       E(3, "Soldier1", "Trench_West", spawn="Centre")),
                     G(1.0, E(4, "Officer", "Trench_West:W", spawn="Centre"),
                       E(5, "Soldier2", "Trench_West:E", spawn="West"))]),
    ],
    props=[("Prop/FuelBarrel", "FuelBarrel_Trench", 3.4, 52.6, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", 13, 30, 20, 1),
           ("Prop/Balloon", "Balloon_1", -12, 58, 0, None)],
)

LEVELS[2] = dict(
    map=1, spawn=(0, -4),
    comment="Mission 2: the beach again, harder: three waves; shotgun troops and a "
            "flamethrower rush the wreck, machine guns hold the bunker and an officer the "
            "pillbox.",
    waves=[
        dict(covers=[("Sandbags_Start:W", [], {}),
                     ("Hedgehog_West:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier1", "Foxhole_West:E", spawn="West"),
                       E(2, "Soldier2", "Foxhole_East:W", spawn="East"),
                       E(3, "Soldier3", "SupplyCrates:E", spawn="Centre")),
                     G(1.0, E(4, "Soldier4", "TankWreck:E", spawn="West"),
                       E(5, "Soldier2", "BunkerRuin:W", spawn="East", move=True),
                       E(6, "Soldier1", "Foxhole_East:E", spawn="East", move=True))]),
        dict(covers=[("SupplyCrates:E", [], {}),
                     ("TankWreck:E", [1, 2], {"sup": True})],
             groups=[G(0.5, E(1, "Flamethrower", "Beach_Flame", run=True, spawn="Centre"),
                       E(2, "Soldier3", "BunkerRuin:W", weapon="ShotGun", run=True,
                         spawn="East"),
                       E(3, "Soldier1", "Trench_East", spawn="East")),
                     G(1.0, E(4, "BlackSoldier", "Trench_East:W", spawn="East"),
                       E(5, "Soldier4", "Bunker:W", weapon="Machinegun", spawn="Centre"),
                       E(6, "Soldier2", "Trench_East:E", spawn="East"))]),
        dict(covers=[("BunkerRuin:W", [], {}),
                     ("Trench_West:E", [1, 2], {"sprint": True})],
             groups=[G(0.5, E(1, "Soldier4", "Sandbags_NorthWest", spawn="West"),
                       E(2, "Soldier3", "Sandbags_NorthWest:W", weapon="ShotGun", run=True,
                         spawn="East"),
                       E(3, "BlackSoldier", "Bunker:W", weapon="Machinegun", spawn="Centre")),
                     G(1.0, E(4, "Officer", "Pillbox:W", spawn="Centre"),
                       E(5, "Soldier2", "Bunker:W", spawn="West"),
                       E(6, "Soldier1", "Sandbags_NorthWest:E", spawn="West", move=True))]),
    ],
    extra_points={"Beach_Flame": (-2, 36)},
    props=[("Prop/GasBarrel", "GasBarrel_Bunker", -3.8, 64.2, 0, None),
           ("Prop/PoisonBarrel", "PoisonBarrel_Sandbags", 11.2, 69.2, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -12, 18, 0, 1),
           ("Prop/Balloon", "Balloon_1", 12, 72, 0, None)],
)

LEVELS[3] = dict(
    map=1, spawn=(0, -4),
    comment="Mission 3: the machine-gun nest. The player fights up to the gun pit east of "
            "the crates, mounts the gun and holds it while the Germans come at him from "
            "the trenches and the bunker.",
    waves=[
        dict(covers=[("Sandbags_Start:E", [], {}),
                     ("ConcreteBlock_East:E", [1, 2], {}),
                     ("GunPit", [3, 4], {"mg": True})],
             groups=[G(0.5, E(1, "Soldier1", "Foxhole_East", spawn="East"),
                       E(2, "Soldier2", "Foxhole_West:E", spawn="West")),
                     G(1.0, E(3, "Soldier3", "BunkerRuin:E", spawn="East"),
                       E(4, "Soldier1", "Trench_East:E", spawn="East"),
                       E(5, "Soldier2", "Sandbags_NorthEast", spawn="East"))]),
        dict(covers=[("GunPit", [], {})],
             groups=[G(0.5, E(1, "Soldier1", "Trench_West:W", run=True, spawn="West"),
                       E(2, "Soldier2", "Trench_West:E", run=True, spawn="West"),
                       E(3, "Soldier3", "Trench_East", run=True, spawn="East"),
                       E(4, "Soldier4", "Trench_East:W", run=True, spawn="East"),
                       E(5, "Soldier1", "TankWreck:E", spawn="West")),
                     G(1.0, E(6, "BlackSoldier", "Trench_East:E", weapon="Machinegun",
                              spawn="Centre"),
                       E(7, "Soldier2", "Sandbags_NorthEast:W", spawn="East", move=True),
                       E(8, "Soldier3", "Sandbags_NorthEast:E", spawn="East", move=True))]),
        dict(covers=[("GunPit", [], {})],
             groups=[G(0.5, E(1, "Soldier4", "Trench_West", run=True, spawn="West"),
                       E(2, "Soldier3", "Trench_East:E", run=True, spawn="East"),
                       E(3, "Soldier1", "Trench_West:W", run=True, spawn="West"),
                       E(4, "Soldier2", "Trench_East:W", run=True, spawn="East")),
                     G(1.0, E(5, "Officer", "Trench_East", spawn="Centre"),
                       E(6, "BlackSoldier", "Sandbags_NorthEast", spawn="East"),
                       E(7, "Soldier4", "BunkerRuin:E", spawn="East", run=True))]),
    ],
    props=[("Prop/FuelBarrel", "FuelBarrel_TrenchWest", -3.4, 50.9, 0, None),
           ("Prop/FuelBarrel", "FuelBarrel_TrenchEast", 8.6, 52.9, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -13, 40, 0, 1),
           ("Prop/Balloon", "Balloon_1", 0, 86, 0, None)],
)

LEVELS[4] = dict(
    map=2, spawn=(0, -5),
    comment="Mission 4: into the village. Riflemen behind carts and walls, then the "
            "barricades; the third wave brings the first tank down the street, with a "
            "rocket launcher ready behind the south barricade.",
    waves=[
        dict(covers=[("Cart_Start", [], {}),
                     ("GardenWall_East:W", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier1", "HayCart:W", spawn="West"),
                       E(2, "Soldier2", "PostOffice_Corner:W", spawn="East")),
                     G(1.0, E(3, "Soldier3", "Barricade_South", spawn="Centre"),
                       E(4, "Soldier1", "HayCart:E", spawn="West", move=True),
                       E(5, "Soldier2", "Barricade_South:W", spawn="East"))]),
        dict(covers=[("HayCart:E", [], {}),
                     ("PostOffice_Corner:W", [1, 2], {"sup": True})],
             groups=[G(0.5, E(1, "Soldier3", "Barricade_North:W", spawn="Centre"),
                       E(2, "Soldier4", "Sandbags_East", spawn="East"),
                       E(3, "Soldier2", "Barricade_North:E", spawn="Centre")),
                     G(1.0, E(4, "BlackSoldier", "Sandbags_West:E", spawn="West"),
                       E(5, "Soldier3", "Barricade_South:E", weapon="ShotGun", run=True,
                         spawn="East"),
                       E(6, "Soldier1", "Sandbags_West:W", spawn="West", move=True))]),
        dict(covers=[("Barricade_South:E", [], {"rocket": True})],
             groups=[G(1.0, E(1, "Tank", "Street_Tank", spawn="Centre"),
                       E(2, "Soldier4", "Bakery_Ruin:W", spawn="East"),
                       E(3, "Officer", "Rubble_North", spawn="Centre"))]),
    ],
    extra_points={"Street_Tank": (0, 64)},
    props=[("Prop/Car", "Car_Street", -10.5, 47, 0, None),
           ("Prop/FuelBarrel", "FuelBarrel_Bakery", 9.6, 72.2, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -8.5, 30, 0, 1),
           ("Prop/Balloon", "Balloon_1", 6, 80, 0, None)],
)

LEVELS[5] = dict(
    map=3, spawn=(0, -5),
    comment="Mission 5: the marksman's fields. From the walls and the shed the player "
            "picks off riflemen along the hedgerows forty and fifty metres off, then the "
            "machine gunner and the officer at the farm.",
    waves=[
        dict(covers=[("StoneWall_Start", [], {}),
                     ("Haystack_West:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier1", "Hedgerow_NearWest", spawn="West"),
                       E(2, "Soldier2", "Hedgerow_NearEast:W", spawn="East")),
                     G(1.0, E(3, "Soldier3", "Cart_Field", spawn="Centre"),
                       E(4, "Soldier1", "Hedgerow_NearWest:E", spawn="West", move=True),
                       E(5, "Soldier2", "Hedgerow_NearEast", spawn="East"))]),
        dict(covers=[("Shed_East:W", [], {"direct": True, "sup": True}),
                     ("Trough:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier4", "Hedgerow_NearWest:E", spawn="West"),
                       E(2, "Soldier3", "Farmhouse_Wall:W", spawn="East"),
                       E(3, "Soldier1", "Cart_Field:W", spawn="Centre", move=True)),
                     G(1.0, E(4, "BlackSoldier", "Barn_Wall:E", weapon="Machinegun",
                              spawn="Centre"),
                       E(5, "Officer", "Hedgerow_Far:W", spawn="Centre"),
                       E(6, "Soldier2", "Cart_Field:E", spawn="East", move=True))]),
    ],
    props=[("Prop/GasBarrel", "GasBarrel_Cart", 2.2, 53.6, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", 12, 60, 0, 1),
           ("Prop/Balloon", "Balloon_1", -8, 76, 0, None),
           ("Prop/Balloon", "Balloon_2", 10, 80, 0, None)],
)

LEVELS[6] = dict(
    map=2, spawn=(0, -5),
    comment="Mission 6: the village to the church square, the end of the first region. A "
            "flamethrower in the street, shotguns at the barricades, two tanks and an "
            "officer at the church.",
    waves=[
        dict(covers=[("Cart_Start:W", [], {}),
                     ("Well:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier2", "HayCart", spawn="West"),
                       E(2, "Soldier3", "GardenWall_East:E", spawn="East"),
                       E(3, "Soldier1", "PostOffice_Corner:W", spawn="East")),
                     G(1.0, E(4, "Flamethrower", "Street_Flame", run=True, spawn="Centre"),
                       E(5, "Soldier4", "Barricade_South:W", spawn="Centre"),
                       E(6, "Soldier2", "HayCart:W", spawn="West", move=True))]),
        dict(covers=[("HayCart", [], {}),
                     ("Truck:E", [1, 2], {"sup": True})],
             groups=[G(0.5, E(1, "Soldier3", "Barricade_South", weapon="ShotGun", run=True,
                              spawn="East"),
                       E(2, "Soldier4", "Sandbags_East:W", spawn="East"),
                       E(3, "BlackSoldier", "Barricade_North", weapon="Machinegun",
                         spawn="Centre"),
                       E(4, "Soldier1", "Sandbags_East:E", spawn="East", move=True)),
                     # Fought with small arms alone (the launcher comes a wave
                     # later): a lighter tank.
                     G(1.0, E(5, "Tank", "Street_Tank", spawn="Centre", hp=900),
                       E(6, "Soldier2", "Barricade_North:W", spawn="Centre", move=True))]),
        dict(covers=[("Barricade_South:W", [], {"rocket": True}),
                     ("Sandbags_West:E", [1, 2], {"sprint": True})],
             groups=[G(0.5, E(1, "Soldier4", "ChurchWall:E", spawn="West"),
                       E(2, "Soldier3", "Bakery_Ruin:W", weapon="ShotGun", spawn="East"),
                       E(3, "BlackSoldier", "Rubble_North:W", spawn="Centre")),
                     G(1.0, E(4, "Tank", "Square_Tank", spawn="Centre", hp=1800),
                       E(5, "Officer", "Rubble_North:E", spawn="Centre"),
                       E(6, "Soldier2", "Bakery_Ruin:W", spawn="East", move=True))]),
    ],
    extra_points={"Street_Flame": (-1, 24), "Street_Tank": (0, 64), "Square_Tank": (1, 72)},
    props=[("Prop/Car", "Car_Barricade", -7.5, 60, 0, None),
           ("Prop/FuelBarrel", "FuelBarrel_Barricade", 4.6, 44.4, 0, None),
           ("Prop/PoisonBarrel", "PoisonBarrel_Church", -9.2, 70.6, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", 8.5, 20, 0, 1),
           ("Prop/KeyCrate", "KeyCrate_2", -9, 74, 0, 2),
           ("Prop/Balloon", "Balloon_1", 0, 88, 0, None)],
)

LEVELS[7] = dict(
    map=4, spawn=(0, -5),
    comment="Mission 7: the ruined town with a shotgun. Short hops from cover to cover "
            "close to the enemy: the bus, the cafe, the rubble and the fountain, then the "
            "square's sandbags against a flamethrower and an officer.",
    waves=[
        dict(covers=[("Barricade_Start:E", [], {}),
                     ("CafeTables:W", [1, 2], {"sprint": True})],
             groups=[G(0.5, E(1, "Soldier1", "Bus_Wreck:E", spawn="West"),
                       E(2, "Soldier2", "CafeTables:E", spawn="East")),
                     G(1.0, E(3, "Soldier3", "Rubble_Mid", weapon="ShotGun", spawn="Centre"),
                       E(4, "Soldier1", "Rubble_Mid:W", spawn="West", move=True),
                       E(5, "Soldier2", "Kiosk:W", spawn="East"))]),
        dict(covers=[("Rubble_Mid:E", [], {"sprint": True}),
                     ("Kiosk:W", [1, 2], {"sprint": True})],
             groups=[G(0.5, E(1, "Soldier3", "Fountain:E", weapon="ShotGun", spawn="West"),
                       E(2, "Soldier4", "Sandbags_Square:W", spawn="East"),
                       E(3, "Soldier2", "Fountain", spawn="West")),
                     G(1.0, E(4, "Flamethrower", "Square_Flame", run=True, spawn="Centre"),
                       E(5, "BlackSoldier", "Rubble_West", spawn="West"),
                       E(6, "Soldier1", "Fountain:W", spawn="West", move=True))]),
        dict(covers=[("Sandbags_Square:W", [], {"sprint": True}),
                     ("Monument:E", [1, 2], {"sprint": True, "sup": True})],
             groups=[G(0.5, E(1, "Soldier4", "Rubble_West:E", weapon="ShotGun", spawn="West"),
                       E(2, "Soldier3", "Rubble_East:W", weapon="ShotGun", spawn="East"),
                       E(3, "BlackSoldier", "Rubble_East", spawn="East")),
                     G(1.0, E(4, "Officer", "Rubble_East:E", spawn="Centre"),
                       E(5, "Soldier4", "Rubble_East", spawn="East", move=True),
                       E(6, "Flamethrower", "Monument_Flame", run=True, spawn="Centre"))]),
    ],
    extra_points={"Square_Flame": (3, 33), "Monument_Flame": (2, 52)},
    props=[("Prop/GasBarrel", "GasBarrel_Fountain", -6.2, 34.4, 0, None),
           ("Prop/Car", "Car_Square", 8.5, 41, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -9, 20, 0, 1),
           ("Prop/Balloon", "Balloon_1", 4, 75, 0, None)],
)

LEVELS[8] = dict(
    map=4, spawn=(0, -5),
    comment="Mission 8: the town square taken with the SMG: riflemen in the street, "
            "machine guns at the monument, a tank in the square and a rocket launcher by "
            "the fountain; the town hall's defenders last.",
    waves=[
        dict(covers=[("Barricade_Start", [], {}),
                     ("Bus_Wreck:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier1", "Rubble_Mid", spawn="Centre"),
                       E(2, "Soldier2", "Kiosk:W", spawn="East"),
                       E(3, "Soldier3", "Fountain", spawn="West")),
                     G(1.0, E(4, "Soldier4", "Sandbags_Square", spawn="East"),
                       E(5, "Soldier1", "Fountain:E", spawn="West", move=True),
                       E(6, "Soldier2", "Rubble_Mid:E", spawn="Centre", move=True))]),
        dict(covers=[("Rubble_Mid:W", [], {}),
                     ("Fountain:W", [1, 2], {"sup": True, "rocket": True})],
             groups=[G(0.5, E(1, "BlackSoldier", "Monument:W", weapon="Machinegun",
                              spawn="Centre"),
                       E(2, "Soldier3", "Rubble_West", spawn="West"),
                       E(3, "Soldier4", "Rubble_East:W", spawn="East", move=True)),
                     G(1.0, E(4, "Tank", "Square_Tank", spawn="Centre", hp=1600),
                       E(5, "Soldier2", "Rubble_West:E", spawn="West", move=True))]),
        dict(covers=[("Rubble_West:E", [], {"sprint": True}),
                     ("Market_Stalls:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier4", "TownHall_Steps", spawn="West"),
                       E(2, "BlackSoldier", "Tram_Wreck:W", weapon="Machinegun",
                         spawn="East"),
                       E(3, "Soldier3", "Market_Stalls:W", weapon="ShotGun", run=True,
                         spawn="West")),
                     G(1.0, E(4, "Officer", "TownHall_Porch:W", spawn="Centre", hp=200),
                       E(5, "Soldier1", "TownHall_Steps:E", spawn="West", move=True),
                       E(6, "Soldier2", "TownHall_Steps:W", spawn="West", move=True),
                       E(7, "BlackSoldier", "Tram_Wreck:W", spawn="East"))]),
    ],
    extra_points={"Square_Tank": (-4, 52)},
    props=[("Prop/Car", "Car_Steps", -10, 64, 0, None),
           ("Prop/FuelBarrel", "FuelBarrel_Monument", 2.0, 48.0, 0, None),
           ("Prop/PoisonBarrel", "PoisonBarrel_TownHall", -9, 69, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", 9, 33, 0, 1),
           ("Prop/Balloon", "Balloon_1", -4, 76, 0, None)],
)

LEVELS[9] = dict(
    map=4, spawn=(0, -5),
    comment="Mission 9: a machine gun on the square. The player fights down the street to "
            "the gun behind the fountain and holds the square against three waves: "
            "riflemen, machine gunners, a flamethrower and the town hall's officer.",
    waves=[
        dict(covers=[("Barricade_Start:W", [], {}),
                     ("CafeTables", [1, 2], {}),
                     ("GunNest", [3, 4], {"mg": True, "via": [(1.6, 11.05), (1.6, 13.4),
                                                              (1.6, 24), (-1, 34.5)]})],
             groups=[G(0.5, E(1, "Soldier1", "Rubble_Mid:W", spawn="Centre"),
                       E(2, "Soldier2", "Kiosk:W", spawn="East")),
                     G(1.0, E(3, "Soldier3", "Fountain:E", spawn="West"),
                       E(4, "Soldier2", "Sandbags_Square", spawn="East"),
                       E(5, "Soldier1", "Rubble_East", spawn="East"))]),
        dict(covers=[("GunNest", [], {})],
             groups=[G(0.5, E(1, "Soldier1", "Rubble_West", run=True, spawn="West"),
                       E(2, "Soldier2", "Rubble_East:W", run=True, spawn="East"),
                       E(3, "Soldier3", "Monument:W", spawn="Centre"),
                       E(4, "Soldier4", "Market_Stalls", spawn="West"),
                       # The monument hides the town hall's porch from the gun
                       # nest: its defenders hold the steps, in the gun's sight.
                       E(5, "BlackSoldier", "TownHall_Steps:E", weapon="Machinegun",
                         spawn="East")),
                     G(1.0, E(6, "Flamethrower", "Nest_Flame", run=True, spawn="Centre"),
                       E(7, "Soldier2", "Rubble_West:W", spawn="West", move=True),
                       E(8, "Soldier3", "Rubble_East:E", spawn="East", move=True))]),
        dict(covers=[("GunNest", [], {})],
             groups=[G(0.5, E(1, "Soldier4", "Market_Stalls:E", run=True, spawn="Centre"),
                       E(2, "BlackSoldier", "TownHall_Steps", weapon="Machinegun",
                         spawn="West"),
                       E(3, "Soldier3", "Rubble_West:E", run=True, spawn="West"),
                       E(4, "Soldier1", "Rubble_East", run=True, spawn="East")),
                     G(1.0, E(5, "Officer", "TownHall_Steps:W", spawn="Centre", hp=200),
                       E(6, "Soldier4", "Rubble_East:E", spawn="East", move=True),
                       E(7, "BlackSoldier", "Market_Stalls:W", spawn="West", move=True))]),
    ],
    extra_points={"Nest_Flame": (-2, 45)},
    props=[("Prop/FuelBarrel", "FuelBarrel_Stalls", -0.2, 57.6, 0, None),
           ("Prop/GasBarrel", "GasBarrel_Tram", 9, 61, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -9, 40, 0, 1),
           ("Prop/KeyCrate", "KeyCrate_2", 9, 72, 0, 2),
           ("Prop/Balloon", "Balloon_1", -3, 80, 0, None)],
)

LEVELS[10] = dict(
    map=3, spawn=(0, -5),
    comment="Mission 10: the marksman's last stand in the fields, the end of the second "
            "region: four waves along the hedgerows and the farm, machine gunners, an "
            "officer, and a tank across the meadow with a rocket launcher by the tractor.",
    waves=[
        dict(covers=[("StoneWall_Start:W", [], {}),
                     ("Haystack_West", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier2", "Hedgerow_NearWest:E", spawn="West"),
                       E(2, "Soldier3", "Hedgerow_NearEast", spawn="East"),
                       E(3, "Soldier4", "Cart_Field", spawn="Centre")),
                     G(1.0, E(4, "BlackSoldier", "Hedgerow_NearEast:W", weapon="Machinegun",
                              spawn="East"),
                       E(5, "Soldier1", "Hedgerow_NearWest", spawn="West", move=True),
                       E(6, "Soldier2", "Cart_Field:E", spawn="Centre", move=True))]),
        dict(covers=[("Trough", [], {}),
                     ("OldWall_West:E", [1, 2], {})],
             groups=[G(0.5, E(1, "Soldier4", "Barn_Wall:E", spawn="West"),
                       E(2, "Soldier3", "Farmhouse_Wall:W", spawn="East"),
                       E(3, "BlackSoldier", "Hedgerow_Far:E", spawn="Centre")),
                     G(1.0, E(4, "Soldier2", "Hedgerow_NearWest:W", spawn="West", move=True),
                       E(5, "Soldier1", "Cart_Field:W", spawn="Centre", move=True),
                       E(6, "Soldier4", "Hedgerow_NearEast:E", spawn="East"))]),
        dict(covers=[("Tractor:W", [], {"rocket": True, "sup": True})],
             groups=[G(1.0, E(1, "Tank", "Meadow_Tank", spawn="Centre", hp=2000),
                       E(2, "Soldier3", "Hedgerow_NearWest:E", spawn="West"),
                       E(3, "BlackSoldier", "Cart_Field", weapon="Machinegun",
                         spawn="Centre"))]),
        dict(covers=[("Hedgerow_NearEast:W", [], {"sprint": True})],
             groups=[G(0.5, E(1, "Soldier4", "Barn_Wall:E", spawn="West"),
                       E(2, "BlackSoldier", "Farmhouse_Wall:W", weapon="Machinegun",
                         spawn="East"),
                       E(3, "Soldier3", "Hedgerow_Far:W", spawn="Centre", move=True)),
                     G(1.0, E(4, "Officer", "Hedgerow_Far", spawn="Centre", hp=200),
                       E(5, "BlackSoldier", "Hedgerow_Far:E", spawn="Centre", move=True),
                       E(6, "Soldier4", "Cart_Field:W", spawn="West", move=True),
                       E(7, "Soldier2", "Cart_Field:E", spawn="East", move=True))]),
    ],
    extra_points={"Meadow_Tank": (4, 38)},
    props=[("Prop/Car", "Car_Farm", 12, 57, 0, None),
           ("Prop/PoisonBarrel", "PoisonBarrel_Hedge", -5.4, 45.6, 0, None),
           ("Prop/FuelBarrel", "FuelBarrel_Farm", 10.2, 65.4, 0, None),
           ("Prop/KeyCrate", "KeyCrate_1", -12, 30, 0, 1),
           ("Prop/Balloon", "Balloon_1", 0, 82, 0, None)],
)


def level_enemy_points(level):
    points = []
    for wave in level["waves"]:
        for _, enemies in wave["groups"]:
            for e in enemies:
                for p in e["points"]:
                    if p not in points:
                        points.append(p)
    return points


def point_name(spec):
    return spec.replace(":", "_")


def enemy_point_spot(level, pieces, spec):
    """An enemy cover behind scenery, or a point of the level's own in the open
    (where tanks stand and flamethrowers rush to)."""
    extra = level.get("extra_points", {})
    if spec in extra:
        x, z = extra[spec]
        return [x, 0, z], OPEN, LEFT
    return cover_spot(pieces, spec, "enemy")


def player_cover_spot(level, pieces, spec):
    """A player cover behind scenery, or one of the level's own (a gun pit)."""
    extra = level.get("extra_covers", {})
    if spec in extra:
        x, z, ctype, cdir = extra[spec]
        return [x, 0, z], ctype, cdir
    return cover_spot(pieces, spec, "player")


def neighbours(spots, name, limit=2, reach=12.0):
    """The covers a soldier may move on to: the nearest ones beside his, no
    further than `reach` and not much further forward or back; never the open
    ground where the tanks and flamethrowers stand."""
    (x, _, z), kind, _ = spots[name]
    if kind == OPEN:
        return []   # tanks and flamethrowers hold their ground
    near = []
    for other, (pos, other_kind, _) in spots.items():
        if other == name or other_kind == OPEN:
            continue
        dx, dz = pos[0] - x, pos[2] - z
        if abs(dz) <= 8 and math.hypot(dx, dz) <= reach and abs(dx) >= 1.5:
            near.append((math.hypot(dx, dz), other))
    return [o for _, o in sorted(near)[:limit]]


def make_level(number, level):
    pieces = scenery_pieces(level["map"])
    sx, sz = level["spawn"]
    children = [{"name": "PlayerSpawn", "position": [sx, 0, sz]}]

    # The player's covers and the way to each.
    covers, paths, weapons = [], [], []
    wave_fields = []
    previous = ([sx, 0, sz], None)
    cover_objects = {}
    for w, wave in enumerate(level["waves"]):
        legs = []
        for spec, guards, opt in wave["covers"]:
            name = point_name(spec)
            pos, ctype, cdir = player_cover_spot(level, pieces, spec)
            if name not in cover_objects:
                fields = {"coverType": ctype, "coverDirection": cdir}
                obj = {"name": name, "position": pos,
                       "components": [{"type": "PlayerPoint", "fields": fields}]}
                if opt.get("sup"):
                    fields["supCamPoint"] = f"PlayerCovers/{name}/SupCam"
                    side = 1.5 if cdir == RIGHT else -1.5
                    obj["children"] = [{"name": "SupCam", "position": [side, 1.8, -3],
                                        "components": [{"type": "SupCamPoint", "fields": {
                                            "distance": 3.5, "verticalArmLenght": 0.6}}]}]
                cover_objects[name] = obj
                covers.append(obj)
                for kind, template in (("mg", "Weapon/MachineGunPoint"),
                                       ("rocket", "Weapon/RocketLauncherPoint")):
                    if opt.get(kind):
                        weapons.append({"template": template, "name": f"{name}_Gun"
                                        if kind == "mg" else f"{name}_Rocket",
                                        "position": [pos[0], 0, pos[2]],
                                        "rotation": [0, 0, 0]})
            way_names = []
            start, start_spec = previous
            if pos != start:
                if "via" in opt:
                    stops = [[x, 0, z] for x, z in opt["via"]]
                elif (start_spec and not opt.get("direct")
                      and start_spec not in level.get("extra_covers", {})):
                    stops = way_round(pieces, start_spec, start, pos)
                else:
                    stops = []
                leg = f"{previous[1] and point_name(previous[1]) or 'Start'}_{name}"
                if stops:
                    paths.append({"name": leg, "children": [
                        {"name": f"WP{i + 1}", "position": p} for i, p in enumerate(stops)]})
                    way_names = [f"Paths/{leg}/WP{i + 1}" for i in range(len(stops))]
            legs.append({"weaponType": 0, "moveType": SPRINT if opt.get("sprint") else WALK,
                         "paths": way_names, "targetPoint": f"PlayerCovers/{name}",
                         "targetEnemyIndex": guards})
            previous = (pos, spec)
        wave_fields.append({"targetCovers": legs, "enemyWaves": [
            f"Waves/Wave_{w}/Group_{g}" for g in range(len(wave["groups"]))]})

    # The enemies' covers, their neighbours and the kill cameras of the last group.
    specs = level_enemy_points(level)
    spots = {point_name(s): enemy_point_spot(level, pieces, s) for s in specs}
    last_points = {point_name(p) for e in level["waves"][-1]["groups"][-1][1]
                   for p in e["points"]}
    enemy_objects = []
    for name, (pos, ctype, cdir) in spots.items():
        fields = {"coverType": ctype, "coverDirection": cdir,
                  "nextPoint": [f"EnemyCovers/{n}" for n in neighbours(spots, name)]}
        obj = {"name": name, "position": pos, "rotation": [0, 180, 0],
               "components": [{"type": "EnemyPoint", "fields": fields}]}
        if name in last_points:
            fields["killCamPoint"] = f"EnemyCovers/{name}/KillCam"
            obj["children"] = [{"name": "KillCam", "position": [1.5, 1.6, 2.5]}]
        enemy_objects.append(obj)

    # Behind the enemies' last piece of scenery (the long walls along the sides
    # aside), on the ground still.
    far = max(z + d / 2 for _, z, w, _, d in pieces.values() if w < 10 and d < 10) + 6
    spawns = [{"name": n, "position": [x, 0, far + dz], "rotation": [0, 180, 0]}
              for n, x, dz in (("West", -9, 0), ("Centre", 0, 1), ("East", 9, 0))]

    waves = []
    for w, wave in enumerate(level["waves"]):
        groups = []
        for g, (delay, enemies) in enumerate(wave["groups"]):
            records = [{"id": e["id"], "enemyType": ENEMY[e["kind"]],
                        "weaponType": WEAPON[e["weapon"]],
                        "moveHeight": SPRINT if e["run"] else WALK,
                        "spawnPoint": f"EnemySpawns/{e['spawn']}",
                        "patrolPoints": [f"EnemyCovers/{point_name(p)}" for p in e["points"]],
                        "maxHP": e["hp"], "damage": e["damage"], "fireRate": e["rate"],
                        "canChangePatrolPoint": e["move"]} for e in enemies]
            groups.append({"name": f"Group_{g}", "components": [{"type": "EnemyWave", "fields": {
                "startDelay": delay, "enemyModelList": records}}]})
        waves.append({"name": f"Wave_{w}", "children": groups})

    props = []
    for template, name, x, z, yaw, key in (level.get("props", []) if WITH_PROPS else []):
        o = {"template": template, "name": name, "position": [x, 0, z], "rotation": [0, yaw, 0]}
        if key is not None:
            o["components"] = [{"type": "KeyCrateControl", "fields": {"id": key}}]
        props.append(o)

    children += [
        {"name": "PlayerCovers", "comment": "The player's covers, each just south of its "
         "piece of scenery and facing north.", "children": covers},
        {"name": "Paths", "comment": "Way points between covers, round the scenery in "
         "between.", "children": paths},
        {"name": "EnemyCovers", "comment": "The enemies' covers, north of their scenery and "
         "facing south; nextPoint is where a soldier allowed to relocate may go next.",
         "children": enemy_objects},
        {"name": "EnemySpawns", "comment": "Where enemies appear: behind their line, out of "
         "the player's sight.", "children": spawns},
        {"name": "Waves", "children": waves},
    ]
    if weapons:
        children.append({"name": "Weapons", "comment": "Fixed guns and launchers on the "
                         "player's way.", "children": weapons})
    if props:
        children.append({"name": "Props", "comment": "Things to shoot: barrels beside enemy "
                         "covers, cars they hide behind, key crates and balloons.",
                         "children": props})
    return {"name": f"Level_{number}", "comment": level["comment"],
            "components": [{"type": "LevelControl", "fields": {
                "mapID": level["map"], "playerSpawnPoint": "PlayerSpawn",
                "waveDatas": wave_fields}}],
            "children": children}


WITH_PROPS = True


def main():
    global WITH_PROPS
    args = sys.argv[1:]
    if "--without-props" in args:
        # For checks on a tree that does not have the prop templates yet.
        WITH_PROPS = False
        args.remove("--without-props")
    for number, make in MAPS.items():
        write(os.path.join("Map", f"Map_{number}.json"), make())
    only = {int(a) for a in args}
    for number, level in LEVELS.items():
        if only and number not in only:
            continue
        write(os.path.join("Level", f"Level_{number}.json"), make_level(number, level))


if __name__ == "__main__":
    main()
