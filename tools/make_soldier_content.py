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
# The player's soldier also parks a second weapon at his hip, holds a grenade
# in either hand and takes a fresh magazine in his left.
PLAYER_SOCKETS = {"Hips": ["SideSocket"], "RightHand": ["RightGrenadeSocket"],
                  "LeftHand": ["MagazineSocket"]}

UNIFORMS = {  # colours of the period: khaki, olive drab, field grey, camouflage smock
    "khaki": {"tunic": [0.55, 0.48, 0.32, 1], "trousers": [0.5, 0.44, 0.3, 1]},
    "olive": {"tunic": [0.36, 0.37, 0.22, 1], "trousers": [0.42, 0.38, 0.26, 1]},
    "grey": {"tunic": [0.42, 0.45, 0.42, 1], "trousers": [0.38, 0.4, 0.38, 1]},
    "smock": {"tunic": [0.4, 0.42, 0.26, 1], "trousers": [0.3, 0.32, 0.2, 1]},
}
COMMON = {"skin": [0.86, 0.68, 0.55, 1], "boots": [0.16, 0.12, 0.09, 1], "helmet": [0.3, 0.33, 0.22, 1]}


def zone_node(bone, health_path, part_path, layer):
    kind, centre, scale, shape, colour = ZONES[bone]
    return {
        "name": bone + "Zone", "layer": layer, "position": list(centre), "scale": list(scale),
        "components": [
            {"type": "MeshRenderer", "fields": {"shape": shape, "color": "@" + colour}},
            {"type": "SphereCollider" if shape == 1 else "BoxCollider"},
            {"type": "Rigidbody"},
            {"type": "BodyPartControl", "fields": {
                "boneType": kind, "health": health_path, "rb": part_path,
                "deactiveWhenDead": bone in DEACTIVE_WHEN_DEAD}},
        ],
    }


def body(palette, health_path, enemy):
    """The bone tree under "Model", with zones, sockets and a helmet. The
    player's zones are on "Player", where enemy fire looks for him and his own
    aim ray never meets them."""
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
        nodes[bone]["children"].append(
            zone_node(bone, health_path, zone_paths[bone], "Enemy" if enemy else "Player"))
    for bone, socket in SOCKETS.items():
        nodes[bone]["children"].append({"name": socket})
    if not enemy:
        for bone, sockets in PLAYER_SOCKETS.items():
            for socket in sockets:
                nodes[bone]["children"].append({"name": socket})
    nodes["Head"]["children"].append({
        "name": "Helmet", "position": [0, 0.2, 0], "scale": [0.27, 0.12, 0.29],
        "components": [{"type": "MeshRenderer", "fields": {"shape": 1, "color": COMMON["helmet"]}}]})
    text = json.dumps(nodes["Hips"])
    colours = dict(COMMON, **palette)
    for key, value in colours.items():
        text = text.replace('"@%s"' % key, json.dumps(value))
    return json.loads(text), zone_paths, paths


def player_handles(paths):
    """The player's combat handles on his model, driven by the animation's
    events: the grip and the upper-body aim, the second weapon, the grenade
    and the reload."""
    hand_r = paths["RightHand"]
    hand_l = paths["LeftHand"]
    return [
        {"type": "PlayerIK", "fields": {"animator": "Model"}},
        {"type": "PlayerSwapHandle", "fields": {
            "playerIK": "Model", "LeftParentTrans": paths["UpperChest"] + "/BackSocket",
            "RightGunParentTrans": paths["Hips"] + "/SideSocket"}},
        {"type": "PlayerGrenadeThrowHandle", "fields": {
            "leftHandTarget": hand_l + "/GrenadeSocket",
            "rightHandTarget": hand_r + "/RightGrenadeSocket"}},
        {"type": "PlayerReloadHandle", "fields": {
            "playerIK": "Model", "magazinTarget": hand_l + "/MagazineSocket"}},
    ]


def model_node(hips, zones, footsteps, handles):
    """The model: the rig's bones under its animator, the hit zones in the
    order the kill camera reads them (chest first, then head), footsteps and
    the handles that ride on the animation."""
    parts = [zones["Chest"], zones["Head"]] + [zones[b] for b in ZONES if b not in ("Chest", "Head")]
    return {
        "name": "Model",
        "components": [
            {"type": "Animator"},
            {"type": "CharactorAnimatorController",
             "fields": {"controller": "Animation/Soldier", "bodyPartControls": parts}},
            {"type": footsteps,
             "fields": {"audioClips": ["Footstep_1", "Footstep_2", "Footstep_3", "Footstep_4"]}},
        ] + handles,
        "children": [hips],
    }


def character(name, palette, comment, enemy):
    hips, zones, paths = body(palette, "", enemy)
    model = model_node(hips, zones, "FootStepAudio", [] if enemy else player_handles(paths))
    root = {"comment": comment, "name": name, "components": [], "children": [model]}
    if enemy:
        root["components"] = [
            {"type": "EnemyHealth", "fields": {"enemyController": ""}},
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


# --- Motion -----------------------------------------------------------------
# Axes of the rig: it faces +Z with +X to its right and +Y up. A positive X
# rotation tips a bone's +Y towards +Z (the spine leans forward, a hanging
# leg swings back); a positive Z rotation lifts the right arm (+X) and lowers
# the left (-X). Rather than guess Euler angles, the poses below place the
# hands and feet and solve the limbs with two-bone IK: the arms in the upper
# chest's frame, so the rifle follows the torso on every layer, the legs in
# the model's frame, so the feet stay on the ground.


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def qinv(q):
    return (q[0], -q[1], -q[2], -q[3])


def qrot(q, v):
    w, x, y, z = qmul(qmul(q, (0.0,) + tuple(v)), qinv(q))
    return (x, y, z)


def axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def from_euler(e):
    """The engine's order: roll (Z), then pitch (X), then yaw (Y)."""
    return qmul(axis_angle((0, 1, 0), e[1]), qmul(axis_angle((1, 0, 0), e[0]), axis_angle((0, 0, 1), e[2])))


def to_euler(q):
    w, x, y, z = q
    m12 = 2 * (y * z - w * x)
    m02 = 2 * (x * z + w * y)
    m22 = 1 - 2 * (x * x + y * y)
    m10 = 2 * (x * y + w * z)
    m11 = 1 - 2 * (x * x + z * z)
    ex = math.degrees(math.asin(max(-1.0, min(1.0, -m12))))
    ey = math.degrees(math.atan2(m02, m22))
    ez = math.degrees(math.atan2(m10, m11))
    return tuple(round(v, 1) + 0.0 for v in (ex, ey, ez))


def vadd(a, b):
    return tuple(x + y for x, y in zip(a, b))


def vsub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def vmul(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return vmul(a, 1 / n)


def arc(a, b):
    """The shortest rotation taking unit vector a onto unit vector b."""
    c = cross(a, b)
    w = 1 + dot(a, b)
    if w < 1e-6:  # opposite: turn half way round any perpendicular axis
        c = cross(a, (0, 0, 1)) if abs(a[2]) < 0.9 else cross(a, (0, 1, 0))
        w = 0.0
    n = math.sqrt(w * w + dot(c, c))
    return (w / n, c[0] / n, c[1] / n, c[2] / n)


def frame(forward, up):
    """The rotation taking +Z onto forward and +Y as near up as it can."""
    f = norm(forward)
    r = norm(cross(up, f))
    u = cross(f, r)
    # Rotation matrix columns r, u, f to a quaternion.
    m = ((r[0], u[0], f[0]), (r[1], u[1], f[1]), (r[2], u[2], f[2]))
    tr = m[0][0] + m[1][1] + m[2][2]
    if tr > 0:
        s = math.sqrt(tr + 1) * 2
        return (s / 4, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s)
    i = max(range(3), key=lambda k: m[k][k])
    j, k = (i + 1) % 3, (i + 2) % 3
    s = math.sqrt(1 + m[i][i] - m[j][j] - m[k][k]) * 2
    q = [0.0, 0.0, 0.0, 0.0]
    q[0] = (m[k][j] - m[j][k]) / s
    q[1 + i] = s / 4
    q[1 + j] = (m[j][i] + m[i][j]) / s
    q[1 + k] = (m[k][i] + m[i][k]) / s
    return tuple(q)


OFFSET = {name: offset for name, _, offset in BONES}
ARM = (OFFSET["RightLowerArm"][0], OFFSET["RightHand"][0])  # 0.28, 0.26
LEG = (-OFFSET["RightLowerLeg"][1], -OFFSET["RightFoot"][1])  # 0.43, 0.42
ANKLE = 0.07  # height of the foot bone above the ground when standing


def two_bone(root, target, lengths, pole):
    """Directions of the upper and lower bone reaching from root to target,
    the middle joint bending towards pole."""
    a, b = lengths
    to = vsub(target, root)
    d = max(abs(a - b) + 1e-3, min(math.sqrt(dot(to, to)), (a + b) * 0.999))
    n = norm(to)
    p = vsub(pole, vmul(n, dot(pole, n)))
    p = norm(p)
    cos_a = (a * a + d * d - b * b) / (2 * a * d)
    sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
    mid = vadd(root, vmul(vadd(vmul(n, cos_a), vmul(p, sin_a)), a))
    end = vadd(root, vmul(n, d))
    return norm(vsub(mid, root)), norm(vsub(end, mid))


def arm(side, hand, pole, hand_rot=None):
    """Local rotations of one arm reaching `hand` (upper chest frame)."""
    sign = 1 if side == "Right" else -1
    shoulder = vadd(OFFSET[side + "Shoulder"], OFFSET[side + "UpperArm"])
    up_dir, low_dir = two_bone(shoulder, hand, ARM, pole)
    rest = (sign, 0, 0)
    g_up = arc(rest, up_dir)
    g_low = arc(rest, low_dir)
    out = {side + "UpperArm": g_up, side + "LowerArm": qmul(qinv(g_up), g_low)}
    out[side + "Hand"] = qmul(qinv(g_low), hand_rot if hand_rot else g_low)
    return out


def rifle(grip, forward, up=(0, 1, 0), fore_end=0.24, right_pole=(0.3, -1, -0.3),
          left_pole=(-0.4, -1, -0.2), left_hand=None):
    """Both arms on the weapon: the grip in the right hand (the weapon's +Z
    along `forward`), the left hand on the fore-end ahead of it."""
    f = norm(forward)
    rot = frame(f, up)
    if left_hand is None:
        left_hand = vadd(vadd(grip, vmul(f, fore_end)), qrot(rot, (0, -0.04, 0)))
    pose = arm("Right", grip, right_pole, rot)
    pose.update(arm("Left", left_hand, left_pole))
    return pose


def legs(hips_pos, hips_euler, feet, knee=(0, 0, 1)):
    """Hips and both legs, the feet placed in the model's frame."""
    hr = from_euler(hips_euler)
    pose = {"Hips": hr}
    for side, foot in zip(("Left", "Right"), feet):
        joint = vadd(hips_pos, qrot(hr, OFFSET[side + "UpperLeg"]))
        up_dir, low_dir = two_bone(joint, foot, LEG, qrot(hr, knee))
        g_up = arc((0, -1, 0), up_dir)
        g_low = arc((0, -1, 0), low_dir)
        pose[side + "UpperLeg"] = qmul(qinv(hr), g_up)
        pose[side + "LowerLeg"] = qmul(qinv(g_up), g_low)
    return pose


def eulers(pose):
    return {bone: from_euler(e) for bone, e in pose.items()}


STAND_FEET = ((-0.11, ANKLE, 0.02), (0.11, ANKLE, -0.04))
STAND = dict(legs((0, 0.97, 0), (0, 0, 0), STAND_FEET))
HIPS_STAND = (0, 0.97, 0)
# Rifle at the chest, muzzle down and forward, across the body to the left.
PORT = rifle((0.13, -0.2, 0.2), (-0.45, -0.55, 0.7), up=(0.3, 0.6, 0.2))
# Shouldered: the stock at the right shoulder, the weapon along the view.
SHOULDERED = rifle((0.1, 0.04, 0.22), (0, 0, 1), fore_end=0.22)
TORSO_UP = eulers({"Spine": (0, 0, 0), "Chest": (0, 0, 0), "Neck": (0, 0, 0), "Head": (0, 0, 0)})


def keyed(frames):
    """frames: list of (time, {bone: quaternion}, hips position or None) ->
    tracks of local rotation keys (and hips position keys)."""
    bones = []
    for _, pose, _ in frames:
        bones += [b for b in pose if b not in bones]
    tracks = []
    for bone in bones:
        track = {"bone": bone, "rotation": [
            {"t": round(t, 3), "euler": list(to_euler(pose[bone]))} for t, pose, _ in frames if bone in pose]}
        if bone == "Hips" and any(h for _, _, h in frames):
            track["position"] = [{"t": round(t, 3), "p": [round(v, 3) for v in h]} for t, _, h in frames if h]
        tracks.append(track)
    return tracks


def clip(name, length, frames, loop=False, events=()):
    out = {"name": name, "length": length, "loop": loop, "tracks": keyed(frames)}
    if events:
        out["events"] = [{"name": n, "normalizedTime": t} for n, t in events]
    return out


def still(pose, length=1.0, hips=None):
    return [(0.0, pose, hips), (length, pose, hips)]


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def blend_q(a, b, t):
    d = dot(a, b)
    if d < 0:
        b, d = tuple(-v for v in b), -d
    if d > 0.9995:
        q = tuple(x + (y - x) * t for x, y in zip(a, b))
    else:
        th = math.acos(d)
        s = math.sin(th)
        q = tuple(x * math.sin((1 - t) * th) / s + y * math.sin(t * th) / s for x, y in zip(a, b))
    n = math.sqrt(dot(q, q))
    return tuple(v / n for v in q)


def foot_height(hips_pos, pose, side):
    hr = pose["Hips"]
    g_up = qmul(hr, pose[side + "UpperLeg"])
    g_low = qmul(g_up, pose[side + "LowerLeg"])
    knee = vadd(vadd(hips_pos, qrot(hr, OFFSET[side + "UpperLeg"])), qrot(g_up, (0, -LEG[0], 0)))
    return vadd(knee, qrot(g_low, (0, -LEG[1], 0)))[1]


def gait(period, swing, knee, lean, sway, samples=8):
    """Legs swinging in opposition (the left foot strikes at 0, the right at
    half), the rifle arms and the shoulders countering them, the hips
    riding so the lower foot stays on the ground."""
    frames = []
    for i in range(samples + 1):
        p = i / samples
        c = math.cos(2 * math.pi * p)
        pose = {"Hips": from_euler((lean, -4 * c * swing / 25, 0))}
        for side, ph in (("Left", 0.0), ("Right", 0.5)):
            thigh = -swing * math.cos(2 * math.pi * (p - ph))
            bend = 4 + knee * max(0.0, math.sin(2 * math.pi * (p - ph - 0.5)))
            pose[side + "UpperLeg"] = from_euler((thigh - lean, 0, 0))
            pose[side + "LowerLeg"] = from_euler((bend, 0, 0))
        low = min(foot_height((0, 0, 0), pose, s) for s in ("Left", "Right"))
        hips = (0, ANKLE - low, 0)
        pose.update(eulers({"Spine": (0, 6 * c * swing / 25, 0), "Chest": (0, 0, 0),
                            "Neck": (-lean * 0.6, 0, 0), "Head": (0, 0, 0)}))
        grip_shift = (0, 0.015 * abs(c), -sway * c)
        pose.update(rifle(vadd((0.13, -0.2, 0.2), grip_shift), (-0.45, -0.55, 0.7), up=(0.3, 0.6, 0.2)))
        frames.append((round(p * period, 3), pose, hips))
    return frames


def controller():
    P = [("speed", "float"), ("is_move", "bool"), ("is_stopping", "trigger"), ("is_cover", "bool"),
         ("cover_direction", "float"), ("cover_height", "float"), ("aim", "bool"), ("reload", "trigger"),
         ("reload_type", "float"), ("grenade", "trigger"), ("grenade_cancer", "trigger"),
         ("is_throw", "trigger"), ("weapon_type", "float"), ("alarm", "bool"), ("get_hit", "trigger"),
         ("hit_type", "float"), ("is_recoil", "trigger"), ("is_holster", "trigger"), ("is_equip", "trigger"),
         ("lean_out", "bool")]
    port_grip, port_fwd, port_up = (0.13, -0.2, 0.2), (-0.45, -0.55, 0.7), (0.3, 0.6, 0.2)
    port_rot = frame(norm(port_fwd), port_up)
    mag_well = vadd(vadd(port_grip, vmul(norm(port_fwd), 0.09)), qrot(port_rot, (0, -0.09, 0)))
    belt = (-0.15, -0.33, 0.13)
    fore_end = vadd(vadd(port_grip, vmul(norm(port_fwd), 0.24)), qrot(port_rot, (0, -0.04, 0)))
    breathe = [(t, merge(STAND, PORT, eulers({"Spine": (0, 0, 0), "Chest": (c, 0, 0), "Neck": (-c, 0, 0),
                                               "Head": (0, 0, 0)})), HIPS_STAND)
               for t, c in ((0.0, 0), (1.0, 2.0), (2.0, 0))]
    high = merge(legs((0, 0.95, 0), (0, 15, 0), ((-0.16, ANKLE, 0.06), (0.14, ANKLE, -0.1))),
                 eulers({"Spine": (3, -10, 0), "Chest": (0, -5, 0), "Neck": (0, 0, 0), "Head": (0, 0, 0)}),
                 rifle((0.13, -0.14, 0.2), (-0.3, 0.35, 0.9), up=(0.3, 0.6, -0.2)))
    low_hips = (0, 0.5, -0.06)
    low = merge(legs(low_hips, (20, 0, 0), ((-0.17, ANKLE, 0.22), (0.16, ANKLE, -0.1)), knee=(0, 0.3, 1)),
                eulers({"Spine": (10, 0, 0), "Chest": (4, 0, 0), "Neck": (-16, 0, 0), "Head": (-16, 0, 0)}),
                PORT)
    aim_torso = eulers({"Spine": (-3, 0, 0), "Chest": (0, 0, 0), "Neck": (4, 0, 0), "Head": (6, 0, -10)})
    # Leaning out: over a low cover he rises until the weapon clears it;
    # beside a high cover he steps out to the side the cover opens on (the
    # upper body comes from the aim layer).
    # He stands all the way up over a low cover, and steps a full stride
    # (0.9 m, as the layout check assumes) past the end of a high one, so his
    # chest is in the open he shoots into.
    rise_hips = (0, 0.95, 0)
    rise = legs(rise_hips, (4, 0, 0), ((-0.15, ANKLE, 0.08), (0.14, ANKLE, -0.08)))
    # Over a low cover that opens to his left he also rises a little to the
    # left: the aiming camera then sits nearly behind him, and his head would
    # stand in the middle of its view.
    rise_left_hips = (-0.35, 0.95, 0)
    rise_left = legs(rise_left_hips, (4, 0, 0), ((-0.5, ANKLE, 0.08), (-0.21, ANKLE, -0.08)))
    step = 0.9

    def stepped(side):
        x = -step if side == "Left" else step
        hips = (x, 0.95, 0)
        return hips, legs(hips, (0, 0, 0), ((x - 0.15, ANKLE, 0.05), (x + 0.15, ANKLE, -0.05)))
    step_left_hips, step_left = stepped("Left")
    step_right_hips, step_right = stepped("Right")

    def kicked(back, lift, spine):
        f = (0, math.sin(math.radians(lift)), math.cos(math.radians(lift)))
        torso = eulers({"Spine": (-3 - spine, 0, 0), "Chest": (-spine * 0.5, 0, 0), "Neck": (4, 0, 0),
                        "Head": (6, 0, -10)})
        return merge(torso, rifle((0.1, 0.04 + back * 0.3, 0.22 - back), f, fore_end=0.22))

    def right(hand, fwd, up=(0, 1, 0), pole=(0.3, -1, -0.3)):
        return arm("Right", hand, pole, frame(norm(fwd), up))

    def left(hand, pole=(-0.4, -1, -0.2)):
        return arm("Left", hand, pole)

    port_right = right(port_grip, port_fwd, port_up)
    over_shoulder = right((0.22, 0.3, -0.22), (0, 1, -0.2), (0, 0, 1), pole=(1, -0.3, -0.2))
    behind = right((0.16, 0.22, -0.1), (0.1, 1, 0.1), (0, 0, 1), pole=(1, 0, -0.3))
    hit = [(0.0, TORSO_UP, None),
           (0.08, eulers({"Spine": (-14, 0, 4), "Chest": (-6, 0, 0), "Neck": (-10, 0, 0), "Head": (-14, 0, 0)}),
            None),
           (0.4, TORSO_UP, None)]
    clips = [
        clip("Idle", 2.0, breathe, loop=True),
        clip("CoverHigh", 1.0, still(high, 1.0, (0, 0.95, 0)), loop=True),
        clip("CoverLow", 1.0, still(low, 1.0, low_hips), loop=True),
        clip("LeanOutLow", 1.0, still(rise, 1.0, rise_hips), loop=True),
        clip("LeanOutLowLeft", 1.0, still(rise_left, 1.0, rise_left_hips), loop=True),
        clip("LeanOutHighLeft", 1.0, still(step_left, 1.0, step_left_hips), loop=True),
        clip("LeanOutHighRight", 1.0, still(step_right, 1.0, step_right_hips), loop=True),
        clip("Walk", 1.0, gait(1.0, 22, 40, 3, 0.03), loop=True,
             events=[("TriggerFootStep", 0.0), ("TriggerFootStep", 0.5)]),
        clip("Run", 0.6, gait(0.6, 38, 75, 14, 0.05), loop=True,
             events=[("TriggerFootStep", 0.0), ("TriggerFootStep", 0.5)]),
        clip("Aim", 1.0, still(merge(aim_torso, SHOULDERED)), loop=True),
        clip("Recoil", 0.15, [(0.0, kicked(0, 0, 0), None), (0.04, kicked(0.045, 7, 5), None),
                              (0.15, kicked(0, 0, 0), None)]),
        # The left hand strips the magazine (out at a quarter), fetches a
        # fresh one from the belt (at half), seats it (three quarters) and
        # goes back to the fore-end.
        clip("Reload", 1.6, [(0.0, left(fore_end), None), (0.3, left(mag_well), None),
                             (0.45, left(vadd(mag_well, (0, -0.06, 0.0))), None),
                             (0.8, left(belt, pole=(-1, -0.3, -0.3)), None), (1.05, left(vadd(mag_well, (0, -0.08, 0))), None),
                             (1.2, left(mag_well), None), (1.52, left(fore_end), None)],
             events=[("ReloadStart", 0.05), ("ReloadDump", 0.25), ("ReloadTake", 0.5),
                     ("ReloadPut", 0.75), ("ReloadEnd", 0.95)]),
        # The grenade leaves the hand at the top of the forward swing.
        clip("Throw", 1.2, [(0.0, port_right, None), (0.18, right((0.08, -0.05, 0.25), (0, 1, 0.3), (0, 0, -1)), None),
                            (0.5, over_shoulder, None),
                            (0.66, right((0.18, 0.3, 0.42), (0, 0.6, 1), (0, 1, 0), pole=(1, -0.5, 0)), None),
                            (0.9, right((0.05, -0.12, 0.42), (0, -0.5, 1), (0, 1, 0)), None),
                            (1.14, port_right, None)],
             events=[("SpawmGrenade", 0.15), ("GrenadeThow", 0.55), ("GrenadeThowEnd", 0.95)]),
        # The weapon goes over the right shoulder to the back...
        clip("Holster", 0.5, [(0.0, port_right, None), (0.25, right((0.2, 0.12, 0.12), (0, 1, 0.4), (0, 0, -1)), None),
                              (0.45, behind, None)],
             events=[("OnHolsterStart", 0.0), ("OnHolster", 0.9)]),
        # ...and the next comes out from there into the ready grip.
        clip("Equip", 0.5, [(0.0, behind, None), (0.2, right((0.2, 0.12, 0.12), (0, 1, 0.4), (0, 0, -1)), None),
                            (0.45, port_right, None)],
             events=[("OnEquip", 0.1), ("OnEquipEnd", 0.95)]),
        clip("GetHit", 0.4, hit),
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
        # A soldier, enemy or player, out of cover while he aims ("lean_out"),
        # over the cover pose of the base layer (which stays in "Cover"):
        # cover_height picks rising over a low cover or stepping beside a high
        # one, cover_direction the side. Its clips move only the hips and legs,
        # so his shots clear his cover and shots at his chest clear it too.
        upper("LeanOut", [
            {"name": "LeanOut", "loop": True, "length": 1.0,
             "blend": {"type": "2D", "parameterX": "cover_height", "parameterY": "cover_direction",
                       "motions": [{"clip": "LeanOutLowLeft", "position": [0, 0]},
                                   {"clip": "LeanOutLow", "position": [0, 1]},
                                   {"clip": "LeanOutHighLeft", "position": [1, 0]},
                                   {"clip": "LeanOutHighRight", "position": [1, 1]}]},
             "transitions": [
                 {"to": "Empty", "conditions": [on("lean_out", "IfNot")], "duration": 0.2},
                 {"to": "Empty", "conditions": [on("is_cover", "IfNot")], "duration": 0.2}]}],
            parts=("Body", "LeftLeg", "RightLeg")),
    ]
    layers[1]["states"][0]["transitions"] = [{"to": "Aim", "conditions": [on("aim")], "duration": 0.15}]
    layers[2]["anyStateTransitions"] = [{"to": "Reload", "conditions": [on("reload")], "duration": 0.1}]
    layers[3]["anyStateTransitions"] = [{"to": "Throw", "conditions": [on("is_throw")], "duration": 0.1}]
    layers[4]["anyStateTransitions"] = [{"to": "Holster", "conditions": [on("is_holster")], "duration": 0.05}]
    layers[5]["anyStateTransitions"] = [{"to": "GetHit", "conditions": [on("get_hit")], "duration": 0.05}]
    layers[6]["states"][0]["transitions"] = [
        {"to": "LeanOut", "conditions": [on("lean_out"), on("is_cover"), on("cover_height", "Less", 1.5)],
         "duration": 0.2}]
    return {
        "comment": "The soldiers' animation: legs and cover on the base layer; aim and recoil, reload, "
                   "grenade, weapon swap and hit reactions each on an upper-body layer (the hit on layer 5); leaning "
                   "out of cover on layer 6.",
        "parameters": [{"name": n, "type": t} for n, t in P],
        "clips": clips,
        "layers": layers,
    }


ENEMY_TYPES = ["Soldier1", "Soldier2", "Soldier3", "Soldier4", "BlackSoldier", "Officer",
               "Flamethrower", "Tank"]
SOLDIER_UNIFORMS = {"Soldier_Rifleman": "khaki", "Soldier_Paratrooper": "smock", "Soldier_Ranger": "olive",
                    "Soldier_Commando": "olive", "Soldier_Sniper": "smock"}

# --- Enemy soldiers -----------------------------------------------------------
# Each soldier kind is the enemy rig in its own uniform and headgear, so a
# kind reads at a glance: the four infantry uniforms, the black-uniformed
# soldier, and the officer in a coat and peaked cap.
HEAD = "Model/Hips/Spine/Chest/UpperChest/Neck/Head"
WEAPON_SOCKET = "Model/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm/RightHand/WeaponSocket"
SOLDIER_KINDS = {
    # kind: uniform colours, headgear colour, headgear ("helmet" or "cap"),
    # extras ("coat": a long skirt to the knees, "camo": patches on the smock),
    # moveSpeed (metres a second when running; the walk is half), note.
    "Soldier1": dict(tunic=[0.42, 0.45, 0.42, 1], trousers=[0.38, 0.4, 0.38, 1], hat=[0.3, 0.33, 0.3, 1],
                     headgear="helmet", extras=(), speed=3.5, note="an infantryman in field grey"),
    "Soldier2": dict(tunic=[0.27, 0.29, 0.3, 1], trousers=[0.24, 0.26, 0.27, 1], hat=[0.2, 0.22, 0.23, 1],
                     headgear="helmet", extras=(), speed=3.5, note="an infantryman in darker slate grey"),
    "Soldier3": dict(tunic=[0.45, 0.42, 0.25, 1], trousers=[0.34, 0.35, 0.24, 1], hat=[0.38, 0.37, 0.22, 1],
                     headgear="helmet", extras=("camo",), speed=3.8,
                     note="an assault trooper in a camouflage smock"),
    "Soldier4": dict(tunic=[0.36, 0.38, 0.34, 1], trousers=[0.3, 0.32, 0.29, 1], hat=[0.3, 0.33, 0.3, 1],
                     headgear="helmet", extras=("coat",), speed=3.2, note="an infantryman in a long greatcoat"),
    "BlackSoldier": dict(tunic=[0.09, 0.09, 0.1, 1], trousers=[0.11, 0.11, 0.12, 1], hat=[0.07, 0.07, 0.08, 1],
                         headgear="helmet", extras=(), speed=3.8, note="a soldier in a black uniform and helmet"),
    "Officer": dict(tunic=[0.4, 0.43, 0.38, 1], trousers=[0.2, 0.2, 0.2, 1], hat=[0.38, 0.41, 0.36, 1],
                    headgear="cap", extras=("coat",), speed=4.2,
                    note="an officer in a long coat, breeches and a peaked cap; quicker on his feet"),
}
# Seconds from leaning out to the first shot, and the degrees the arms rise
# above the pitch to the player so that the weapon points at his chest.
START_DELAY = 0.6
ARMS_ROTATION = 3.0


def mesh(name, shape_kind, position, scale, colour, layer=None, extra=()):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "fields": {"shape": shape_kind, "color": colour}}] + list(extra)}
    if layer:
        node["layer"] = layer
    return node


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def soldier(kind, value, look):
    palette = {"tunic": look["tunic"], "trousers": look["trousers"]}
    hips, zones, paths = body(palette, "", True)
    head = find(hips, "Head")
    head["children"] = [c for c in head["children"] if c["name"] != "Helmet"]
    on_dead = [{"target": "", "call": "DropWeapon"}]
    if look["headgear"] == "helmet":
        # A helmet bullets can knock off (the Prop layer), dropped when he dies.
        head["children"].append(mesh("Helmet", 1, (0, 0.19, -0.005), (0.28, 0.17, 0.31), look["hat"], "Prop", [
            {"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "Hat", "fields": {"rb": HEAD + "/Helmet"}}]))
        on_dead.append({"target": HEAD + "/Helmet", "call": "Drop"})
    else:
        head["children"] += [mesh("CapCrown", 2, (0, 0.22, 0.01), (0.27, 0.05, 0.29), look["hat"]),
                             mesh("CapBand", 2, (0, 0.19, 0), (0.235, 0.04, 0.245), [0.12, 0.1, 0.08, 1]),
                             mesh("CapPeak", 0, (0, 0.175, 0.12), (0.17, 0.015, 0.09), [0.08, 0.07, 0.06, 1])]
    if "coat" in look["extras"]:
        # The coat's skirt falls from the belt to the knees; bullets still
        # find the legs inside it.
        find(hips, "Hips")["children"].append(mesh("CoatSkirt", 0, (0, -0.22, 0), (0.4, 0.46, 0.27), look["tunic"]))
        find(hips, "Chest")["children"].append(mesh("Belt", 0, (0, -0.1, 0), (0.42, 0.05, 0.26), [0.12, 0.09, 0.06, 1]))
    if "camo" in look["extras"]:
        spots = [(-0.1, 0.2, 0.125), (0.08, 0.08, 0.125), (0.12, 0.26, 0.125), (-0.05, 0.02, -0.125),
                 (0.1, 0.18, -0.125)]
        for i, (x, y, z) in enumerate(spots):
            colour = [0.24, 0.26, 0.14, 1] if i % 2 == 0 else [0.5, 0.38, 0.22, 1]
            find(hips, "Chest")["children"].append(mesh("Camo%d" % i, 0, (x, y, z), (0.12, 0.09, 0.01), colour))
    model = model_node(hips, zones, "EnemyFootStepAudio", [
        {"type": "EnemyLK", "fields": {"enemyController": "", "animator": "Model", "armsRotation": ARMS_ROTATION}}])
    return {
        "comment": "The enemy %s: %s. He walks or runs to his point, takes cover, leans out to fire "
                   "bursts and reloads; at death he drops his weapon%s." % (
                       kind, look["note"], " and his helmet" if look["headgear"] == "helmet" else ""),
        "name": kind,
        "components": [
            {"type": "EnemyHealth", "fields": {"enemyController": ""}},
            {"type": "BaseEnemyController", "fields": {
                "currentType": value, "moveSpeed": look["speed"], "enemyHealth": "", "nav": "",
                "enemyLK": "Model", "animatorController": "Model", "shootController": "",
                "OnDead": on_dead, "sfxHitBodys": ["HitBody_1", "HitBody_2", "HitBody_3"]}},
            {"type": "NavMeshAgent", "enabled": False},
            {"type": "EnemyBaseShootController", "fields": {
                "startDelay": START_DELAY, "weaponContainerTrans": WEAPON_SOCKET}},
        ],
        "children": [
            model,
            {"name": "Sensor", "layer": "EnemySensor", "position": [0, 0.95, 0], "scale": [0.7, 1.9, 0.5],
             "components": [{"type": "BoxCollider"}, {"type": "EnemySensor", "fields": {
                 "spineControl": zones["Chest"], "enemyHealth": ""}}]},
            {"template": "UI/EnemyHealthBar", "name": "HealthBar", "position": [0, 2.15, 0], "active": False},
        ],
    }


# --- Enemy weapons --------------------------------------------------------------
# What soldiers carry, by WeaponType: the player's models with the enemy's
# weapon control, kinematic in the hand until dropped, when their collider
# comes on. spread: metres of scatter about the chest (the shotgun: degrees of
# cone); safe: metres a near miss passes beside a player who cannot be hurt.


def enemy_weapon(model, wtype, control, comment, spread, safe, collider, extra=None):
    import make_weapon_content as weapons
    fields = {"weaponType": wtype, "muzzleTrans": model["components"][0]["fields"]["muzzleTrans"],
              "audioClips": model["components"][0]["fields"]["audioClips"], "spread": spread, "safe": safe,
              "casingFx": model["components"][0]["fields"].get("casingFx", "")}
    fields.update(extra or {})
    text = json.dumps(model["children"])
    children = json.loads(text)

    def strip(nodes):  # the player's magazine handles have no use here
        for n in nodes:
            n["components"] = [c for c in n.get("components", []) if c["type"] != "MagazinHandle"]
            if not n["components"]:
                del n["components"]
            strip(n.get("children", []))
    strip(children)
    del weapons
    return {"comment": comment, "name": model["name"].replace("_", "") + "Enemy",
            "components": [{"type": control, "fields": fields}, {"type": "WeaponEnemy"},
                           {"type": "Rigidbody", "fields": {"isKinematic": True}}],
            "children": children + [{"name": "DropCollider", "scale": collider[0], "position": collider[1],
                                     "components": [{"type": "BoxCollider", "enabled": False}]}]}


def enemy_weapons():
    import make_weapon_content as w
    smg = w.smg("SMG_Harrier", w.SMGS["SMG_Harrier"])
    shotgun = w.shotgun("SG_Trench", w.SHOTGUNS["SG_Trench"])
    sniper = w.sniper("SR_Farsight", w.SNIPERS["SR_Farsight"]) if "SR_Farsight" in w.SNIPERS else \
        w.sniper(*next(iter(w.SNIPERS.items())))
    # A light machine gun carried at the hip: the SMG frame with a long
    # jacketed barrel and a pan magazine on top.
    lmg_look = dict(w.SMGS["SMG_Falconet"], barrel=0.45, jacket=0.3, mag=("drum", 0.2))
    lmg = w.smg("LMG", lmg_look)
    lmg["components"][0]["fields"]["audioClips"] = w.SHOT_CLIPS["MG"]
    return {
        0: ("SMG", lambda: enemy_weapon(smg, 0, "EnemyBaseWeaponControl",
                                        "The enemy's SMG: quick bursts that scatter a metre about the chest.",
                                        1.0, 1.0, ([0.06, 0.12, 0.8], [0, 0.02, 0.05]))),
        1: ("ShotGun", lambda: enemy_weapon(shotgun, 1, "EnemyShotgunControl",
                                            "The enemy's shotgun: eight pellets in a 4-degree cone; the "
                                            "player takes the share that reaches him.",
                                            4.0, 1.0, ([0.06, 0.12, 1.0], [0, 0.02, 0.1]), {"bulletsPerShot": 8})),
        2: ("Sniper", lambda: enemy_weapon(sniper, 2, "EnemyBaseWeaponControl",
                                           "The enemy's rifle: slow, and close to the mark.",
                                           0.5, 1.0, ([0.06, 0.12, 1.1], [0, 0.02, 0.1]))),
        3: ("Machinegun", lambda: enemy_weapon(lmg, 3, "EnemyBaseWeaponControl",
                                               "The enemy's light machine gun: long bursts with a wide "
                                               "scatter.", 1.4, 1.2, ([0.07, 0.14, 1.0], [0, 0.02, 0.1]))),
    }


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
        if kind in SOLDIER_KINDS:
            write("content/Enemy/%s.json" % kind, soldier(kind, value, SOLDIER_KINDS[kind]))
    for wtype, (name, build) in enemy_weapons().items():
        write("content/EnemyWeapon/%s.json" % name, build())

if __name__ == "__main__":
    main()
