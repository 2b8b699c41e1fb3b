#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The workbook could not be assembled in memory. what() is the reason, in Portuguese,
// without the file name (the caller that writes the bytes adds it).
class ErroPlanilha : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An XLSX workbook with one worksheet, filled row by row from the top and cell by cell from
// column A, and turned into the bytes of the file by bytes(). A cell is a number, a text or
// empty; a row may have any number of cells.
//
// Numbers are written as the shortest text that reads back as the same double. Texts are
// UTF-8 and written as inline strings, so the workbook has no shared string table.
class PlanilhaXlsx {
public:
    // Raises std::invalid_argument for a name that spreadsheet programs refuse for a sheet:
    // empty, longer than 31 characters, with one of : \ / ? * [ ] or starting or ending with '.
    explicit PlanilhaXlsx(std::string_view nomePlanilha);

    // Starts the next row; the cells that follow go to it. The first cell of the sheet
    // starts row 1 by itself.
    void novaLinha();

    // Cells to the right of the current row's last cell.
    // Raises std::domain_error for a value that is infinite or not a number.
    void numero(double valor);
    void numeros(const double* valores, std::size_t quantidade);
    void texto(std::string_view utf8);
    void vazia();

    std::size_t linhas() const { return _linhas; }

    // Room for about `celulas` more numeric cells, to spare reallocations.
    void reservar(std::size_t celulas);

    // The complete .xlsx file. Every entry carries the same fixed time, so the same cells
    // always give the same bytes. Raises ErroPlanilha when the archive cannot be built.
    std::string bytes() const;

private:
    void abrirLinhaSeNecessario();

    std::string _nome;
    std::string _celulas; // the rows of <sheetData>, the last one still open
    std::size_t _linhas = 0;
};
