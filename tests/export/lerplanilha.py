#!/usr/bin/env python3
"""Reads an exported workbook with openpyxl and prints what it holds, for the export tests.

Output: "planilhas <count>", "dimensao <rows> <columns>" of the first sheet, then one line
per row with the cells joined by ";": a number as Python's repr of the float (exact round
trip), anything else as "?" followed by its repr.

With --json before the file: one JSON object with "planilhas" (the sheet names),
"dimensao" ([rows, columns] of the first sheet), "linhas" (its rows, each a list of cells:
["n", repr of the float] for a number, ["t", text] for a text, null for an empty cell) and
"entradas" (the zip entries in archive order: name, [year, month, day, hour, minute,
second] and compression method).
"""
import json
import sys
import zipfile

import openpyxl


def numero(valor):
    return isinstance(valor, (int, float)) and not isinstance(valor, bool)


def celula_json(valor):
    if valor is None:
        return None
    if numero(valor):
        return ["n", repr(float(valor))]
    if isinstance(valor, str):
        return ["t", valor]
    return ["?", repr(valor)]


def como_json(arquivo):
    pasta = openpyxl.load_workbook(arquivo)
    folha = pasta.worksheets[0]
    with zipfile.ZipFile(arquivo) as pacote:
        entradas = [
            {"nome": e.filename, "data": list(e.date_time), "metodo": e.compress_type}
            for e in pacote.infolist()
        ]
    return {
        "planilhas": [f.title for f in pasta.worksheets],
        "dimensao": [folha.max_row, folha.max_column],
        "linhas": [[celula_json(v) for v in linha] for linha in folha.iter_rows(values_only=True)],
        "entradas": entradas,
    }


def main():
    if sys.argv[1] == "--json":
        json.dump(como_json(sys.argv[2]), sys.stdout, ensure_ascii=True)
        print()
        return
    pasta = openpyxl.load_workbook(sys.argv[1])
    print("planilhas", len(pasta.worksheets))
    folha = pasta.worksheets[0]
    print("nome", folha.title)
    print("dimensao", folha.max_row, folha.max_column)
    for linha in folha.iter_rows(values_only=True):
        celulas = []
        for valor in linha:
            if numero(valor):
                celulas.append(repr(float(valor)))
            else:
                celulas.append("?" + repr(valor))
        print(";".join(celulas))


if __name__ == "__main__":
    main()
