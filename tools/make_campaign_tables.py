#!/usr/bin/env python3
"""Writes the campaign's data tables (content/Data/*.json) and their README.

Every number of the tables comes from the design lists and formulas below, so
rebalancing means editing a formula and running this script again:

    python3 tools/make_campaign_tables.py           # rewrite content/Data
    python3 tools/make_campaign_tables.py --check   # exit 1 if the files differ

The output is deterministic (no randomness, sorted nothing, fixed rounding),
so a rerun without changes leaves every file byte for byte as it was. The
C++ content test (tests/game/ContentTablesTest.cpp) checks the cross
references of what this script writes.
"""

import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "content" / "Data"

# Weapon kinds as stored (WeaponType).
SMG, SHOTGUN, SNIPER, MG = 0, 1, 2, 3
KIND_NAME = {SMG: "SMG", SHOTGUN: "ShotGun", SNIPER: "Sniper", MG: "Machinegun"}
KIND_LIST = {SMG: "SMGData", SHOTGUN: "ShotGunData", SNIPER: "SniperData", MG: "MachineGunData"}
FIRST_TABLE = {
    SMG: "First_SMG_Ingame_Data",
    SHOTGUN: "First_ShotGun_Ingame_Data",
    SNIPER: "First_Sniper_Ingame_Data",
    MG: "First_Machine_Gun_Ingame_Data",
}
BUY_BASE, BUY_OFFER, BUY_PREMIUM = 0, 1, 2

MAX_LEVEL = 40          # highest mission
UPGRADE_LEVELS = 20     # entries per upgrade list; a weapon at level 20 is maxed
START_LEVEL = 1         # weapons and soldiers start at level 1 (entry 0 = their values)
MAX_DAMAGE, MAX_MAGAZINE, MAX_FIRE_RATE = 600, 100, 900
MAX_HEALTH, MAX_HAND_STABILITY, MAX_RELOAD_SPEED = 500, 200, 300


def round_half_up(x):
    return int(math.floor(x + 0.5))


def round_to(x, step):
    return int(step * round_half_up(x / step))


# ---------------------------------------------------------------------------
# Weapons
#
# Five weapons per kind, one tier per position: tier t multiplies the kind's
# damage by 1.25^t, and every upgrade level adds 6 % of the weapon's level-1
# damage, so a weapon at level 20 does 2.14 times its level-1 damage and the
# next tier at level 1 matches the one before it at about level 5.
# ---------------------------------------------------------------------------

TIER_DAMAGE = 1.25
LEVEL_DAMAGE = 0.06

KIND_SPEC = {
    # damage, magazine and rounds per minute of tier 0 at level 1, and how
    # magazine and fire rate grow with tier and level.
    SMG: dict(damage=24, magazine=30, fireRate=600, tierMagazine=4, tierFireRate=40,
              magazineEvery=4, magazineStep=2, levelFireRate=5),
    SHOTGUN: dict(damage=90, magazine=6, fireRate=70, tierMagazine=1, tierFireRate=10,
                  magazineEvery=5, magazineStep=1, levelFireRate=2),
    SNIPER: dict(damage=110, magazine=5, fireRate=40, tierMagazine=0.5, tierFireRate=5,
                 magazineEvery=7, magazineStep=1, levelFireRate=1),
    MG: dict(damage=30, magazine=75, fireRate=500, tierMagazine=5, tierFireRate=50,
             magazineEvery=10, magazineStep=2, levelFireRate=5),
}

# The weapon unlock track: win n of the campaign (the player's level L after
# it) fills a quarter of entry (L - 2) // 4; entry i is complete at L = 4i + 5.
# Entry i's weapon unlocks in the armory from level 4i + 2, when its track
# starts, so a player with cash can buy it early. Even entries are free at
# 100 %, odd ones ask for a rewarded advert (or wait for the armory).
UNLOCK_TRACK = [(SMG, 1), (MG, 1), (SHOTGUN, 1), (SNIPER, 1), (SMG, 3),
                (MG, 3), (SHOTGUN, 3), (SNIPER, 3), (SMG, 4), (MG, 4)]

# ID (localisation key, model "Weapon/<ID>", icon "Icon_<ID>"), how it is
# obtained, unlock level (None: from the track), and the shop line.
WEAPONS = {
    SMG: [
        dict(ID="SMG_Harrier", how="owned from the start (an M1A1-style carbine SMG)",
             unlock=0, owned=True, price=0, ads=0, tag=BUY_BASE),
        dict(ID="SMG_Brenner", how="unlock track 0", unlock=None),
        dict(ID="SMG_Kestrel", how="shop; airdrops; battle-pass premium level 10",
             unlock=7, price=2500, ads=4, tag=BUY_BASE),
        dict(ID="SMG_Falconet", how="unlock track 4 (a drum-fed trench sweeper)", unlock=None),
        dict(ID="SMG_Wolfhound", how="unlock track 8", unlock=None),
    ],
    SHOTGUN: [
        dict(ID="SG_Trench", how="free in the armory from level 2 (the shotgun tutorial buys it)",
             unlock=2, price=0, ads=0, tag=BUY_BASE),
        dict(ID="SG_Ironside", how="unlock track 2; airdrops", unlock=None),
        dict(ID="SG_Bulldog", how="shop; airdrops", unlock=12, price=4000, ads=5, tag=BUY_BASE),
        dict(ID="SG_Hedgerow", how="unlock track 6", unlock=None),
        dict(ID="SG_Thunderer", how="premium weapon: free in the armory from level 30",
             unlock=30, price=0, ads=0, tag=BUY_PREMIUM),
    ],
    SNIPER: [
        dict(ID="SR_Longshot", how="first-clear bonus of mission 4 (a bolt-action scoped rifle)",
             unlock=5, price=800, ads=2, tag=BUY_BASE),
        dict(ID="SR_Marksman", how="unlock track 3; airdrops", unlock=None),
        dict(ID="SR_Ghillie", how="shop; airdrops", unlock=16, price=6000, ads=6, tag=BUY_BASE),
        dict(ID="SR_Eagle", how="unlock track 7", unlock=None),
        dict(ID="SR_Farsight", how="offer weapon: free in the armory from level 36",
             unlock=36, price=0, ads=0, tag=BUY_OFFER),
    ],
    MG: [
        dict(ID="MG_Rattler", how="first-clear bonus of mission 2 (a belt-fed light MG)",
             unlock=3, price=600, ads=2, tag=BUY_BASE),
        dict(ID="MG_Hammer", how="unlock track 1; airdrops", unlock=None),
        dict(ID="MG_Grinder", how="shop", unlock=20, price=8000, ads=7, tag=BUY_BASE),
        dict(ID="MG_Stormwall", how="unlock track 5", unlock=None),
        dict(ID="MG_Anvil", how="unlock track 9 (complete with the last win)", unlock=None),
    ],
}

for _i, (_kind, _index) in enumerate(UNLOCK_TRACK):
    _w = WEAPONS[_kind][_index]
    assert _w["unlock"] is None, _w["ID"]
    _w["unlock"] = 4 * _i + 2
    # Buying ahead of the track costs more the later the weapon comes.
    _w["price"] = round_to(600 + 300 * _w["unlock"], 100)
    _w["ads"] = 2 + _w["unlock"] // 8
    _w["tag"] = BUY_BASE

# Weapons handed over by a mission's difficulty-0 first-clear bonus, just
# before the training mission that needs them: mission -> (kind, index).
BONUS_WEAPONS = {2: (MG, 0), 4: (SNIPER, 0)}

# Weapons an airdrop may hand out (the first not-owned ones get picked): early
# and mid weapons, so that a lucky airdrop is a head start, not a skip.
AIRDROP_WEAPONS = [(SMG, 2), (MG, 1), (SHOTGUN, 1), (SHOTGUN, 2), (SNIPER, 1), (SNIPER, 2)]


def weapon_spec(kind, tier, level):
    k = KIND_SPEC[kind]
    n = level - START_LEVEL
    damage = round_half_up(k["damage"] * TIER_DAMAGE ** tier * (1 + LEVEL_DAMAGE * n))
    magazine = (k["magazine"] + int(k["tierMagazine"] * tier) +
                (n // k["magazineEvery"]) * k["magazineStep"])
    fire_rate = k["fireRate"] + k["tierFireRate"] * tier + k["levelFireRate"] * n
    assert damage <= MAX_DAMAGE and magazine <= MAX_MAGAZINE and fire_rate <= MAX_FIRE_RATE
    return dict(damage=damage, magazine=magazine, fireRate=fire_rate)


# Upgrade prices. Entry L is the step from level L to L + 1; entry 0 holds the
# level-1 values and is never bought. Cards grow 15 % a level (10 for the
# first step, 880 to take a weapon from 1 to 20); cash grows 15 % a level and
# half again per tier (120 for tier 0's first step, 10,600 for all of them;
# tier 4 costs three times that).
def weapon_cards(level):
    return 0 if level < START_LEVEL else round_to(10 * 1.15 ** (level - START_LEVEL), 5)


def weapon_cash(level, tier):
    if level < START_LEVEL:
        return 0
    return round_to(120 * 1.15 ** (level - START_LEVEL) * (1 + 0.5 * tier), 50)


# ---------------------------------------------------------------------------
# Soldiers: upgraded with cash only. Stats grow linearly to just under the
# stat bars' lengths; prices grow 16 % a level and half again per soldier.
# ---------------------------------------------------------------------------

SOLDIERS = [
    dict(ID="Soldier_Rifleman", unlock=0, owned=True),
    dict(ID="Soldier_Paratrooper", unlock=15, owned=False),
    dict(ID="Soldier_Ranger", unlock=30, owned=False),
]


def soldier_stat(tier, level):
    n = level - START_LEVEL
    stat = dict(health=180 + 40 * tier + 12 * n,
                handStability=60 + 15 * tier + 5 * n,
                reloadSpeed=100 + 20 * tier + 8 * n)
    assert stat["health"] <= MAX_HEALTH and stat["handStability"] <= MAX_HAND_STABILITY
    assert stat["reloadSpeed"] <= MAX_RELOAD_SPEED
    return stat


def soldier_cash(level, tier):
    if level < START_LEVEL:
        return 0
    return round_to(250 * 1.16 ** (level - START_LEVEL) * (1 + 0.5 * tier), 50)


# ---------------------------------------------------------------------------
# Missions
# ---------------------------------------------------------------------------

# Region (from 1), name for the README, and its missions.
REGIONS = [
    (1, "Normandy beaches: landing craft, dunes, bunkers (training included)", range(0, 7)),
    (2, "Bocage: hedgerows, sunken lanes, farmsteads", range(7, 14)),
    (3, "A ruined town: rubble streets, a church square, a rail yard", range(14, 21)),
    (4, "The river crossing: a contested bridge, mills, the far bank", range(21, 28)),
    (5, "A forest in winter: snow, log bunkers, fog at dawn", range(28, 35)),
    (6, "The last stand: a crossroads town held against the counter-attack", range(35, 41)),
]
TRAINING = {0: "SMG training", 3: "machine-gun training", 5: "sniper training"}

# The main weapon kind of every mission, 0 to 40. Machine-gun and sniper
# training sit at 3 and 5; shotguns take the close-quarters maps from 7 on.
MISSION_KINDS = [
    SMG, SMG, SMG, MG, SMG, SNIPER, SMG,                   # beaches
    SHOTGUN, SMG, MG, SNIPER, SHOTGUN, SMG, MG,            # bocage
    SMG, SHOTGUN, SNIPER, SMG, MG, SNIPER, SHOTGUN,        # ruined town
    SMG, MG, SNIPER, SHOTGUN, SMG, MG, SNIPER,             # river crossing
    SMG, SHOTGUN, SNIPER, MG, SMG, SNIPER, SHOTGUN,        # winter forest
    SMG, MG, SNIPER, SHOTGUN, SMG, MG,                     # last stand
]
assert len(MISSION_KINDS) == MAX_LEVEL + 1

# Trial weapons: (kind, index, BuyTag shown on the trial popup). A trial is
# always of the mission's own kind and only shows while the weapon is not
# owned.
TRIALS = {
    8: (SMG, 2, BUY_BASE),
    12: (SMG, 3, BUY_BASE),
    16: (SNIPER, 2, BUY_BASE),
    24: (SHOTGUN, 4, BUY_PREMIUM),
    32: (SMG, 4, BUY_BASE),
    33: (SNIPER, 4, BUY_OFFER),
}


def region_of(mission):
    for number, _, missions in REGIONS:
        if mission in missions:
            return number
    raise ValueError(mission)


def is_finale(mission):
    return any(mission == missions[-1] for _, _, missions in REGIONS)


# Grace seconds against damage: generous at the start, shorter later; sniper
# missions keep half a second more for the scope.
def safe_time(mission, kind):
    t = min(3.5, max(2.5, 3.5 - 0.025 * mission))
    if kind == SNIPER:
        t += 0.5
    return round(round_half_up(t * 20) / 20, 2)


# Damage requirement. The reference is the best weapon of the mission's kind
# that every player has by then (starting weapons, bonuses and the unlock
# track; shop, offer and premium weapons do not count, so that those are a
# real head start), at the level a
# player who upgrades now and then has reached: one level for every two
# missions played with it, counting from its third. Per kind the requirement
# never falls, and the last mission of each region asks 10 % more.
LEVELS_PER_MISSION = 0.5
FINALE_FACTOR = 1.10


def acquisitions(kind):
    """(level from which the player has it, tier) of every weapon of the kind
    that comes without a purchase or an offer."""
    out = []
    for tier, w in enumerate(WEAPONS[kind]):
        if w.get("owned"):
            out.append((0, tier))
        elif (kind, tier) in UNLOCK_TRACK:
            out.append((4 * UNLOCK_TRACK.index((kind, tier)) + 5, tier))
        elif w["tag"] == BUY_BASE and w["price"] == 0:
            out.append((w["unlock"], tier))
    for mission, (k, tier) in BONUS_WEAPONS.items():
        if k == kind:
            out.append((mission + 1, tier))
    return sorted(set(out))


def reference_weapon(kind, mission):
    best = None
    for since, tier in acquisitions(kind):
        if since > mission:
            continue
        level = min(UPGRADE_LEVELS, START_LEVEL +
                    int(max(0, mission - since - 2) * LEVELS_PER_MISSION))
        damage = weapon_spec(kind, tier, level)["damage"]
        if best is None or damage > best[2]:
            best = (tier, level, damage)
    return best


def damage_requirements():
    out, floor = {}, {}
    for mission, kind in enumerate(MISSION_KINDS):
        if mission in TRAINING:
            out[mission] = 0
            continue
        tier, level, damage = reference_weapon(kind, mission)
        floor[kind] = max(floor.get(kind, 0), damage)
        out[mission] = round_half_up(floor[kind] * (FINALE_FACTOR if is_finale(mission) else 1))
    return out


def items(*pairs):
    return [dict(Key=k, Value=str(v)) for k, v in pairs]


def pack(item_list=(), weapons=(), crates=()):
    return dict(Items=list(item_list),
                Weapons=[dict(Key=f"{k}_{i}", Value="1") for k, i in weapons],
                Crates=[dict(Key=c, Value="1") for c in crates],
                Soldier=[])


# First-clear bonuses. Difficulty 0 pays cash (the mission screen shows the
# first item), difficulty 1 gold, cash and cards for the mission's weapon
# kind, difficulty 2 gold and a crate. Missions 2 and 4 hand over the first
# machine gun and the first sniper rifle just before their training missions.
def bonus_cash_0(m):
    return round_to(250 + 15 * m, 50)


def bonus_gold_1(m):
    return 5 + m // 4


def bonus_cash_1(m):
    return round_to(400 + 20 * m, 50)


def bonus_cards_1(m):
    return round_to(10 + m / 2, 5)


def bonus_gold_2(m):
    return 15 + m // 2


def difficulty_bonus(m, kind):
    d0_items = [("Cash", bonus_cash_0(m))]
    if m % 3 == 1:
        d0_items.append(("Grenade", 1))
    elif m % 3 == 2:
        d0_items.append(("MedKit", 1))
    d0_weapons = [BONUS_WEAPONS[m]] if m in BONUS_WEAPONS else []
    d0_crates = ["MediumCrate"] if is_finale(m) else []
    ref = reference_weapon(kind, max(m, 1))
    d1 = pack(items(("Gold", bonus_gold_1(m)), ("Cash", bonus_cash_1(m)),
                    (f"Card_{kind}_{ref[0]}", bonus_cards_1(m))))
    d2 = pack(items(("Gold", bonus_gold_2(m))),
              crates=["LargeCrate" if is_finale(m) else "MediumCrate"])
    return [pack(items(*d0_items), d0_weapons, d0_crates), d1, d2]


def level_crates(m):
    if m == 0:
        return []
    if m == MAX_LEVEL:
        return ["MediumCrate", "LargeCrate"]
    return ["SmallCrate", "MediumCrate"] if is_finale(m) else ["SmallCrate"]


# ---------------------------------------------------------------------------
# Airdrop: nine picks; the multiplier grows pick by pick (1,1,1,3,3,3,5,7,10),
# so the weapon chance grows with it and grenades fade out.
# ---------------------------------------------------------------------------

AIRDROP_RATES = [
    dict(Cash=60, Gold=25, Grenade=15),
    dict(Cash=55, Gold=25, Grenade=15, Weapon=5),
    dict(Cash=55, Gold=25, Grenade=12, Weapon=8),
    dict(Cash=50, Gold=30, Grenade=10, Weapon=10),
    dict(Cash=50, Gold=30, Grenade=10, Weapon=10),
    dict(Cash=45, Gold=30, Grenade=10, Weapon=15),
    dict(Cash=45, Gold=30, Grenade=5, Weapon=20),
    dict(Cash=40, Gold=35, Grenade=5, Weapon=20),
    dict(Cash=40, Gold=30, Grenade=5, Weapon=25),
]
AIRDROP_MULTI = [1, 1, 1, 3, 3, 3, 5, 7, 10]
for _rate in AIRDROP_RATES:
    assert sum(_rate.values()) == 100

# ---------------------------------------------------------------------------
# Base building: five buildings, metal per step. The first step costs 1500,
# the start state of a fresh save.
# ---------------------------------------------------------------------------

BUILDINGS = ["Field_Hospital", "Motor_Pool", "Radio_Station", "Supply_Depot", "Command_Post"]


def building_steps(b):
    count = 4 + (b + 1) // 2
    if b == 0:
        costs = [1500 + 1000 * s for s in range(count)]
    else:
        costs = [3000 + 1000 * b + 500 * s for s in range(count)]
    rewards = []
    for s in range(count):
        last = s == count - 1
        if last:
            rewards.append("MediumCrate" if b == 0 else "LargeCrate")
        else:
            rewards.append("SmallCrate" if b < 2 else "MediumCrate")
    return list(zip(costs, rewards))


# ---------------------------------------------------------------------------
# Battle pass: 40 levels, ten daily missions.
# ---------------------------------------------------------------------------

BP_LEVELS = 40


def bp_xp_required(i):
    return 100 + 5 * i


# The first ten records are the day's missions (all kinds that play
# advances). Fields: MissionType, amount, xp.
BP_MISSIONS = [
    (0, 40, 30),     # KillEnemies
    (1, 25, 30),     # KillEnemiesWithSMG
    (4, 4, 40),      # KillOfficers
    (6, 15, 40),     # Headshoot
    (8, 6, 50),      # HeadshootWithSniper
    (10, 600, 20),   # ShootBullets
    (11, 8, 40),     # ShootHelmets
    (12, 3, 50),     # DestroyVehicles
    (13, 2500, 40),  # SpendCash
    (15, 3, 30),     # OpenCrates
]
BP_ALL_MISSIONS_BONUS = 10  # XP of the ten-mission bonus (20 doubled)


def bp_free(i):
    if i % 10 == 9:
        return pack(crates=["MediumCrate"])
    return [pack(items(("Cash", 300 + 20 * i))),
            pack(items(("Gold", 5 + i // 4))),
            pack(crates=["SmallCrate"]),
            pack(items(("Grenade", 2), ("MedKit", 1)))][i % 4]


def bp_vip(i):
    special = {
        9: pack(items(("Gold", 50)), weapons=[(SMG, 2)]),
        19: pack(items(("Gold", 100)), crates=["LargeCrate"]),
        29: pack(items(("Gold", 150)), crates=["LargeCrate"]),
        39: pack(items(("Gold", 300)), crates=["LargeCrate", "LargeCrate"]),
    }
    if i in special:
        return special[i]
    return [pack(items(("Gold", 15 + i // 2))),
            pack(items(("Cash", 800 + 40 * i))),
            pack(crates=["MediumCrate"]),
            pack(items(("Metal", 1500 + 50 * i)))][i % 4]


OFFER_SETTINGS = dict(itemOfferCooldown=4 * 3600, crateOfferCooldown=8 * 3600)

# ---------------------------------------------------------------------------
# Win pay (set by the game, used here for the README): base by difficulty
# times (1 + head shots / enemies + health %); metal from level 6.
# ---------------------------------------------------------------------------

WIN_BASE = [100, 350, 1500]
TYPICAL_HEADSHOTS, TYPICAL_HEALTH = 0.3, 0.6
TYPICAL_FACTOR = 1 + TYPICAL_HEADSHOTS + TYPICAL_HEALTH

# ---------------------------------------------------------------------------
# Tables
# ---------------------------------------------------------------------------


def first_weapon_tables():
    out = {}
    for kind, weapons in WEAPONS.items():
        out[FIRST_TABLE[kind]] = [
            dict(ID=w["ID"], weaponType=kind, isOwned=bool(w.get("owned")), level=START_LEVEL,
                 unlockLevel=w["unlock"], specification=weapon_spec(kind, tier, START_LEVEL),
                 cards=0)
            for tier, w in enumerate(weapons)]
    return out


def first_soldier_table():
    return [dict(ID=s["ID"], isOwned=s["owned"], level=START_LEVEL, unlockLevel=s["unlock"],
                 soldierStat=soldier_stat(tier, START_LEVEL))
            for tier, s in enumerate(SOLDIERS)]


def weapon_update_table():
    out = {}
    for kind in (SMG, SHOTGUN, SNIPER, MG):
        out[KIND_LIST[kind]] = [
            dict(ID=w["ID"], weaponLevelDatas=[
                dict(level=str(entry + 1),
                     weaponSpecifications=weapon_spec(kind, tier, entry + 1),
                     cardsRequired=weapon_cards(entry), updatePirce=weapon_cash(entry, tier))
                for entry in range(UPGRADE_LEVELS)])
            for tier, w in enumerate(WEAPONS[kind])]
    return out


def soldier_update_table():
    return dict(soldierData=[
        dict(ID=s["ID"], soldierLevelDatas=[
            dict(level=str(entry + 1), soldierStat=soldier_stat(tier, entry + 1),
                 updatePirce=soldier_cash(entry, tier))
            for entry in range(UPGRADE_LEVELS)])
        for tier, s in enumerate(SOLDIERS)])


def shop_table():
    return {KIND_LIST[kind]: [dict(ID=w["ID"], pirce=w["price"], numberAds=w["ads"], tag=w["tag"])
                              for w in WEAPONS[kind]]
            for kind in (SMG, SHOTGUN, SNIPER, MG)}


def unlock_table():
    return dict(unlockWeaponDatas=[
        dict(ID=WEAPONS[kind][index]["ID"], weaponType=kind, indexIngameData=index,
             isFree=i % 2 == 0)
        for i, (kind, index) in enumerate(UNLOCK_TRACK)])


def level_table():
    req = damage_requirements()
    out = []
    for m, kind in enumerate(MISSION_KINDS):
        trial = TRIALS.get(m)
        if trial:
            assert trial[0] == kind, m
        record = dict(levelID=f"Level_{m}" + ("_" + TRAINING[m].replace(" ", "_") if m in TRAINING
                                                else ""),
                      region=region_of(m), mainWeaponType=kind, damageRequire=req[m],
                      safeTime=safe_time(m, kind), difficultyBonus=difficulty_bonus(m, kind),
                      TryWeapon=dict(Key=f"{trial[0]}_{trial[1]}" if trial else "",
                                     Value=str(trial[2]) if trial else "0"),
                      Crates=[dict(Key=c, Value="1") for c in level_crates(m)])
        out.append(record)
    return out


def map_points():
    """(first map level, number of points) per region, in order. Mission 0 is
    never shown on the map: a fresh save goes straight into it."""
    out = []
    for _, _, missions in REGIONS:
        first = max(missions[0], 1)
        out.append((first, missions[-1] + 1 - first))
    return out


def map_progress(level):
    """Region index (from 0) plus the share of its missions already won, for
    a player whose next mission is `level`. Past the last mission every
    region reads as crossed."""
    if level > MAX_LEVEL:
        return float(len(REGIONS))
    for r, (first, count) in enumerate(map_points()):
        if first <= level < first + count:
            return round(r + (level - first) / count, 4)
    raise ValueError(level)


def map_table():
    # Entry i belongs to the player at level i + 1; the animation also reads
    # the entry after the current one, and the level reaches MAX_LEVEL + 1
    # after the last win, so the line runs to level MAX_LEVEL + 2.
    return [map_progress(level) for level in range(1, MAX_LEVEL + 3)]


def airdrop_rate_table():
    return [dict(reward=[dict(Key=k, Value=str(v)) for k, v in rate.items()])
            for rate in AIRDROP_RATES]


def airdrop_weapon_table():
    return [dict(Key=f"{k}_{i}", Value="1") for k, i in AIRDROP_WEAPONS]


def build_table():
    return [dict(id=name, buildProcessDatas=[dict(cost=c, reward=dict(Key=r, Value="1"))
                                             for c, r in building_steps(b)])
            for b, name in enumerate(BUILDINGS)]


def bp_level_table():
    return [dict(level=i + 1, xpRequired=bp_xp_required(i), freeRewards=bp_free(i),
                 vipRewards=bp_vip(i))
            for i in range(BP_LEVELS)]


def bp_mission_table():
    return [dict(id=i, type=t, amount=a, xp=x) for i, (t, a, x) in enumerate(BP_MISSIONS)]


def tables():
    out = {}
    out["Level_Data"] = level_table()
    out.update(first_weapon_tables())
    out["First_Soldier_Ingame_Data"] = first_soldier_table()
    out["Weapon_Update_Data"] = weapon_update_table()
    out["Soldier_Update_Data"] = soldier_update_table()
    out["Shop_Weapon_Data"] = shop_table()
    out["Unlock_Weapon_Data"] = unlock_table()
    out["Airdrop_Weapon_Data"] = airdrop_weapon_table()
    out["Airdrop_Rate"] = airdrop_rate_table()
    out["Build_Data"] = build_table()
    out["Map_Process_Data"] = map_table()
    out["BattlePass_Level_Data"] = bp_level_table()
    out["BattlePass_Mission_Data"] = bp_mission_table()
    out["Offer_Settings"] = OFFER_SETTINGS
    return out


# ---------------------------------------------------------------------------
# README
# ---------------------------------------------------------------------------


def fmt(n):
    return f"{n:,}"


def md_table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def readme():
    req = damage_requirements()
    weapon_by_ref = {(k, t): w["ID"] for k, ws in WEAPONS.items() for t, w in enumerate(ws)}
    typical = [round_half_up(b * TYPICAL_FACTOR) for b in WIN_BASE]
    s = []
    s.append("# The campaign's data tables\n")
    s.append("Generated by `tools/make_campaign_tables.py`: edit the design lists and formulas "
             "there, run it, and commit the script with its output (`--check` tells whether the "
             "files are current). Every table is read by the data catalogue (`game/data`); "
             "`tests/game/ContentTablesTest.cpp` checks their cross references.\n")

    s.append("## The campaign\n")
    s.append("Missions 0 to 40 in six regions; mission 0 is the SMG training that a fresh save "
             "starts in, 3 and 5 train the machine gun and the sniper rifle. After the last win the "
             "player replays mission 40; the three difficulties of every mission and their "
             "first-clear bonuses are the reason to come back.\n")
    rows = []
    for number, name, missions in REGIONS:
        kinds = [KIND_NAME[MISSION_KINDS[m]] for m in missions]
        rows.append((number, name, f"{missions[0]}-{missions[-1]}",
                     ", ".join(f"{k} {kinds.count(k)}" for k in dict.fromkeys(kinds))))
    s.append(md_table(["region", "map", "missions", "main weapons"], rows) + "\n")

    s.append("## Weapons and soldiers\n")
    s.append(f"Five weapons per kind; position t is tier t. Tier t does {TIER_DAMAGE}^t the kind's "
             f"damage at level 1, each upgrade adds {int(LEVEL_DAMAGE * 100)} % of the level-1 "
             "damage (level 20 = 2.14 times level 1). Weapons and soldiers start at level 1; "
             "entry 0 of an upgrade list holds the level-1 values and is never bought, entries 1 "
             "to 19 are the nineteen upgrades.\n")
    rows = []
    for kind, weapons in WEAPONS.items():
        for tier, w in enumerate(weapons):
            a, b = weapon_spec(kind, tier, 1), weapon_spec(kind, tier, 20)
            rows.append((w["ID"], KIND_NAME[kind], w["unlock"],
                         f"{a['damage']} / {a['magazine']} / {a['fireRate']}",
                         f"{b['damage']} / {b['magazine']} / {b['fireRate']}",
                         "Free" if w["price"] == 0 else fmt(w["price"]), w["how"]))
    s.append(md_table(["ID", "kind", "unlock level", "level 1: damage / magazine / rpm",
                       "level 20", "shop price", "how it is obtained"], rows) + "\n")
    s.append("Soldiers (cash only): " + ", ".join(
        f"`{x['ID']}` (unlock level {x['unlock']}, level 1 health "
        f"{soldier_stat(t, 1)['health']}, level 20 {soldier_stat(t, 20)['health']})"
        for t, x in enumerate(SOLDIERS)) + "; the first is owned and equipped.\n")

    s.append("## What a mission pays\n")
    s.append("A win pays base × (1 + head shots / enemies + health left %), each bonus truncated; "
             f"the tables below take a typical {int(TYPICAL_HEADSHOTS * 100)} % head shots and "
             f"{int(TYPICAL_HEALTH * 100)} % health (× {TYPICAL_FACTOR:.1f}). A rewarded advert "
             "adds 2 to 10 times that again. Mission pay does not grow with the level: what grows "
             "is the first-clear bonus and, above all, the choice of difficulty, so the cash of the "
             "late game comes from replaying missions on hard.\n")
    s.append(md_table(["difficulty", "base", "typical win", "best win", "typical with a ×3 advert"],
                      [(d, fmt(WIN_BASE[d]), fmt(typical[d]), fmt(3 * WIN_BASE[d]),
                        fmt(4 * typical[d])) for d in range(3)]) + "\n")
    s.append("Metal: 3,000 for the win at level 6, then 1,000 to 1,199 a win (replays too). "
             "Level crates: one SmallCrate per win (a MediumCrate more at the end of each region), "
             "a MediumCrate every tenth level, and the three difficulty bonuses once each:\n")
    rows = []
    for m in (1, 5, 10, 15, 20, 25, 30, 35, 40):
        rows.append((m, fmt(bonus_cash_0(m)),
                     f"{bonus_gold_1(m)} gold, {fmt(bonus_cash_1(m))} cash, {bonus_cards_1(m)} cards",
                     f"{bonus_gold_2(m)} gold, a crate"))
    s.append(md_table(["mission", "difficulty 0 bonus (cash)", "difficulty 1 bonus",
                       "difficulty 2 bonus"], rows) + "\n")

    s.append("## What upgrades cost\n")
    s.append(f"Cards: {weapon_cards(1)} for the first step, 15 % more each level (rounded to 5). "
             "Cash: 120 × 1.15^(level − 1) for a tier-0 weapon, rounded to 50; tier t pays "
             "(1 + t/2) times that. The last columns say how many typical wins pay for one "
             "step.\n")
    rows = []
    for level in (1, 2, 5, 10, 15, 19):
        c0, c4 = weapon_cash(level, 0), weapon_cash(level, 4)
        rows.append((f"{level} → {level + 1}", weapon_cards(level), fmt(c0), fmt(c4),
                     f"{c0 / typical[0]:.1f}", f"{c4 / typical[2]:.1f}"))
    s.append(md_table(["step", "cards", "cash, tier 0", "cash, tier 4",
                       "tier 0 in easy wins", "tier 4 in hard wins"], rows) + "\n")
    total0 = sum(weapon_cash(lv, 0) for lv in range(1, UPGRADE_LEVELS))
    total4 = sum(weapon_cash(lv, 4) for lv in range(1, UPGRADE_LEVELS))
    cards = sum(weapon_cards(lv) for lv in range(1, UPGRADE_LEVELS))
    soldier0 = sum(soldier_cash(lv, 0) for lv in range(1, UPGRADE_LEVELS))
    s.append(f"Level 1 to 20: {fmt(cards)} cards and {fmt(total0)} cash for a tier-0 weapon, "
             f"{fmt(total4)} for a tier-4 one; the first soldier {fmt(soldier0)} cash. "
             "Maxing every weapon is not meant to be possible in one run: a player who only "
             "moves forward on easy earns about "
             f"{fmt(forward_income())} cash over the campaign, "
             "enough for the unlocks and a favourite weapon or two per kind at mid levels; the "
             "hard replays pay for the rest.\n")

    s.append("## Damage the play button asks for\n")
    s.append("The reference is the best weapon of the mission's kind that every player has by "
             "then (start, bonuses, unlock track; no shop, offer or premium weapon), at the "
             "level of someone who upgrades now and then: one level per two missions played with "
             "it, from its third. Per kind the requirement never falls; the last mission of "
             "each region asks 10 % more. So a fresh weapon passes for a few missions, an "
             "untouched one gets the warning, and every region ends with a check.\n")
    rows = []
    for m, kind in enumerate(MISSION_KINDS):
        if m in TRAINING:
            rows.append((m, KIND_NAME[kind], 0, TRAINING[m]))
            continue
        tier, level, _ = reference_weapon(kind, m)
        rows.append((m, KIND_NAME[kind], req[m],
                     f"{weapon_by_ref[(kind, tier)]} level {level}" +
                     (" (region finale)" if is_finale(m) else "")))
    s.append(md_table(["mission", "kind", "damageRequire", "reference"], rows) + "\n")

    s.append("## Base building\n")
    metal_forward = 3000 + 1100 * (MAX_LEVEL - 6)
    rows = []
    for b, name in enumerate(BUILDINGS):
        steps = building_steps(b)
        rows.append((b, name, len(steps), " / ".join(fmt(c) for c, _ in steps),
                     fmt(sum(c for c, _ in steps)), ", ".join(r for _, r in steps)))
    s.append(md_table(["#", "id", "steps", "metal per step", "total", "crates"], rows) + "\n")
    total_metal = sum(c for b in range(len(BUILDINGS)) for c, _ in building_steps(b))
    s.append(f"All five: {fmt(total_metal)} metal. One win on each mission from 6 to 40 pays "
             f"about {fmt(metal_forward)}: two buildings and a half. The rest comes from replays, "
             "the battle pass's premium metal and the 3,000-metal advert when the purse is "
             "empty.\n")

    s.append("## Airdrop\n")
    s.append("Each pick costs a key; the multiplier of pick 1 to 9 is "
             + ", ".join(str(m) for m in AIRDROP_MULTI)
             + ". Cash pays 200 to 375 times the multiplier, gold 1 to 5 times it. Chances "
             "(percent, each pick sums to 100):\n")
    s.append(md_table(["pick", "Cash", "Gold", "Grenade", "Weapon"],
                      [(i + 1, r.get("Cash", 0), r.get("Gold", 0), r.get("Grenade", 0),
                        r.get("Weapon", 0)) for i, r in enumerate(AIRDROP_RATES)]) + "\n")
    s.append("Airdrop weapons: " + ", ".join(weapon_by_ref[w] for w in AIRDROP_WEAPONS) +
             ". One won before its unlock level waits, locked, in the armory until then.\n")

    s.append("## Battle pass\n")
    day = sum(x for _, _, x in BP_MISSIONS) + BP_ALL_MISSIONS_BONUS
    total_xp = sum(bp_xp_required(i) for i in range(BP_LEVELS))
    s.append(f"{BP_LEVELS} levels needing {bp_xp_required(0)} to {bp_xp_required(BP_LEVELS - 1)} "
             f"XP ({fmt(total_xp)} in all). The same ten daily missions pay {day} XP a day with "
             f"the bonus (twice that with adverts), so a player who finishes them every day "
             f"completes the pass in about {math.ceil(total_xp / day)} of the season's 28 days; "
             "one who does two thirds of them ends it around level 30. Free track: cash, gold, "
             "crates, grenades and med kits; premium: more gold, cash, metal and crates, "
             "`SMG_Kestrel` at level 10.\n")

    s.append("## Offers\n")
    s.append(f"`Offer_Settings`: an item offer can be claimed by advert every "
             f"{OFFER_SETTINGS['itemOfferCooldown'] // 3600} hours, a crate offer every "
             f"{OFFER_SETTINGS['crateOfferCooldown'] // 3600}.\n")

    s.append("## Crate kinds\n")
    s.append("The tables name SmallCrate, MediumCrate and LargeCrate (building steps open the "
             "same kind followed by \"_Build\"). Their contents are set on the crate templates; "
             "the upgrade prices above assume about 30 cards in a SmallCrate, 80 in a "
             "MediumCrate and 200 in a LargeCrate, spread over four upgradable weapons.\n")
    return "\n".join(s)


def forward_income():
    """Cash of one typical easy win per mission 1..40 plus the difficulty-0
    bonuses: the floor of what a player who never replays earns."""
    wins = MAX_LEVEL * round_half_up(WIN_BASE[0] * TYPICAL_FACTOR)
    bonuses = sum(bonus_cash_0(m) for m in range(MAX_LEVEL + 1))
    return wins + bonuses


def render():
    files = {}
    for name, table in tables().items():
        files[DATA / f"{name}.json"] = json.dumps(table, indent=2, ensure_ascii=False) + "\n"
    files[DATA / "README.md"] = readme()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files on disk instead of writing them")
    args = parser.parse_args()
    files = render()
    if args.check:
        stale = [p for p, text in files.items()
                 if not p.exists() or p.read_text(encoding="utf-8") != text]
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)}", file=sys.stderr)
        return 1 if stale else 0
    DATA.mkdir(parents=True, exist_ok=True)
    for p, text in files.items():
        p.write_text(text, encoding="utf-8")
    print(f"wrote {len(files)} files to {DATA.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
