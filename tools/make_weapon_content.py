#!/usr/bin/env python3
"""Writes the weapon templates under content/Weapon/: run from the repository
root after changing it.

A weapon the soldier holds is a tree of coloured shapes whose root is the
pistol grip: the shoot controller puts that root at the soldier's
WeaponSocket (right hand) with no offset, so the barrel runs along the
root's +Z and the stock lies behind it. Every model of the data tables gets
one file named after its ID; the models of a kind share a silhouette and
differ in barrel, stock, magazine, sights and finish.

The fixed machine gun stands on its tripod at a machine-gun point (the point
sets up the equipped model there), and its gun assembly is the part that
swivels. The rocket launcher lies ready at a rocket point, loaded with the
rocket it shows until it is fired.
"""
import json
import math

from make_soldier_content import write

# Finishes of the period.
BLUED = [0.11, 0.11, 0.12, 1]
PARKERIZED = [0.2, 0.22, 0.19, 1]
FIELD_GREY_STEEL = [0.27, 0.28, 0.27, 1]
WALNUT = [0.36, 0.21, 0.11, 1]
BEECH = [0.55, 0.37, 0.2, 1]
BAKELITE = [0.2, 0.13, 0.09, 1]
OLIVE = [0.3, 0.33, 0.2, 1]
BRASS = [0.78, 0.62, 0.28, 1]
GLASS = [0.25, 0.35, 0.4, 1]

BOX, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3
ALONG_Z = [90, 0, 0]  # a cylinder's axis (Y) turned to the barrel's direction
ALONG_X = [0, 0, 90]

SHOT_CLIPS = {
    "SMG": ["SMG_Shot_1", "SMG_Shot_2", "SMG_Shot_3"],
    "SG": ["ShotGun_Shot_1", "ShotGun_Shot_2"],
    "SR": ["Sniper_Shot_1", "Sniper_Shot_2"],
    "MG": ["MachineGun_Shot_1", "MachineGun_Shot_2", "MachineGun_Shot_3"],
    "RL": ["Rocket_Shot_1"],
}
WEAPON_TYPE = {"SMG": 0, "SG": 1, "SR": 2, "MG": 3, "RL": 4}
CONTROL = {"SMG": "BaseWeaponControl", "SG": "ShotGunControl", "SR": "SniperControl",
           "MG": "MachinegunControl", "RL": "RocketControl"}


def shape(name, kind, size, colour, position=(0, 0, 0), rotation=None, children=None):
    node = {"name": name, "position": [round(v, 4) for v in position],
            "components": [{"type": "MeshRenderer", "fields": {
                "shape": kind, "size": [round(v, 4) for v in size], "color": colour}}]}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = children
    return node


def marker(name, position, rotation=None, children=None):
    node = {"name": name, "position": [round(v, 4) for v in position]}
    if rotation:
        node["rotation"] = rotation
    if children:
        node["children"] = children
    return node


def barrel(length, radius, z0, y, colour, jacket=None):
    """A barrel from z0 forward; `jacket` (radius, length, colour) is a
    perforated shroud or cooling jacket round its rear."""
    parts = [shape("Barrel", CYLINDER, (radius * 2, length, radius * 2), colour,
                   (0, y, z0 + length / 2), ALONG_Z)]
    if jacket:
        jr, jl, jc = jacket
        parts.append(shape("Jacket", CYLINDER, (jr * 2, jl, jr * 2), jc, (0, y, z0 + jl / 2), ALONG_Z))
    return parts


def casing(position):
    """Spent cases thrown to the right and up from the ejection port, one a
    shot, falling and staying where the world put them for a moment."""
    return {"name": "CasingFx", "position": [round(v, 4) for v in position], "rotation": [-35, 80, 0],
            "components": [
                {"type": "ParticleSystem", "fields": {
                    "duration": 1.0, "looping": False, "playOnAwake": False,
                    "startLifetime": {"min": 0.6, "max": 0.8}, "startSpeed": {"min": 1.5, "max": 2.5},
                    "startSize": {"min": 0.012, "max": 0.016},
                    "startColor": {"min": BRASS, "max": [0.85, 0.7, 0.35, 1]},
                    "gravityModifier": 1.0, "simulationSpace": 1, "maxParticles": 24,
                    "emission": {"enabled": False, "rateOverTime": 0.0, "bursts": []},
                    "shape": {"type": 0, "angle": 15, "radius": 0.005}}},
                {"type": "ParticleRenderer", "fields": {"blend": 0, "look": 0, "velocityStretch": 0.0}}]}


def magazine(kind, position, colour, size, at=""):
    """The detachable magazine: the handle's object is where it seats, the
    model sits at that object's origin (the reload puts it back there)."""
    if kind == "drum":
        parts = [shape("Drum", CYLINDER, (size, 0.05, size), colour, (0, -size / 2, 0), ALONG_X)]
    elif kind == "pan":  # a flat pan on top of a light machine gun
        parts = [shape("Pan", CYLINDER, (size, 0.03, size), colour, (0, 0.015, 0))]
    elif kind == "belt":  # an ammunition box hung on the side
        parts = [shape("AmmoBox", BOX, (0.09, size, 0.22), colour, (0, -size / 2, 0))]
    else:  # a straight or curved box magazine
        parts = [shape("Box", BOX, (0.028, size, 0.045), colour, (0, -size / 2, 0))]
    return {"name": "MagazinHandle", "position": [round(v, 4) for v in position],
            "components": [{"type": "MagazinHandle", "fields": {"goMagazin": at + "MagazinHandle/Magazine"}}],
            "children": [{"name": "Magazine", "children": parts}]}


def weapon_root(wid, prefix, comment, fields, children):
    control = {"type": CONTROL[prefix], "fields": dict({
        "type": WEAPON_TYPE[prefix], "muzzleTrans": "Muzzle", "audioClips": SHOT_CLIPS[prefix]}, **fields)}
    return {"comment": comment, "name": wid, "components": [control], "children": children}


# SMGs: stock, barrel, magazine and finish per model.
SMGS = {
    "SMG_Harrier": dict(barrel=0.2, jacket=None, stock="wire", mag=("box", 0.22), wood=None, steel=BLUED,
                        spread=1.2, start=0.5, note="a stamped-steel gun with a wire stock and a long box magazine"),
    "SMG_Brenner": dict(barrel=0.22, jacket=0.14, stock="wood", mag=("box", 0.2), wood=BEECH, steel=BLUED,
                        spread=1.1, start=0.5, note="a beech-stocked gun with a perforated barrel jacket"),
    "SMG_Kestrel": dict(barrel=0.24, jacket=None, stock="wood", mag=("drum", 0.16), wood=WALNUT, steel=PARKERIZED,
                        spread=1.0, start=0.45, note="a walnut-stocked gun with a drum magazine and a front grip"),
    "SMG_Falconet": dict(barrel=0.26, jacket=0.18, stock="wood", mag=("drum", 0.18), wood=WALNUT, steel=BLUED,
                         spread=0.9, start=0.45, note="a heavy gun with a cooling jacket and a large drum"),
    "SMG_Wolfhound": dict(barrel=0.28, jacket=None, stock="folding", mag=("box", 0.24), wood=BAKELITE,
                          steel=FIELD_GREY_STEEL, spread=0.8, start=0.4,
                          note="a late-war gun with a folding stock, Bakelite grip and a long box magazine"),
}


def smg(wid, p):
    steel = p["steel"]
    wood = p["wood"] or steel
    rec_len = 0.3
    y = 0.05  # the bore's height above the grip
    parts = [
        shape("Receiver", BOX, (0.05, 0.06, rec_len), steel, (0, y, 0.05)),
        shape("Grip", BOX, (0.035, 0.1, 0.045), wood, (0, -0.03, -0.01), [15, 0, 0]),
        shape("TriggerGuard", BOX, (0.012, 0.02, 0.06), steel, (0, 0.0, 0.04)),
        shape("FrontSight", BOX, (0.006, 0.02, 0.01), steel, (0, y + 0.04, 0.2 + p["barrel"] - 0.01)),
        shape("RearSight", BOX, (0.02, 0.02, 0.015), steel, (0, y + 0.04, -0.05)),
    ]
    parts += barrel(p["barrel"], 0.012, 0.2, y, steel,
                    (0.022, p["jacket"], steel) if p["jacket"] else None)
    if p["stock"] == "wood":
        parts.append(shape("Stock", BOX, (0.045, 0.09, 0.3), wood, (0, 0.0, -0.25), [-6, 0, 0]))
    elif p["stock"] == "wire":
        parts += [shape("StockRod", CYLINDER, (0.012, 0.3, 0.012), steel, (0, y - 0.01, -0.25), ALONG_Z),
                  shape("ButtPlate", BOX, (0.04, 0.1, 0.015), steel, (0, 0.0, -0.4))]
    else:  # folding: two struts and a shoulder piece
        parts += [shape("StrutLeft", BOX, (0.006, 0.012, 0.28), steel, (-0.02, y - 0.02, -0.24)),
                  shape("StrutRight", BOX, (0.006, 0.012, 0.28), steel, (0.02, y - 0.02, -0.24)),
                  shape("ButtPlate", BOX, (0.05, 0.08, 0.012), steel, (0, 0.0, -0.38))]
    kind, size = p["mag"]
    mag_colour = steel
    grip_z = 0.16
    if kind == "drum":
        parts.append(shape("FrontGrip", BOX, (0.03, 0.09, 0.035), wood, (0, -0.02, 0.27)))
        grip_z = 0.27
    parts.append(magazine(kind, (0, y - 0.03, 0.13), mag_colour, size))
    end = 0.2 + p["barrel"]
    parts += [marker("Muzzle", (0, y, end + 0.01)),
              marker("LeftHandGrip", (0, y - 0.06, grip_z)),
              casing((0.03, y + 0.02, 0.06))]
    return weapon_root(wid, "SMG", "The SMG %s: %s." % (wid, p["note"]),
                       {"leftHandIKTarget": "LeftHandGrip", "magazinHandle": "MagazinHandle",
                        "casingFx": "CasingFx", "startTime": p["start"], "spread": p["spread"]},
                       parts)


SHOTGUNS = {
    "SG_Trench": dict(barrel=0.5, heat_shield=True, wood=WALNUT, steel=BLUED, pellets=8, spread=3.5,
                      note="a pump gun with a ventilated heat shield over the barrel"),
    "SG_Ironside": dict(barrel=0.55, heat_shield=False, wood=BEECH, steel=PARKERIZED, pellets=8, spread=3.2,
                        note="a long-barrelled pump gun in beech"),
    "SG_Bulldog": dict(barrel=0.4, heat_shield=False, wood=WALNUT, steel=BLUED, pellets=9, spread=4.0,
                       note="a short riot gun with a stubby barrel"),
    "SG_Hedgerow": dict(barrel=0.5, heat_shield=True, wood=BAKELITE, steel=FIELD_GREY_STEEL, pellets=9,
                        spread=3.4, note="a semi-automatic gun with a dark furniture and heat shield"),
    "SG_Thunderer": dict(barrel=0.6, heat_shield=False, wood=WALNUT, steel=BLUED, pellets=10, spread=3.0,
                         note="a heavy long-barrelled gun with a thick walnut stock"),
}


def shotgun(wid, p):
    steel, wood = p["steel"], p["wood"]
    y = 0.05
    front = 0.16 + p["barrel"]
    parts = [
        shape("Receiver", BOX, (0.05, 0.065, 0.22), steel, (0, y, 0.05)),
        shape("Wrist", BOX, (0.035, 0.06, 0.1), wood, (0, 0.0, -0.1), [15, 0, 0]),
        shape("Stock", BOX, (0.045, 0.11, 0.3), wood, (0, -0.02, -0.3), [-6, 0, 0]),
        shape("ButtPlate", BOX, (0.047, 0.12, 0.012), BAKELITE, (0, -0.04, -0.45)),
        shape("TriggerGuard", BOX, (0.012, 0.02, 0.06), steel, (0, 0.0, 0.02)),
        # The tube magazine under the barrel and the pump slide on it.
        shape("TubeMagazine", CYLINDER, (0.022, p["barrel"] * 0.85, 0.022), steel,
              (0, y - 0.03, 0.16 + p["barrel"] * 0.425), ALONG_Z),
        shape("Pump", CYLINDER, (0.04, 0.14, 0.04), wood, (0, y - 0.03, 0.3), ALONG_Z),
        shape("Bead", SPHERE, (0.008, 0.008, 0.008), BRASS, (0, y + 0.02, front - 0.01)),
    ]
    parts += barrel(p["barrel"], 0.011, 0.16, y, steel,
                    (0.02, p["barrel"] * 0.6, steel) if p["heat_shield"] else None)
    parts += [marker("Muzzle", (0, y, front + 0.01)),
              marker("LeftHandGrip", (0, y - 0.05, 0.3)),
              casing((0.03, y + 0.01, 0.05))]
    return weapon_root(wid, "SG", "The shotgun %s: %s." % (wid, p["note"]),
                       {"leftHandIKTarget": "LeftHandGrip", "casingFx": "CasingFx", "startTime": 0.5,
                        "spread": p["spread"], "bulletsPerShot": p["pellets"]}, parts)


SNIPERS = {
    "SR_Longshot": dict(barrel=0.6, scope=0.28, wood=WALNUT, steel=BLUED, mag=0.05,
                        note="a bolt-action rifle with a short scope"),
    "SR_Marksman": dict(barrel=0.65, scope=0.3, wood=BEECH, steel=BLUED, mag=0.06,
                        note="a bolt-action rifle in beech with a mid-length scope"),
    "SR_Ghillie": dict(barrel=0.65, scope=0.3, wood=OLIVE, steel=PARKERIZED, mag=0.06,
                       note="a rifle in green-painted wood, wrapped for the hedgerows"),
    "SR_Eagle": dict(barrel=0.7, scope=0.34, wood=WALNUT, steel=FIELD_GREY_STEEL, mag=0.08,
                     note="a long rifle with a long scope and a deeper magazine"),
    "SR_Farsight": dict(barrel=0.75, scope=0.38, wood=BAKELITE, steel=BLUED, mag=0.09,
                        note="a heavy target rifle with the longest scope"),
}


def sniper(wid, p):
    steel, wood = p["steel"], p["wood"]
    y = 0.05
    scope_y = y + 0.075
    front = 0.2 + p["barrel"]
    parts = [
        shape("Receiver", BOX, (0.045, 0.05, 0.22), steel, (0, y, 0.06)),
        shape("Forestock", BOX, (0.05, 0.055, 0.45), wood, (0, y - 0.02, 0.35)),
        shape("Wrist", BOX, (0.035, 0.06, 0.1), wood, (0, 0.0, -0.08), [15, 0, 0]),
        shape("Stock", BOX, (0.045, 0.12, 0.34), wood, (0, -0.02, -0.3), [-5, 0, 0]),
        shape("Bolt", CYLINDER, (0.012, 0.06, 0.012), steel, (0.04, y + 0.01, 0.0), ALONG_X),
        shape("BoltKnob", SPHERE, (0.02, 0.02, 0.02), steel, (0.07, y + 0.01, 0.0)),
        # The scope on its two rings; its rear lens is the socket the scope
        # camera flies into, looking down the barrel.
        shape("ScopeTube", CYLINDER, (0.032, p["scope"], 0.032), BLUED,
              (0, scope_y, 0.08), ALONG_Z),
        shape("ScopeBell", CYLINDER, (0.045, 0.06, 0.045), BLUED, (0, scope_y, 0.08 + p["scope"] / 2), ALONG_Z),
        shape("ScopeLens", CYLINDER, (0.03, 0.004, 0.03), GLASS,
              (0, scope_y, 0.08 + p["scope"] / 2 + 0.032), ALONG_Z),
        shape("RingRear", BOX, (0.04, 0.03, 0.015), steel, (0, y + 0.045, 0.0)),
        shape("RingFront", BOX, (0.04, 0.03, 0.015), steel, (0, y + 0.045, 0.16)),
        marker("ScopeSocket", (0, scope_y, 0.08 - p["scope"] / 2 - 0.02)),
    ]
    parts += barrel(p["barrel"], 0.01, 0.2, y, steel)
    parts.append(magazine("box", (0, y - 0.03, 0.08), steel, p["mag"]))
    parts += [marker("Muzzle", (0, y, front + 0.01)),
              marker("LeftHandGrip", (0, y - 0.05, 0.35)),
              casing((0.03, y + 0.02, 0.06))]
    return weapon_root(wid, "SR", "The sniper rifle %s: %s." % (wid, p["note"]),
                       {"leftHandIKTarget": "LeftHandGrip", "magazinHandle": "MagazinHandle",
                        "casingFx": "CasingFx", "scopeTrans": "ScopeSocket", "startTime": 0.5,
                        "spread": 0.0}, parts)


MACHINE_GUNS = {
    "MG_Rattler": dict(barrel=0.6, jacket=(0.045, 0.45), mag=("pan", 0.2), steel=PARKERIZED, wood=WALNUT,
                       spread=1.4, note="a light gun with a pan magazine on top and a cooling jacket"),
    "MG_Hammer": dict(barrel=0.62, jacket=(0.035, 0.4), mag=("belt", 0.12), steel=BLUED, wood=BAKELITE,
                      spread=1.3, note="a belt-fed gun with a perforated jacket and an ammunition box"),
    "MG_Grinder": dict(barrel=0.66, jacket=(0.06, 0.5), mag=("belt", 0.14), steel=OLIVE, wood=WALNUT,
                       spread=1.2, note="a water-cooled gun with a fat jacket and a box of belt"),
    "MG_Stormwall": dict(barrel=0.7, jacket=(0.04, 0.5), mag=("belt", 0.16), steel=FIELD_GREY_STEEL,
                         wood=BAKELITE, spread=1.1, note="a heavy belt-fed gun with a long jacket"),
    "MG_Anvil": dict(barrel=0.8, jacket=None, mag=("belt", 0.18), steel=BLUED, wood=WALNUT,
                     spread=1.0, note="a heavy-barrelled gun with a large ammunition box"),
}
# The gun assembly's pivot above the ground: the gunner stands at the gun, so
# its barrel clears a gun pit's wall (0.9 m) and waist-high sandbags (1 m).
TRIPOD_HEIGHT = 1.15
LEG_LEAN = 35  # degrees out from the pivot down to the ground


def machine_gun(wid, p):
    steel, wood = p["steel"], p["wood"]
    legs = []
    for i, yaw in enumerate((0, 120, 240)):
        # Each leg leans out LEG_LEAN degrees from the pivot down to the ground.
        length = TRIPOD_HEIGHT / math.cos(math.radians(LEG_LEAN))
        reach = round(length / 2 * math.sin(math.radians(LEG_LEAN)), 3)
        legs.append({"name": "Leg%d" % i, "position": [0, TRIPOD_HEIGHT, 0], "rotation": [0, yaw + 180, 0],
                     "children": [shape("Tube", CYLINDER, (0.03, round(length, 3), 0.03), OLIVE,
                                        (0, -TRIPOD_HEIGHT / 2, reach), [-LEG_LEAN, 0, 0])]})
    y = 0.06
    front = 0.25 + p["barrel"]
    gun = [
        shape("Receiver", BOX, (0.08, 0.1, 0.4), steel, (0, y, 0.05)),
        shape("Cradle", BOX, (0.1, 0.06, 0.14), OLIVE, (0, 0.0, 0.0)),
        # Spade grips and the thumb trigger at the back.
        shape("GripLeft", CYLINDER, (0.03, 0.1, 0.03), wood, (-0.06, y, -0.2)),
        shape("GripRight", CYLINDER, (0.03, 0.1, 0.03), wood, (0.06, y, -0.2)),
        shape("GripBar", BOX, (0.12, 0.02, 0.02), steel, (0, y - 0.05, -0.2)),
        shape("FrontSight", BOX, (0.008, 0.04, 0.01), steel, (0, y + 0.07, front - 0.05)),
    ]
    jacket = (p["jacket"][0], p["jacket"][1], steel) if p["jacket"] else None
    gun += barrel(p["barrel"], 0.015, 0.25, y, steel, jacket)
    kind, size = p["mag"]
    mag_pos = (0, y + 0.05, 0.05) if kind == "pan" else (-0.09, y, 0.05)
    gun.append(magazine(kind, mag_pos, OLIVE if kind == "belt" else steel, size, "GunAssembly/"))
    gun += [marker("Muzzle", (0, y, front + 0.01)),
            marker("LeftHandGrip", (-0.06, y, -0.2)),
            casing((0.05, y, 0.05))]
    root = weapon_root(wid, "MG", "The fixed machine gun %s on its tripod: %s. GunAssembly swivels with the "
                       "view; the root stands on the ground at the point." % (wid, p["note"]),
                       {"leftHandIKTarget": "GunAssembly/LeftHandGrip",
                        "magazinHandle": "GunAssembly/MagazinHandle", "casingFx": "GunAssembly/CasingFx",
                        "gunAssemblyTrans": "GunAssembly", "startTime": 0.5, "spread": p["spread"]},
                       legs + [marker("GunAssembly", (0, TRIPOD_HEIGHT, 0), children=gun)])
    root["components"][0]["fields"]["muzzleTrans"] = "GunAssembly/Muzzle"
    return root


def rocket_launcher():
    tube_len = 1.4
    y = 0.07
    rocket = {"name": "Rocket", "position": [0, y, tube_len / 2 + 0.02 - 0.3], "children": [
        shape("Body", CYLINDER, (0.055, 0.25, 0.055), OLIVE, (0, 0, 0.08), ALONG_Z),
        shape("Warhead", SPHERE, (0.085, 0.085, 0.16), OLIVE, (0, 0, 0.26)),
        shape("Band", CYLINDER, (0.087, 0.01, 0.087), [0.7, 0.6, 0.2, 1], (0, 0, 0.21), ALONG_Z)]}
    parts = [
        shape("Tube", CYLINDER, (0.085, tube_len, 0.085), OLIVE, (0, y, 0.1), ALONG_Z),
        shape("BlastShield", BOX, (0.16, 0.14, 0.01), OLIVE, (0, y + 0.04, 0.22)),
        shape("Grip", BOX, (0.035, 0.1, 0.045), WALNUT, (0, -0.01, 0.0), [15, 0, 0]),
        shape("ShoulderRest", BOX, (0.05, 0.08, 0.2), WALNUT, (0, y - 0.06, -0.25)),
        shape("FrontGrip", BOX, (0.03, 0.09, 0.035), WALNUT, (0, -0.01, 0.32)),
        shape("Sight", BOX, (0.01, 0.05, 0.01), BLUED, (-0.05, y + 0.07, 0.35)),
        shape("RearRing", CYLINDER, (0.1, 0.02, 0.1), BLUED, (0, y, 0.1 - tube_len / 2 + 0.01), ALONG_Z),
        rocket,
        marker("Muzzle", (0, y, 0.1 + tube_len / 2 + 0.02)),
        marker("LeftHandGrip", (0, -0.03, 0.32)),
    ]
    return weapon_root("RocketLauncher", "RL",
                       "The rocket launcher: a shoulder tube with its rocket loaded in the front end.",
                       {"leftHandIKTarget": "LeftHandGrip", "goRocketProjectile": "Rocket", "startTime": 0.35},
                       parts)


def trigger_point(name, comment, component, fields, children):
    """The point's root is its trigger volume (a metre cube on the Trigger
    layer, which no bullet ray meets) standing on the ground."""
    node = {"comment": comment, "name": name, "layer": "Trigger",
            "components": [{"type": "BoxCollider"}, {"type": component}],
            "children": children}
    if fields:
        node["components"][1]["fields"] = fields
    return node


def main():
    tables = {
        "SMG": ("content/Data/First_SMG_Ingame_Data.json", SMGS, smg),
        "SG": ("content/Data/First_ShotGun_Ingame_Data.json", SHOTGUNS, shotgun),
        "SR": ("content/Data/First_Sniper_Ingame_Data.json", SNIPERS, sniper),
        "MG": ("content/Data/First_Machine_Gun_Ingame_Data.json", MACHINE_GUNS, machine_gun),
    }
    for prefix, (table, models, build) in tables.items():
        for row in json.load(open(table)):
            wid = row["ID"]
            if wid not in models:
                raise SystemExit("no model for weapon %s of %s" % (wid, table))
            write("content/Weapon/%s.json" % wid, build(wid, models[wid]))
    write("content/Weapon/RocketLauncher.json", rocket_launcher())
    write("content/Weapon/RocketLauncherPoint.json", trigger_point(
        "RocketLauncherPoint", "A rocket point: the launcher lies ready on a crate beside the trigger; the "
        "player who walks in takes it up.", "RocketPoint", {"rocketControl": "RocketLauncher"},
        [shape("Crate", BOX, (0.5, 0.3, 1.5), [0.4, 0.33, 0.2, 1], (0.7, 0.15, 0)),
         {"template": "Weapon/RocketLauncher", "name": "RocketLauncher", "position": [0.7, 0.38, 0],
          "rotation": [0, 0, 90]}]))
    write("content/Weapon/MachineGunPoint.json", trigger_point(
        "MachineGunPoint", "A machine-gun point: when it first runs it sets up the equipped machine gun on "
        "the spot, turned as the point is; the player who walks in mounts it.", "MachineGunSpawnPoint", None,
        [shape("Sandbags", BOX, (1.4, 0.5, 0.4), [0.55, 0.5, 0.36, 1], (0, 0.25, 0.7))]))


if __name__ == "__main__":
    main()
