#!/usr/bin/env bash
# Builds Vastrel in build/ and runs every benchmark of vastrel-bench once, for a minimal time,
# so that none can rot. Fails when the program fails, when a benchmark reports an error or
# when a listed benchmark did not run. Extra arguments go to vastrel-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
bench=build/bench/vastrel-bench
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

"$bench" --benchmark_list_tests "$@" > "$temp/lista.txt"
# Google Benchmark 1.7 takes the minimal time as a number of seconds; a benchmark's own
# MinTime or Iterations still holds over it.
"$bench" --benchmark_min_time=0.01 --benchmark_out="$temp/resultado.json" \
    --benchmark_out_format=json "$@"

python3 - "$temp/lista.txt" "$temp/resultado.json" <<'PY'
import json
import sys

listados = [linha.strip() for linha in open(sys.argv[1]) if linha.strip()]
resultados = json.load(open(sys.argv[2]))["benchmarks"]
rodados = {r["run_name"] if "run_name" in r else r["name"] for r in resultados}
falhas = [f"{r['name']}: {r.get('error_message', '')}" for r in resultados if r.get("error_occurred")]
faltam = [nome for nome in listados if nome not in rodados]
for falha in falhas:
    print(f"benchmark failed: {falha}", file=sys.stderr)
for nome in faltam:
    print(f"benchmark did not run: {nome}", file=sys.stderr)
if not listados:
    print("no benchmark listed", file=sys.stderr)
if falhas or faltam or not listados:
    sys.exit(1)
print(f"{len(listados)} benchmarks ran")
PY
