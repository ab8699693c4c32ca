#!/usr/bin/env bash
# Times the whole zyl convert command against the iconv command on large
# files (200 MB by default), both pinned to one core, over interleaved runs,
# and prints per case the median seconds of each, their ratio (> 1: zyl is
# faster) and the peak RSS of each.
#   scripts/bench-cli.sh [RUNS]      RUNS interleaved runs per case (default 5)
#   ZYL_BENCH_CPU=N                  the core (default 2)
#   ZYL_BENCH_MB=N                   the size of the input files in MB
#   ZYL_BENCH_ZYL=PATH               a zyl to time instead of building build-bench/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
zyl_need_packages "${ZYL_BUILD_PACKAGES[@]}" time libc-bin
runs=${1:-5}
cpu=${ZYL_BENCH_CPU:-2}
mb=${ZYL_BENCH_MB:-200}

zyl=${ZYL_BENCH_ZYL:-}
if [ -z "$zyl" ]; then
    build=${ZYL_BUILD_DIR:-$root/build-bench}
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target zyl >/dev/null
    zyl="$build/tools/zyl/zyl"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Real text, written for this benchmark: a Japanese passage, and passages in
# several languages and scripts.
japanese='今日は朝から雨が降っていたので、駅まで歩くのをやめてバスに乗りました。車内はとても混んでいて、窓の外には色とりどりの傘が並んでいました。会社に着くと、同僚が温かいお茶を入れてくれました。午後の会議では新しい計画について話し合い、来月から東京と大阪で試験運用を始めることになりました。帰り道、本屋に寄って小説を一冊買いました。カタカナのテスト：コンピュータ、ネットワーク、データベース。
'
mixed="Le marché du samedi s'installe à l'aube : les maraîchers déchargent leurs cagettes de pêches. Über den Dächern der Altstadt läuten die Glocken; Frau Müller grüßt die Bäckerin.
Утро в маленьком городе начинается с запаха свежего хлеба. Пекарь открывает двери.
清晨，公园里已经有很多人在锻炼身体。老人们打太极拳，年轻人沿着湖边跑步。
아침 일찍 시장에 가면 상인들이 물건을 정리하느라 바쁩니다. 과일 가게에는 사과와 배가 가득합니다.
$japanese"
# A file of about $mb MB: the text doubled until it is long enough, cut
# after its last whole line within $mb MB.
fill() {
    printf '%s' "$1" >"$2"
    while [ "$(stat -c %s "$2")" -lt $((mb * 1000000)) ]; do
        cat "$2" "$2" >"$2.tmp"
        mv "$2.tmp" "$2"
    done
    head -c $((mb * 1000000)) "$2" | sed '$d' >"$2.tmp"
    mv "$2.tmp" "$2"
}
fill "$mixed" "$work/mixed.utf8"
fill "$japanese" "$work/ja.utf8"
iconv -f UTF-8 -t SHIFT_JIS "$work/ja.utf8" >"$work/ja.sjis"

# seconds and peak RSS (KiB) of one pinned run, output to /dev/null
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" taskset -c "$cpu" "$@" >/dev/null
    cat "$work/time"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf '%-24s %8s %8s %7s %12s %12s\n' "case ($(stat -c %s "$work/ja.utf8" | awk '{printf "%d", $1/1e6}') MB)" \
    "zyl s" "iconv s" "ratio" "zyl RSS KiB" "iconv RSS"
while read -r name file zylFrom zylTo iconvFrom iconvTo; do
    : >"$work/zyl"
    : >"$work/iconv"
    for _ in $(seq "$runs"); do
        measure "$zyl" convert -f "$zylFrom" -t "$zylTo" "$work/$file" >>"$work/zyl"
        measure iconv -f "$iconvFrom" -t "$iconvTo" "$work/$file" >>"$work/iconv"
    done
    zs=$(cut -d' ' -f1 "$work/zyl" | median)
    is=$(cut -d' ' -f1 "$work/iconv" | median)
    zm=$(cut -d' ' -f2 "$work/zyl" | median)
    im=$(cut -d' ' -f2 "$work/iconv" | median)
    same=""
    cmp -s <("$zyl" convert -f "$zylFrom" -t "$zylTo" "$work/$file") \
        <(iconv -f "$iconvFrom" -t "$iconvTo" "$work/$file") || same="  (outputs differ)"
    printf '%-24s %8s %8s %6.2fx %12s %12s%s\n' "$name" "$zs" "$is" \
        "$(echo "$is $zs" | awk '{print ($2 > 0) ? $1 / $2 : 0}')" "$zm" "$im" "$same"
done <<CASES
UTF-8->UTF-16LE mixed.utf8 UTF-8 UTF-16LE UTF-8 UTF-16LE
UTF-8->Shift_JIS ja.utf8 UTF-8 Shift_JIS UTF-8 SHIFT_JIS
Shift_JIS->UTF-8 ja.sjis Shift_JIS UTF-8 SHIFT_JIS UTF-8
CASES
