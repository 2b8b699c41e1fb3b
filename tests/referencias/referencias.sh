#!/usr/bin/env bash
# The runner's outputs, kept byte for byte: `gerar` writes every command's files, standard
# output and exit status into saidas/; `verificar` runs the same commands in a scratch folder
# and compares every byte. A change that alters an output on purpose runs `gerar` again in a
# commit of its own that says why.
#   referencias.sh gerar|verificar VASTREL_SIM
set -euo pipefail
modo=$1
sim=$(realpath "$2")
aqui=$(cd "$(dirname "$0")" && pwd)
ex=$(cd "$aqui/../../examples" && pwd)
ref="$aqui/saidas"
export LC_ALL=${LC_ALL:-C} QT_QPA_PLATFORM=offscreen

# name | arguments (run through eval in the output folder; $EX is examples/)
comandos=(
    "padrao|"
    "csv|--dias 120 --controle 2 --inicio-controle 20 --csv run.csv"
    "xlsx-jsonl|--habitantes 500000 --r0 2,6 --xlsx run.xlsx --jsonl run.jsonl"
    "figuras|--figura casos:png:casos.png --figura infectados:svg:infectados.svg --figura barras@200:png:barras.png --figura circulacao:svg:circulacao.svg --figura suscetiveis:png:suscetiveis.png"
    "barras-inicio-0|--inicio-controle 0 --figura barras:png:barras.png --figura barras:svg:barras.svg"
    "resumo|--dias 200 --controle 5 --resumo"
    "cenario|--cenario \$EX/controle-2-dia-20.vastrel --resumo"
    "comparacao|--cenario \$EX/comparacao.vastrel --dias 120"
    "comparacao-saidas|--cenario \$EX/comparacao.vastrel --csv 'c-{nome}.csv' --jsonl 'c-{nome}.jsonl' --figura infectados:png:comparacao.png --figura casos:svg:comparacao.svg"
    "comparacao-resumo|--cenario \$EX/comparacao.vastrel --cenario \$EX/controle-2-dia-20.vastrel --resumo"
    "faixas|--incerteza r0=1.8:3 --incerteza tempo-infeccao=4,5:7 --amostras 60 --csv faixas.csv --xlsx faixas.xlsx --jsonl faixas.jsonl"
    "faixas-padrao|--incerteza controle=0.5:3 --amostras 40 --semente 7 --dias 100"
    "faixas-resumo|--incerteza r0=1.8:3 --amostras 80 --resumo"
    "faixas-figuras|--incerteza r0=2:2.5 --amostras 50 --figura infectados:png:faixas.png --figura barras@200:svg:barras.svg --figura casos:svg:casos.svg"
    "lote|--lote \$EX/capitais.jsonl --jsonl lote.jsonl"
    "lote-series|--lote - --lote-series --nucleos 3 < <(head -n 6 \$EX/capitais.jsonl)"
    "varrer|--varrer controle=0.5:10:0.5"
    "varrer-csv|--varrer r0=1.5:3:0.25 --dias 150 --csv varrer.csv"
    "dados|--dados \$EX/observados-dias.csv --csv dados.csv --figura casos:svg:dados.svg"
    "dados-caso|--dados \$EX/observados-caso.csv --local Niteroi --resumo"
    "ajuste|--dados \$EX/observados-painel.csv --local 'São Paulo/SP' --ajustar r0"
    "ajuste-saidas|--dados \$EX/observados-dias.csv --ajustar r0 --dias 60 --csv ajuste.csv --figura casos:png:ajuste.png"
    "ajuste-faixas|--dados \$EX/observados-dias.csv --incerteza r0=2:2.6 --amostras 30 --figura casos:png:casos.png"
    "erro-opcao|--r0 abc"
    "erro-arquivo|--csv /nao/existe/saida.csv"
)

rodar() { # folder name arguments
    mkdir -p "$1"
    (cd "$1" && EX="$ex" && set +e && eval "\"$sim\" $3" >"$2.saida" 2>"$2.erro"; echo $? >"$2.status")
}

case "$modo" in
gerar)
    rm -rf "$ref"
    for c in "${comandos[@]}"; do
        rodar "$ref/${c%%|*}" "${c%%|*}" "${c#*|}"
    done
    ;;
verificar)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    falhas=0
    for c in "${comandos[@]}"; do
        rodar "$tmp/${c%%|*}" "${c%%|*}" "${c#*|}"
    done
    if ! diff -r "$ref" "$tmp" >"$tmp.diff" 2>&1; then
        cat "$tmp.diff"
        falhas=1
    fi
    rm -f "$tmp.diff"
    exit $falhas
    ;;
*)
    echo "uso: $0 gerar|verificar VASTREL_SIM" >&2
    exit 2
    ;;
esac
