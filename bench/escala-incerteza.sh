#!/usr/bin/env bash
# Whole-process scaling of vastrel-sim's uncertainty ensembles: each case runs with --nucleos
# 1, 2, 4, 8 and k (the machine's physical cores, at most 15) in interleaved rounds (every core
# count once per round, the order reversed every other round, so a drift of the machine's
# speed falls on all of them alike), and prints per core count the median wall time, the
# speedup over --nucleos 1 and the speedup per core. The load average is printed before and
# after each case: on a shared machine, quote it beside the figures.
#   bench/escala-incerteza.sh [VASTREL_SIM] [ROUNDS]     (default build/cli/vastrel-sim, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
sim=$(realpath "${1:-build/cli/vastrel-sim}")
rodadas=${2:-7}
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

fisicos=$(lscpu -p=CORE,SOCKET 2>/dev/null | grep -v '^#' | sort -u | wc -l)
[ "$fisicos" -gt 0 ] || fisicos=$(nproc)
k=$((fisicos < 15 ? fisicos : 15))
nucleos=()
for n in 1 2 4 8; do
    [ "$n" -lt "$k" ] && nucleos+=("$n")
done
nucleos+=("$k")

casos=(
    "--incerteza r0=2:3 --amostras 200 --dias 9999"
    "--incerteza r0=2:3 --amostras 1000 --dias 80"
)

# Wall seconds of one run, which writes its bands to a file as a user would.
medir() { # núcleos argumentos
    local inicio fim
    inicio=$EPOCHREALTIME
    # shellcheck disable=SC2086 # the case's arguments are split on purpose
    "$sim" $2 --nucleos "$1" --csv "$temp/faixas.csv" >/dev/null
    fim=$EPOCHREALTIME
    awk -v a="$inicio" -v b="$fim" 'BEGIN { printf "%.4f\n", b - a }'
}

mediana() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "vastrel-sim: $sim"
echo "cores: $(nproc) logical, $fisicos physical; k = $k; $rodadas interleaved rounds, one warm-up"
for caso in "${casos[@]}"; do
    echo
    echo "case: $caso --csv FILE"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    rm -f "$temp"/t-*
    medir 1 "$caso" >/dev/null # warm-up: files in the page cache, the output file in place
    for ((r = 0; r < rodadas; r++)); do
        ordem=("${nucleos[@]}")
        if ((r % 2 == 1)); then
            ordem=()
            for ((i = ${#nucleos[@]} - 1; i >= 0; i--)); do
                ordem+=("${nucleos[i]}")
            done
        fi
        for n in "${ordem[@]}"; do
            medir "$n" "$caso" >>"$temp/t-$n"
        done
    done
    echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
    base=$(mediana <"$temp/t-1")
    printf '%8s %12s %10s %10s %10s\n' cores "median s" "min s" speedup "per core"
    for n in "${nucleos[@]}"; do
        m=$(mediana <"$temp/t-$n")
        minimo=$(sort -g "$temp/t-$n" | head -n 1)
        awk -v n="$n" -v m="$m" -v b="$base" -v mn="$minimo" \
            'BEGIN { printf "%8d %12.3f %10.3f %9.2fx %10.2f\n", n, m, mn, b / m, b / m / n }'
    done
done
