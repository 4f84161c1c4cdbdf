#!/bin/sh
# Instructions per rules-only campaign battle (the battle core alone: no scene, no queue, no
# clock), counted by callgrind so that a busy machine cannot move the figure. Runs
# `clawbrook-dev simulate --rules-only --seed S` with M and with 2M battles against each of the six
# opponents and prints
#   total    instructions of the M-battle run (start-up included) divided by its battles
#   marginal the difference of the two runs divided by the added battles: what one battle costs
# then the profile's top entries of the longer run (inclusive, our own code).
#
# usage: bench/rules-only-instructions.sh [BUILD_DIR] [SEED] [M] [TOP]
#        (defaults: build, 1, 20, 15; TOP 0 skips the profile)
set -eu

build=${1:-build}
seed=${2:-1}
matches=${3:-20}
top=${4:-15}
tool="$build/app/clawbrook-dev"
[ -x "$tool" ] || { echo "no $tool: build first (make build)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() { # matches outfile -> prints the instruction count
    valgrind --tool=callgrind --callgrind-out-file="$2" "$tool" simulate --rules-only --matches "$1" --seed "$seed" \
        >"$work/out-$1.txt" 2>"$work/valgrind-$1.txt"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind-$1.txt"
}

one=$(count "$matches" "$work/one.out")
two=$(count "$((matches * 2))" "$work/two.out")
battles=$(grep -c '^opponent=' "$work/out-$matches.txt")
echo "seed=$seed battles=$battles instructions=$one"
echo "instructions_per_battle total=$((one / battles)) marginal=$(((two - one) / battles))"

if [ "$top" -gt 0 ] && command -v callgrind_annotate >/dev/null; then
    echo "top entries (inclusive, of the longer run):"
    callgrind_annotate --inclusive=yes "$work/two.out" 2>/dev/null |
        grep -E '^ *[0-9,]+ \(' | grep -v 'PROGRAM TOTALS' | grep -E '/rules/' |
        grep -v -E 'SimulateCommand|main\.cpp' |
        sed -E 's/ \[[^]]*\]$//; s#[^ ]*/rules/#rules/#' | cut -c1-150 | head -n "$top"
fi
