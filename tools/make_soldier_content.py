#!/usr/bin/env python3
"""Writes the soldiers' bodies, their animation controller and the training
target under content/: run from the repository root after changing it.

A body is the engine's humanoid rig (bone names and offsets of
engine/anim/HumanBones.cpp at 1.8 m) drawn from coloured shapes. Each hit zone
is a child of its bone holding the look, a collider, a rigid body and a
BodyPartControl, so the zone falls away as a ragdoll piece at death.
"""
import json
import math
import os

BONES = [  # name, parent, offset
    ("Hips", None, (0, 0.98, 0)), ("Spine", "Hips", (0, 0.10, 0)),
    ("Chest", "Spine", (0, 0.12, 0)), ("UpperChest", "Chest", (0, 0.12, 0)),
    ("Neck", "UpperChest", (0, 0.16, 0)), ("Head", "Neck", (0, 0.10, 0)),
    ("LeftShoulder", "UpperChest", (-0.05, 0.10, 0)), ("LeftUpperArm", "LeftShoulder", (-0.12, 0, 0)),
    ("LeftLowerArm", "LeftUpperArm", (-0.28, 0, 0)), ("LeftHand", "LeftLowerArm", (-0.26, 0, 0)),
    ("RightShoulder", "UpperChest", (0.05, 0.10, 0)), ("RightUpperArm", "RightShoulder", (0.12, 0, 0)),
    ("RightLowerArm", "RightUpperArm", (0.28, 0, 0)), ("RightHand", "RightLowerArm", (0.26, 0, 0)),
    ("LeftUpperLeg", "Hips", (-0.09, -0.06, 0)), ("LeftLowerLeg", "LeftUpperLeg", (0, -0.43, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.42, 0)), ("RightUpperLeg", "Hips", (0.09, -0.06, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.43, 0)), ("RightFoot", "RightLowerLeg", (0, -0.42, 0)),
]
# bone: (BoneType value, local centre of the zone, scale of its shape, shape kind, colour key)
ZONES = {
    "Hips": (0, (0, 0.02, 0), (0.34, 0.22, 0.22), 0, "trousers"),
    "LeftUpperLeg": (1, (0, -0.21, 0), (0.15, 0.42, 0.15), 2, "trousers"),
    "LeftLowerLeg": (2, (0, -0.21, 0), (0.13, 0.42, 0.13), 2, "boots"),
    "RightUpperLeg": (3, (0, -0.21, 0), (0.15, 0.42, 0.15), 2, "trousers"),
    "RightLowerLeg": (4, (0, -0.21, 0), (0.13, 0.42, 0.13), 2, "boots"),
    "LeftUpperArm": (5, (-0.14, 0, 0), (0.28, 0.11, 0.11), 0, "tunic"),
    "LeftLowerArm": (6, (-0.13, 0, 0), (0.26, 0.09, 0.09), 0, "tunic"),
    "RightUpperArm": (7, (0.14, 0, 0), (0.28, 0.11, 0.11), 0, "tunic"),
    "RightLowerArm": (8, (0.13, 0, 0), (0.26, 0.09, 0.09), 0, "tunic"),
    "Chest": (9, (0, 0.12, 0), (0.40, 0.40, 0.24), 0, "tunic"),
    "Head": (11, (0, 0.10, 0), (0.22, 0.24, 0.22), 1, "skin"),
}
# Arms and legs stop catching bullets at death so a falling body does not
# shield the next target.
DEACTIVE_WHEN_DEAD = {"LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm"}
SOCKETS = {"RightHand": "WeaponSocket", "LeftHand": "GrenadeSocket", "UpperChest": "BackSocket"}

UNIFORMS = {  # colours of the period: khaki, olive drab, field grey, camouflage smock
    "khaki": {"tunic": [0.55, 0.48, 0.32, 1], "trousers": [0.5, 0.44, 0.3, 1]},
    "olive": {"tunic": [0.36, 0.37, 0.22, 1], "trousers": [0.42, 0.38, 0.26, 1]},
    "grey": {"tunic": [0.42, 0.45, 0.42, 1], "trousers": [0.38, 0.4, 0.38, 1]},
    "smock": {"tunic": [0.4, 0.42, 0.26, 1], "trousers": [0.3, 0.32, 0.2, 1]},
}
COMMON = {"skin": [0.86, 0.68, 0.55, 1], "boots": [0.16, 0.12, 0.09, 1], "helmet": [0.3, 0.33, 0.22, 1]}


def euler_matrix(degrees):
    """The rotation of Euler angles as the engine applies them: roll (Z),
    then pitch (X), then yaw (Y)."""
    def axis(k, deg):
        c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
        return {0: [[1, 0, 0], [0, c, -s], [0, s, c]], 1: [[c, 0, s], [0, 1, 0], [-s, 0, c]],
                2: [[c, -s, 0], [s, c, 0], [0, 0, 1]]}[k]
    x, y, z = degrees
    return matmul(matmul(axis(1, y), axis(0, x)), axis(2, z))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def weapon_socket_rotation():
    """The weapon socket turns against the right arm of the aim pose, so that
    a weapon (barrel along its +Z, grip at its origin) held in the aim pose
    points where the soldier faces, upright."""
    arm = matmul(euler_matrix(AIM["RightUpperArm"]), euler_matrix(AIM["RightLowerArm"]))
    m = [[arm[j][i] for j in range(3)] for i in range(3)]  # the inverse of a rotation
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [round(x, 2), round(y, 2), round(z, 2)]


def zone_node(bone, health_path, part_path):
    kind, centre, scale, shape, colour = ZONES[bone]
    return {
        "name": bone + "Zone", "layer": "Enemy", "position": list(centre), "scale": list(scale),
        "components": [
            {"type": "MeshRenderer", "fields": {"shape": shape, "color": "@" + colour}},
            {"type": "SphereCollider" if shape == 1 else "BoxCollider"},
            {"type": "Rigidbody"},
            {"type": "BodyPartControl", "fields": {
                "boneType": kind, "health": health_path, "rb": part_path,
                "deactiveWhenDead": bone in DEACTIVE_WHEN_DEAD}},
        ],
    }


def body(palette, health_path):
    """The bone tree under "Model", with zones, sockets and a helmet."""
    nodes = {}
    paths = {}
    for name, parent, offset in BONES:
        node = {"name": name, "position": [round(v, 3) for v in offset], "children": []}
        nodes[name] = node
        paths[name] = (paths[parent] + "/" if parent else "Model/") + name
        if parent:
            nodes[parent]["children"].append(node)
    zone_paths = {}
    for bone in ZONES:
        zone_paths[bone] = paths[bone] + "/" + bone + "Zone"
        nodes[bone]["children"].append(zone_node(bone, health_path, zone_paths[bone]))
    for bone, socket in SOCKETS.items():
        node = {"name": socket}
        if socket == "WeaponSocket":
            node["rotation"] = weapon_socket_rotation()
        nodes[bone]["children"].append(node)
    nodes["Head"]["children"].append({
        "name": "Helmet", "position": [0, 0.2, 0], "scale": [0.27, 0.12, 0.29],
        "components": [{"type": "MeshRenderer", "fields": {"shape": 1, "color": COMMON["helmet"]}}]})
    text = json.dumps(nodes["Hips"])
    colours = dict(COMMON, **palette)
    for key, value in colours.items():
        text = text.replace('"@%s"' % key, json.dumps(value))
    return json.loads(text), zone_paths


def character(name, palette, comment, enemy):
    hips, zones = body(palette, "")
    parts = [zones["Chest"], zones["Head"]] + [zones[b] for b in ZONES if b not in ("Chest", "Head")]
    model = {
        "name": "Model",
        "components": [
            {"type": "Animator"},
            {"type": "CharactorAnimatorController",
             "fields": {"controller": "Animation/Soldier", "bodyPartControls": parts}},
            {"type": "FootStepAudio",
             "fields": {"audioClips": ["Footstep_1", "Footstep_2", "Footstep_3", "Footstep_4"]}},
        ],
        "children": [hips],
    }
    root = {"comment": comment, "name": name, "components": [], "children": [model]}
    if enemy:
        root["components"] = [
            {"type": "TrainingTargetHealth", "fields": {"enemyController": ""}},
            {"type": "TrainingTarget", "fields": {
                "enemyHealth": "", "animatorController": "Model",
                "sfxHitBodys": ["HitBody_1", "HitBody_2", "HitBody_3"]}},
        ]
        root["children"].append({
            "name": "Sensor", "layer": "EnemySensor", "position": [0, 0.95, 0], "scale": [0.7, 1.9, 0.5],
            "components": [{"type": "BoxCollider"}, {"type": "EnemySensor", "fields": {
                "spineControl": zones["Chest"], "enemyHealth": ""}}]})
    else:
        # The player's soldier: his zones answer to his own health, which the
        # player's side of the fight adds; until then they carry none.
        text = json.dumps(root).replace('"health": "", ', '')
        root = json.loads(text)
    return root


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def clip(name, length, keys, loop=False, events=()):
    """keys: bone -> list of (time, euler degrees)."""
    tracks = [{"bone": bone, "rotation": [{"t": t, "euler": list(e)} for t, e in frames]}
              for bone, frames in keys.items()]
    out = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        out["events"] = [{"name": n, "normalizedTime": t} for n, t in events]
    return out


def still(pose, length=1.0):
    return {bone: [(0.0, e), (length, e)] for bone, e in pose.items()}


ARMS_RIFLE = {"RightUpperArm": (0, -20, 70), "RightLowerArm": (0, -80, 0),
              "LeftUpperArm": (0, 40, -60), "LeftLowerArm": (0, 70, 0)}
AIM = dict(ARMS_RIFLE, RightUpperArm=(0, -60, 80), LeftUpperArm=(0, 70, -80))
CROUCH = {"Hips": (0, 0, 0), "LeftUpperLeg": (-80, 0, 0), "LeftLowerLeg": (110, 0, 0),
          "RightUpperLeg": (-30, 0, 0), "RightLowerLeg": (120, 0, 0), "Spine": (25, 0, 0)}


def gait(period, swing):
    legs = {}
    for side, phase in (("Left", 0.0), ("Right", 0.5)):
        ts = [0.0, 0.25, 0.5, 0.75, 1.0]
        angles = [swing, 0, -swing, 0, swing]
        shift = int(phase * 4)
        angles = angles[shift:-1] + angles[:shift] + [angles[shift]]
        legs[side + "UpperLeg"] = [(round(t * period, 3), (a, 0, 0)) for t, a in zip(ts, angles)]
        legs[side + "LowerLeg"] = [(round(t * period, 3), (max(0, -a) * 1.2 + 5, 0, 0)) for t, a in zip(ts, angles)]
    legs.update(still(ARMS_RIFLE, period))
    legs["Spine"] = [(0.0, (8, 0, 0)), (period, (8, 0, 0))]
    return legs


def controller():
    P = [("speed", "float"), ("is_move", "bool"), ("is_stopping", "trigger"), ("is_cover", "bool"),
         ("cover_direction", "float"), ("cover_height", "float"), ("aim", "bool"), ("reload", "trigger"),
         ("reload_type", "float"), ("grenade", "trigger"), ("grenade_cancer", "trigger"),
         ("is_throw", "trigger"), ("weapon_type", "float"), ("alarm", "bool"), ("get_hit", "trigger"),
         ("hit_type", "float"), ("is_recoil", "trigger"), ("is_holster", "trigger"), ("is_equip", "trigger")]
    clips = [
        clip("Idle", 2.0, still(ARMS_RIFLE, 2.0), loop=True),
        clip("CoverHigh", 1.0, still(dict(ARMS_RIFLE, Spine=(5, 0, 0))), loop=True),
        clip("CoverLow", 1.0, still(dict(ARMS_RIFLE, **CROUCH)), loop=True),
        clip("Walk", 1.0, gait(1.0, 25), loop=True,
             events=[("TriggerFootStep", 0.0), ("TriggerFootStep", 0.5)]),
        clip("Run", 0.6, gait(0.6, 45), loop=True,
             events=[("TriggerFootStep", 0.0), ("TriggerFootStep", 0.5)]),
        clip("Aim", 1.0, still(AIM), loop=True),
        clip("Recoil", 0.15, {"RightUpperArm": [(0, (0, -60, 80)), (0.05, (0, -60, 95)), (0.15, (0, -60, 80))],
                              "Spine": [(0, (0, 0, 0)), (0.05, (-6, 0, 0)), (0.15, (0, 0, 0))]}),
        clip("Reload", 1.6, {"LeftUpperArm": [(0, (0, 40, -60)), (0.4, (30, 10, -20)), (0.9, (30, 10, -20)), (1.6, (0, 40, -60))],
                             "LeftLowerArm": [(0, (0, 70, 0)), (0.4, (0, 20, 0)), (1.2, (0, 90, 0)), (1.6, (0, 70, 0))]},
             events=[("ReloadStart", 0.05), ("ReloadDump", 0.25), ("ReloadTake", 0.5),
                     ("ReloadPut", 0.75), ("ReloadEnd", 0.95)]),
        clip("Throw", 1.2, {"RightUpperArm": [(0, (0, 0, 70)), (0.4, (-150, 0, 30)), (0.7, (-40, 0, 60)), (1.2, (0, -20, 70))],
                            "RightLowerArm": [(0, (0, -80, 0)), (0.4, (0, -120, 0)), (0.7, (0, -10, 0)), (1.2, (0, -80, 0))]},
             events=[("SpawmGrenade", 0.15), ("GrenadeThow", 0.55), ("GrenadeThowEnd", 0.95)]),
        clip("Holster", 0.5, {"RightUpperArm": [(0, (0, -20, 70)), (0.5, (-120, 0, 20))]},
             events=[("OnHolsterStart", 0.0), ("OnHolster", 0.9)]),
        clip("Equip", 0.5, {"RightUpperArm": [(0, (-120, 0, 20)), (0.5, (0, -20, 70))]},
             events=[("OnEquip", 0.1), ("OnEquipEnd", 0.95)]),
        clip("GetHit", 0.4, {"Spine": [(0, (0, 0, 0)), (0.1, (-15, 0, 5)), (0.4, (0, 0, 0))],
                             "Head": [(0, (0, 0, 0)), (0.1, (-25, 0, 0)), (0.4, (0, 0, 0))]}),
    ]

    def on(p, mode="If", threshold=None):
        c = {"parameter": p, "mode": mode}
        if threshold is not None:
            c["threshold"] = threshold
        return c

    def upper(name, states, default="Empty", weight=1.0, parts=("Body", "Head", "LeftArm", "RightArm")):
        return {"name": name, "weight": weight, "mask": {"parts": list(parts)}, "defaultState": default,
                "states": [{"name": "Empty", "length": 1.0, "loop": True, "transitions": []}] + states}

    def back(duration=0.15):
        return [{"to": "Empty", "hasExitTime": True, "exitTime": 1.0, "duration": duration}]

    base = {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [
            {"to": "Run", "conditions": [on("is_move"), on("speed", "Greater", 0.75)], "duration": 0.2},
            {"to": "Walk", "conditions": [on("is_move")], "duration": 0.2},
            {"to": "Cover", "conditions": [on("is_cover")], "duration": 0.25}]},
        {"name": "Walk", "clip": "Walk", "transitions": [
            {"to": "Run", "conditions": [on("speed", "Greater", 0.75)], "duration": 0.2},
            {"to": "Cover", "conditions": [on("is_move", "IfNot"), on("is_cover")], "duration": 0.25},
            {"to": "Idle", "conditions": [on("is_move", "IfNot")], "duration": 0.2}]},
        {"name": "Run", "clip": "Run", "transitions": [
            {"to": "Walk", "conditions": [on("speed", "Less", 0.75), on("is_move")], "duration": 0.2},
            {"to": "Cover", "conditions": [on("is_move", "IfNot"), on("is_cover")], "duration": 0.25},
            {"to": "Idle", "conditions": [on("is_move", "IfNot")], "duration": 0.2}]},
        {"name": "Cover", "loop": True, "length": 1.0,
         "blend": {"type": "1D", "parameter": "cover_height",
                   "motions": [{"clip": "CoverLow", "threshold": 0}, {"clip": "CoverHigh", "threshold": 1}]},
         "transitions": [
             {"to": "Walk", "conditions": [on("is_move")], "duration": 0.2},
             {"to": "Idle", "conditions": [on("is_cover", "IfNot")], "duration": 0.25}]},
    ]}
    layers = [
        base,
        upper("Aim", [
            {"name": "Aim", "clip": "Aim", "transitions": [
                {"to": "Recoil", "conditions": [on("is_recoil")]},
                {"to": "Empty", "conditions": [on("aim", "IfNot")], "duration": 0.15}]},
            {"name": "Recoil", "clip": "Recoil", "transitions": [
                {"to": "Aim", "hasExitTime": True, "exitTime": 1.0}]}]),
        upper("Reload", [{"name": "Reload", "clip": "Reload", "transitions": back()}],
              parts=("LeftArm",)),
        upper("Grenade", [{"name": "Throw", "clip": "Throw", "transitions": [
            {"to": "Empty", "conditions": [on("grenade_cancer")], "duration": 0.1}] + back()}],
            parts=("RightArm",)),
        upper("Swap", [
            {"name": "Holster", "clip": "Holster", "transitions": [
                {"to": "Equip", "conditions": [on("is_equip")], "duration": 0.05}]},
            {"name": "Equip", "clip": "Equip", "transitions": back()}], parts=("RightArm",)),
        upper("Hit", [{"name": "GetHit", "clip": "GetHit", "transitions": back(0.1)}],
              parts=("Body", "Head")),
    ]
    layers[1]["states"][0]["transitions"] = [{"to": "Aim", "conditions": [on("aim")], "duration": 0.15}]
    layers[2]["anyStateTransitions"] = [{"to": "Reload", "conditions": [on("reload")], "duration": 0.1}]
    layers[3]["anyStateTransitions"] = [{"to": "Throw", "conditions": [on("is_throw")], "duration": 0.1}]
    layers[4]["anyStateTransitions"] = [{"to": "Holster", "conditions": [on("is_holster")], "duration": 0.05}]
    layers[5]["anyStateTransitions"] = [{"to": "GetHit", "conditions": [on("get_hit")], "duration": 0.05}]
    return {
        "comment": "The soldiers' animation: legs and cover on the base layer; aim and recoil, reload, "
                   "grenade, weapon swap and hit reactions each on an upper-body layer (the hit on layer 5).",
        "parameters": [{"name": n, "type": t} for n, t in P],
        "clips": clips,
        "layers": layers,
    }


ENEMY_TYPES = ["Soldier1", "Soldier2", "Soldier3", "Soldier4", "BlackSoldier", "Officer",
               "Flamethrower", "Tank"]
SOLDIER_UNIFORMS = {"Soldier_Rifleman": "khaki", "Soldier_Paratrooper": "smock", "Soldier_Ranger": "olive",
                    "Soldier_Commando": "olive", "Soldier_Sniper": "smock"}


def main():
    write("content/Animation/Soldier.json", controller())
    ids = []
    for table in ("content/Data/First_Soldier_Ingame_Data.json",):
        ids += [r["ID"] for r in json.load(open(table))]
    ids += [r["ID"] for r in json.load(open("content/Data/Soldier_Update_Data.json"))["soldierData"]]
    for sid in dict.fromkeys(ids):
        uniform = UNIFORMS[SOLDIER_UNIFORMS.get(sid, "khaki")]
        write("content/Soldier/%s.json" % sid,
              character(sid, uniform, "The player's soldier %s: the humanoid rig in uniform, with "
                        "sockets for the weapon (right hand), grenade (left hand) and back." % sid, False))
    write("content/Enemy/TrainingTarget.json",
          character("TrainingTarget", UNIFORMS["grey"], "A training target: a soldier in field grey "
                    "who stands at his point, takes hits and falls; no AI, no shooting.", True))
    for value, kind in enumerate(ENEMY_TYPES):
        write("content/Enemy/Training_%s.json" % kind, {
            "comment": "The training target standing in for the enemy kind %s." % kind,
            "template": "Enemy/TrainingTarget", "name": "Training_" + kind,
            "components": [{"type": "TrainingTarget", "fields": {"currentType": value}}]})


if __name__ == "__main__":
    main()
