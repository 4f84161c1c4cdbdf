#!/bin/sh
# Instructions per headless campaign battle, counted by callgrind, so that a busy machine cannot
# move the figure. Runs `clawbrook-dev simulate --seed S` with one and with two battles against
# each of the six opponents and prints
#   total    instructions of the one-battle run (start-up and six battles) divided by six
#   marginal the difference of the two runs divided by six: what one more battle costs
# then the profile's top entries of the one-battle run (inclusive, our own code).
#
# usage: bench/simulate-instructions.sh [BUILD_DIR] [SEED] [TOP]
#        (defaults: build, 1, 25; TOP 0 skips the profile)
set -eu

build=${1:-build}
seed=${2:-1}
top=${3:-25}
tool="$build/app/clawbrook-dev"
[ -x "$tool" ] || { echo "no $tool: build first (make build)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() { # matches outfile -> prints the instruction count
    valgrind --tool=callgrind --callgrind-out-file="$2" "$tool" simulate --matches "$1" --seed "$seed" \
        >"$work/out-$1.txt" 2>"$work/valgrind-$1.txt"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind-$1.txt"
}

one=$(count 1 "$work/one.out")
two=$(count 2 "$work/two.out")
battles=$(grep -c '^opponent=' "$work/out-1.txt")
echo "seed=$seed battles=$battles instructions=$one"
echo "instructions_per_battle total=$((one / battles)) marginal=$(((two - one) / battles))"

if [ "$top" -gt 0 ] && command -v callgrind_annotate >/dev/null; then
    echo "top entries (inclusive, of the one-battle run):"
    callgrind_annotate --inclusive=yes --auto=no "$work/one.out" 2>/dev/null |
        grep -E '^ *[0-9,]+ \(' | grep -v 'PROGRAM TOTALS' |
        grep -E '/(engine|board|flow|rules|scene|drivers|story|shell|online|figures|menus)/' |
        grep -v -E 'SimulateCommand|HeadlessCampaignBattle::Play|HeadlessRunner|main\.cpp' |
        sed -E 's/ \[[^]]*\]$//; s#[^ ]*/(engine|board|flow|rules|scene|drivers|story|shell|online|figures|menus)/#\1/#' |
        awk '{ f = $0; sub(/^[^:]*:/, "", f); if (!(f in seen)) { seen[f] = 1; print } }' | # a function once, at its largest
        cut -c1-150 | head -n "$top"
fi
