#!/usr/bin/env python3
"""Reads the output of one soak run (the dumps a script printed) and reports
what a long run must never show: NaN or negative stats, a run that stops
moving, a panel that stays open while idle hunting goes on, lists and scene
counters that keep growing. Exit code 1 when anything is found.

usage: soak_check.py RUN.out [--stderr RUN.err] [--name NAME] [--like RUN_BEFORE.out] [--allow-panels A,B]

--allow-panels: panels the script opened on purpose and leaves open.

--like: RUN.out loaded the save RUN_BEFORE.out left; it must come back on the
same difficulty and about the same floor, with its run still going.
"""
import json
import re
import sys

# Fields that must never be below zero (Hp may be at game over).
NON_NEGATIVE = ("LV", "MaxHp", "MaxMp", "PhysicalAtk", "PhysicalDef", "MagicAtk", "MagicDef", "Exp", "needExp",
                "gemstone", "skillPonit", "studyTalentTimes", "studySkillTimes", "refreshChooseTimes",
                "reincarnationPiece", "levelCap", "梦境等级", "dreamLv")
# Panels that may stay on screen for ever.
ALWAYS_ON = {"摇杆操作面板", "上下操作面板", "玩家详情面板", "战斗面板", "怪物信息面板层", "战斗面板层", "面板层"}
# Things that grow with play by design, each with its own bound checked in the game.
GROWS_BY_DESIGN = (".MesManager.messages",)  # the runner keeps the last 1000
TERMINAL = {"gameOver", "gameVictory"}


def dumps(text):
    """Every dump the script printed: a "{" at the start of a line opens one."""
    dec = json.JSONDecoder()
    starts = [m.start() + 1 for m in re.finditer(r"\n\{\n", text)]
    if text.startswith("{\n"):
        starts.insert(0, 0)
    for i in starts:
        try:
            d, end = dec.raw_decode(text, i)
        except ValueError as e:
            yield None, f"dump not JSON at byte {i}: {e}"
            return
        yield d, end - i


def norm(path):
    return re.sub(r"\.\d+(?=\.|$)", ".*", path)


def walk(o, path, types, lists, negatives):
    if isinstance(o, dict):
        for k, v in o.items():
            p = path + "." + k
            if k in NON_NEGATIVE and isinstance(v, (int, float)) and not isinstance(v, bool) and v < 0:
                negatives.append((p, v))
            walk(v, p, types, lists, negatives)
    elif isinstance(o, list):
        n = norm(path)
        lists[n] = max(lists.get(n, 0), len(o))
        for i, v in enumerate(o):
            walk(v, f"{path}.{i}", types, lists, negatives)
    else:
        n = norm(path)
        kind = "null" if o is None else ("num" if isinstance(o, (int, float)) and not isinstance(o, bool) else "other")
        types.setdefault(n, set()).add(kind)


def signature(d):
    """What changes while a run makes progress."""
    pu, mm, mp, gm = d["PlayerUnit"], d["MonsterManager"], d["MapManager"], d["GameManager"]
    return (mp.get("map_layers"), len(mm.get("live_mon_List", [])), pu.get("Exp"), pu.get("LV"), gm.get("gemstone"))


def check(path, err_path=None, name=None, stall_dumps=3, panel_dumps=3, allowed=frozenset()):
    name = name or path
    text = open(path, encoding="utf-8", errors="replace").read()
    problems = []
    if err_path:
        err = open(err_path, encoding="utf-8", errors="replace").read()
        for pat in ("AddressSanitizer", "runtime error:", "LeakSanitizer", "[错误]", "Segmentation", "Aborted",
                    "terminate called", "FAULT "):
            if pat in err:
                line = next(l for l in err.splitlines() if pat in l)
                problems.append(f"stderr: {line[:300]}")
        m = re.search(r"^rc=(\d+)", err, re.M)
        if m and m.group(1) != "0":
            problems.append(f"exit code {m.group(1)}")
    types, history = {}, []
    for d, size in dumps(text):
        if d is None:
            problems.append(size)
            break
        lists, negatives = {}, []
        walk(d, "", types, lists, negatives)
        fm = d.get("FightManager", {}).get("fightTypeName")
        pu = d["PlayerUnit"]
        for p, v in negatives:
            problems.append(f"t={d['time']['gameSeconds']:.0f}: negative {p} = {v}")
        if fm not in TERMINAL and isinstance(pu.get("Hp"), (int, float)) and pu["Hp"] < 0 and fm != "fighting":
            problems.append(f"t={d['time']['gameSeconds']:.0f}: Hp {pu['Hp']} below zero outside a battle ({fm})")
        scene = d.get("scene", {})
        history.append({"t": d["time"]["gameSeconds"], "size": size, "fight": fm, "sig": signature(d),
                        "idle": d["MonsterManager"].get("is_begin"), "panels": scene.get("openPanels", []),
                        "lists": lists, "counters": {k: v for k, v in scene.items() if isinstance(v, int)},
                        "layer": d["MapManager"].get("map_layers"),
                        "monster": json.dumps(d["FightManager"].get("Monster"), sort_keys=True)[:200]})
    # A number field that is null somewhere else printed a NaN or an infinity.
    for p, kinds in sorted(types.items()):
        if {"num", "null"} <= kinds:
            problems.append(f"NaN or infinity at {p}")
    # A paused clock (the rewarded video's stand-in holds the game) is no stall: one dump a moment.
    live = []
    for h in history:
        if h["fight"] not in TERMINAL and (not live or h["t"] - live[-1]["t"] >= 1):
            live.append(h)
    # Stalls: the same signature for several dumps in a row while the run is on.
    for i in range(len(live) - stall_dumps + 1):
        window = live[i:i + stall_dumps]
        if len({h["sig"] for h in window}) == 1:
            problems.append(f"t={window[0]['t']:.0f}..{window[-1]['t']:.0f}: no progress {window[0]['sig']} "
                            f"(fight {window[0]['fight']}, idle {window[0]['idle']}, panels {window[0]['panels']})")
            break
    # One battle against the same monster for several dumps.
    for i in range(len(live) - stall_dumps + 1):
        window = live[i:i + stall_dumps]
        if all(h["fight"] == "fighting" for h in window) and len({h["monster"] for h in window}) == 1 \
                and window[0]["monster"] != "null":
            problems.append(f"t={window[0]['t']:.0f}..{window[-1]['t']:.0f}: one battle never ends")
            break
    # One opening of a panel still on screen several dumps later while idle hunting runs
    # and the run moves on (a descent, kills): nobody closes it.
    for i in range(len(live) - panel_dumps + 1):
        window = live[i:i + panel_dumps]
        if not all(h["idle"] for h in window):
            continue
        stuck = {p for p in window[0]["panels"] if p.split("#")[0] not in ALWAYS_ON | allowed}
        for h in window[1:]:
            stuck &= set(h["panels"])
        if stuck:
            problems.append(f"t={window[0]['t']:.0f}..{window[-1]['t']:.0f}: panels stay open {sorted(stuck)} "
                            f"(floor {window[0]['layer']}..{window[-1]['layer']})")
            break
    # Growth: the last third's smallest value well above the first third's largest.
    if len(history) >= 6:
        third = len(history) // 3
        keys = set()
        for h in history:
            keys |= {("list", k) for k in h["lists"]} | {("scene", k) for k in h["counters"]}
        for kind, k in sorted(keys):
            if k.startswith(GROWS_BY_DESIGN):
                continue
            series = [(h["lists"] if kind == "list" else h["counters"]).get(k, 0) for h in history]
            first, last = max(series[:third]), min(series[-third:])
            if last > 2 * first + 20:
                problems.append(f"grows: {k} {series[0]} -> {series[-1]} ({' '.join(map(str, series))})")
    summary = (f"{name}: {len(history)} dumps, t {history[0]['t']:.0f}..{history[-1]['t']:.0f}, "
               f"floor {history[0]['layer']}..{history[-1]['layer']}, end {history[-1]['fight']}, "
               f"entities {history[0]['counters'].get('entities')}..{history[-1]['counters'].get('entities')}"
               if history else f"{name}: no dumps")
    return summary, problems


def loaded_like(path, before):
    """The save a run left loads: same difficulty, the floor of its last save."""
    last = [d for d, _ in dumps(open(before, encoding="utf-8", errors="replace").read()) if d]
    now = [d for d, _ in dumps(open(path, encoding="utf-8", errors="replace").read()) if d]
    if not now:
        return ["the loaded game printed no dump"]
    if not last:
        return []
    a, b = last[-1], now[-1]
    problems = []
    if a["FightManager"]["fightTypeName"] == "gameVictory":
        return ["a won run left a save that loads again"]
    if a["MapManager"]["当前难度"] != b["MapManager"]["当前难度"]:
        problems.append(f"loaded difficulty {b['MapManager']['当前难度']}, saved {a['MapManager']['当前难度']}")
    la, lb = a["MapManager"]["map_layers"], b["MapManager"]["map_layers"]
    # A won run leaves no run to load; a lost one may be a floor or so behind its last save.
    if a["FightManager"]["fightTypeName"] != "gameVictory" and not (la - 2 <= lb <= la):
        problems.append(f"loaded floor {lb}, the run ended on {la}")
    if b["FightManager"]["fightTypeName"] in TERMINAL:
        problems.append(f"the loaded game is over at once ({b['FightManager']['fightTypeName']})")
    return problems


def main():
    args = sys.argv[1:]
    err = name = like = None
    allowed = set()
    if "--allow-panels" in args:
        i = args.index("--allow-panels")
        allowed = set(args[i + 1].split(","))
        del args[i:i + 2]
    if "--like" in args:
        i = args.index("--like")
        like = args[i + 1]
        del args[i:i + 2]
    if "--stderr" in args:
        i = args.index("--stderr")
        err = args[i + 1]
        del args[i:i + 2]
    if "--name" in args:
        i = args.index("--name")
        name = args[i + 1]
        del args[i:i + 2]
    summary, problems = check(args[0], err, name, allowed=allowed)
    if like:
        problems += loaded_like(args[0], like)
    print(summary)
    for p in problems:
        print("  FAULT " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
