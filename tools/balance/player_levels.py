#!/usr/bin/env python3
"""Writes data/Json/PlayerLvJson from the player's row (id 0) of MonsterJson.

The game computes the slime's stats from that row; PlayerLvJson is the same
curve written out level by level for people reading the tables, so it is
regenerated here whenever the row changes:  tools/balance/player_levels.py
"""
import json
import os
import struct

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Json")
LEVELS = 200


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def grow(b, g, level):
    # value = base + grow·LV + round-half-even(grow·LV·LV·0.003), in single precision
    fl = f32(level)
    linear = f32(f32(b) + f32(f32(g) * fl))
    term = f32(f32(f32(f32(g) * fl) * fl) * f32(0.003))
    # The float the game holds, written the short way it prints (14.6, not 14.600000381).
    return float(f"{f32(linear + round(term)):.7g}")


def need_exp(level):
    e = 11 * level
    if level >= 20:
        e += 2 * level
    e += sum(3 * level for t in (30, 40, 50, 60, 70, 80, 90) if level >= t)
    if level >= 100:
        e += 4 * level
    if level >= 110:
        e += 6 * level
    if level >= 120:
        e += round(level / 10)
    e += sum(10 * level for t in (150, 300, 500, 800) if level >= t)
    return float(e)


def main():
    rows = json.load(open(os.path.join(ROOT, "MonsterJson"), encoding="utf-8"))["data_list"]
    p = next(r for r in rows if r["monID"] == 0)
    out, total = [], 0.0
    for lv in range(1, LEVELS + 1):
        out.append({
            "monLV": lv,
            "monHp": grow(p["monHp"], p["growHp"], lv),
            "MaxHp": grow(p["MaxHp"], p["growHp"], lv),
            "monMp": grow(p["monMp"], p["growMp"], lv),
            "MaxMp": grow(p["MaxMp"], p["growMp"], lv),
            "monPhysicalAtk": grow(p["monPhysicalAtk"], p["growPhysicalAtk"], lv),
            "monPhysicalDef": grow(p["monPhysicalDef"], p["growPhysicalDef"], lv),
            "monMagicAtk": grow(p["monMagicAtk"], p["growMagicAtk"], lv),
            "monMagicDef": grow(p["monMagicDef"], p["growMagicDef"], lv),
            "Exp": total,
            "needExp": need_exp(lv),
        })
        total += need_exp(lv)
    with open(os.path.join(ROOT, "PlayerLvJson"), "w", encoding="utf-8") as f:
        f.write(json.dumps({"lv_list": out}, ensure_ascii=False, indent=2) + "\n")


if __name__ == "__main__":
    main()
