#!/usr/bin/env bash
# Long seeded headless runs of idle hunting with every system on: every
# difficulty, dream options, save-all / load-all in the middle, panels left
# open, a won run followed by the next one on the same data folder. Each run's
# dumps are checked by scripts/soak_check.py (NaN, negative stats, no progress,
# panels open for ever, growing lists and scene counters); every save left
# behind must load again.
#
#   scripts/soak.sh [--short] [--exe PATH] [--jobs N] [--out DIR] [--seed N]
#
# --short plays 15 game minutes a run instead of three hours. --exe takes the
# ASan build too (build-asan/slime-dungeon); its reports fail the run.
# Data folders live on /dev/shm: every idle fight saves first.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
exe=$here/build/slime-dungeon
jobs=4
out=/tmp/slime-soak
seconds=10800
every=600
seed=1
while [ $# -gt 0 ]; do
    case $1 in
        --short) seconds=900; every=60 ;;
        --exe) exe=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        --out) out=$2; shift ;;
        --seed) seed=$2; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[ -x "$exe" ] || { echo "no game at $exe (build it first)" >&2; exit 2; }
shm=/dev/shm/slime-soak-$$
rm -rf "$out"; mkdir -p "$out" "$shm"
trap 'rm -rf "$shm"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# head DIFFICULTY DREAMS STRONG SPEED: a new run with its dreams and idle hunting with extras on.
head_of() {
    local diff=$1 dreams=$2 strong=$3 speed=$4
    echo "new-game"
    echo "step 0.1"
    echo "press 选择难度_$diff"
    for d in ${dreams//,/ }; do echo "press 梦境选项_$d"; done
    echo "press 选择完毕"
    echo "press 关闭新手指引界面"
    echo "press 关闭地城石柱界面"
    if [ "$strong" = 1 ]; then
        # Level 100 first: each level-up sets the stats from the table again.
        echo "set PlayerUnit.Exp 1e30"
        echo "step 6"
        for f in "MaxHp 1e8" "Hp 1e8" "PhysicalAtk 1e6" "MagicAtk 1e6" "PhysicalDef 1e5" "MagicDef 1e5"; do
            echo "set PlayerUnit.$f"
        done
    fi
    case $speed in 2) echo "press 设置二倍速" ;; 4) echo "press 设置四倍速" ;; esac
    echo "press 切换挂机设置"
    echo "press 开始挂机"
}

# body SECONDS STRONG MIDDLE: steps of a minute, a dump every $every seconds; MIDDLE is
# "N=cmd;cmd ..." pairs run before the N-th dump ("~" for a space inside a command).
body_of() {
    local secs=$1 strong=$2 middle=$3 t=0 n=0
    while [ $t -lt "$secs" ]; do
        # Dreams burn and poison: a strong slime is healed each minute, as a player would.
        [ "$strong" = 1 ] && echo "set PlayerUnit.Hp 1e8"
        echo "step 60"
        t=$((t + 60))
        if [ $((t % every)) -eq 0 ]; then
            n=$((n + 1))
            for pair in $middle; do
                [ "${pair%%=*}" = "$n" ] && echo "${pair#*=}" | tr ';~' '\n '
            done
            echo "dump"
        fi
    done
}

# add NAME DIFFICULTY DREAMS STRONG SPEED DT [MIDDLE]: writes the script of one run.
cases=()
add() {
    local name=$1 diff=$2 dreams=$3 strong=$4 speed=$5 dt=$6 middle=${7:-}
    local dir=$out/$name
    mkdir -p "$dir"
    { head_of "$diff" "$dreams" "$strong" "$speed"; body_of "$seconds" "$strong" "$middle"; } >"$dir/script.txt"
    echo "$dt" > "$dir/dt"
    cases+=("$name")
}

# The cases: every difficulty with dreams, weak runs that end, saves in the middle,
# panels left open, a fast clock, the endless mode for long.
add d0-strong        0 ""        1 1 0.016666667
add d1-strong-dream  1 "0"       1 1 0.016666667
add d2-strong-dream  2 "1,5"     1 1 0.016666667
add d3-strong-dream  3 "2,3"     1 2 0.016666667
add d4-strong-dream  4 "4,6,7"   1 1 0.016666667
add d5-strong-dream  5 "8,11,12" 1 4 0.016666667
add d6-endless-dream 6 "0,2,4,9,13" 1 1 0.016666667
add d6-endless-fast  6 "3,10,14" 1 4 0.05
add d0-weak          0 ""        0 1 0.016666667
add d3-weak-dream    3 "0,1"     0 2 0.016666667
add d2-saveload      2 "5"       1 1 0.016666667 "1=save-all;load-all 2=load-all 3=save-all;step~0.5;load-all 5=save-all"
add d6-saveload      6 "2,4"     1 2 0.016666667 "1=save-all;load-all 3=load-all 5=save-all;load-all"
add d1-panels        1 "7"       1 1 0.016666667 "2=press~打开设置页面 3=press~观看视频获得宝石 4=press~打开遗物商店;press~购买遗物_7 5=press~关闭视频 6=press~打开轮回空间 8=press~打开技能空间"
echo "设置页面,遗物商店界面,轮回空间界面,技能空间界面" >"$out/d1-panels/allow"
# Back to the title in the middle of a run and a new one on the same folder.
add d0-title-again   0 "3"       1 1 0.016666667 "2=press~返回主界面;new-game;step~0.1;press~选择难度_1;press~选择完毕;press~关闭新手指引界面;press~关闭地城石柱界面;press~切换挂机设置;press~开始挂机"

for name in "${cases[@]}"; do echo "$name"; done |
    SOAK_EXE=$exe xargs -P "$jobs" -I{} bash -c '
        dir='"$out"'/{}; data='"$shm"'/{}
        dt=$(cat "$dir/dt")
        "$SOAK_EXE" --plain --seed '"$seed"' --dt "$dt" --data-dir "$data" --script "$dir/script.txt" >"$dir/out" 2>"$dir/err"
        echo "rc=$?" >>"$dir/err"
        if [ -f "$data/playerDate.dat" ]; then
            printf "load-game\nstep 0.5\ndump\n" >"$dir/load.txt"
            "$SOAK_EXE" --plain --seed '"$seed"' --data-dir "$data" --script "$dir/load.txt" >"$dir/load.out" 2>"$dir/load.err"
            echo "rc=$?" >>"$dir/load.err"
        fi'

# A won run, then the next run and a loaded one on the same folder.
chain=$out/victory-chain; data=$shm/victory-chain
mkdir -p "$chain"
{ head_of 0 "0" 1 4; body_of $((seconds * 2)) 1 ""; } >"$chain/1.txt"
{ head_of 1 "1" 1 4; body_of $((seconds / 3)) 1 "1=save-all"; } >"$chain/2.txt"
{ echo "load-game"; echo "step 0.5"; echo "press 切换挂机设置"; echo "press 开始挂机"; body_of $((seconds / 3)) 0 ""; } >"$chain/3.txt"
for i in 1 2 3; do
    "$exe" --plain --seed "$((seed + i))" --data-dir "$data" --script "$chain/$i.txt" >"$chain/$i.out" 2>"$chain/$i.err"
    echo "rc=$?" >>"$chain/$i.err"
    # The first run must be won, and a won run leaves no run to load.
    if [ $i = 1 ]; then
        grep -q '"fightTypeName": "gameVictory"' "$chain/1.out" || echo "FAULT the first run was not won" >>"$chain/1.err"
        [ -f "$data/playerDate.dat" ] && echo "FAULT the won run left playerDate.dat" >>"$chain/1.err"
    fi
done

faults=0
for name in "${cases[@]}"; do
    dir=$out/$name
    allow=$(cat "$dir/allow" 2>/dev/null)
    python3 "$here/scripts/soak_check.py" "$dir/out" --stderr "$dir/err" --name "$name" ${allow:+--allow-panels "$allow"} ||
        faults=$((faults + 1))
    if [ -f "$dir/load.out" ]; then
        python3 "$here/scripts/soak_check.py" "$dir/load.out" --stderr "$dir/load.err" --name "$name (loaded)" \
            --like "$dir/out" || faults=$((faults + 1))
    fi
done
for i in 1 2 3; do
    python3 "$here/scripts/soak_check.py" "$chain/$i.out" --stderr "$chain/$i.err" --name "victory-chain $i" ||
        faults=$((faults + 1))
done
echo "soak: ${#cases[@]} runs and a chain of 3, $faults with faults; output in $out"
[ $faults -eq 0 ]
