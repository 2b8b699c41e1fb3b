#!/usr/bin/env python3
"""Reads an exported workbook with openpyxl and prints what it holds, for the export tests.

Output: "planilhas <count>", "dimensao <rows> <columns>" of the first sheet, then one line
per row with the cells joined by ";": a number as Python's repr of the float (exact round
trip), anything else as "?" followed by its repr.
"""
import sys

import openpyxl


def main():
    pasta = openpyxl.load_workbook(sys.argv[1])
    print("planilhas", len(pasta.worksheets))
    folha = pasta.worksheets[0]
    print("nome", folha.title)
    print("dimensao", folha.max_row, folha.max_column)
    for linha in folha.iter_rows(values_only=True):
        celulas = []
        for valor in linha:
            if isinstance(valor, (int, float)) and not isinstance(valor, bool):
                celulas.append(repr(float(valor)))
            else:
                celulas.append("?" + repr(valor))
        print(";".join(celulas))


if __name__ == "__main__":
    main()
