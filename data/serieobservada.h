#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The cumulative cases of one place from day 0 on, ready for the fit.
struct SerieObservada {
    // The date of day 0 (AAAA-MM-DD); none for a file of day numbers.
    std::optional<std::string> dia0;
    // (day from day 0, cumulative cases), by day; a day without a row is absent, not zero.
    std::vector<std::pair<int, double>> pontos;
    // The population the file gives for the place: its most recent row that gives one.
    std::optional<int> habitantes;
    // The column that gave it, as the layout names it ("estimated_population_2019"); empty when
    // no row gives the population.
    std::string colunaPopulacao;
    // Days corrected: small decreases kept as they are, dips dropped, values lowered by a
    // revision.
    int correcoes = 0;
    // The largest of those changes, in cases (0 without corrections).
    long long maiorCorrecao = 0;
    // The place as the list shows it ("Campinas/SP", "SP"); empty for a file of one series.
    std::string local;
};

// One place present in a file.
struct LocalObservado {
    // Municipality, or the region's name for a country-level row; empty for a state row.
    std::string nome;
    std::string uf;
    std::string codigoIbge;
    // How the place is shown and can be chosen: "Nome/UF", the UF of a state row, or the name.
    std::string rotulo;
};

// One row of a place read as numbers.
struct LinhaObservada {
    int numero = 0; // line in the file, from 1
    int dia = 0; // day number, or days since 1970-01-01 in a file of dates
    long long casos = 0;
    std::optional<long long> habitantes;
    // The column of `habitantes`, as the layout names it; empty without one.
    std::string_view colunaHabitantes;
};

// A file of observed cases as read: its places and the rows of the place asked, split but not
// yet read as numbers, so that a bad row of one place leaves the others usable. The rows of the
// other places are not kept, so that memory does not grow with the file.
struct DadosObservados {
    // A row: where its line lies in `texto`, and its number in the file (from 1).
    struct Linha {
        std::size_t inicio = 0;
        std::size_t tamanho = 0;
        int numero = 0;
    };
    // Where a row's values are: the separator, the columns of the day (or date) and of the
    // cases, those of the population in order of preference (and their names), and how many
    // columns a row needs.
    struct Colunas {
        char separador = ';';
        int tempo = -1;
        int casos = -1;
        std::vector<int> habitantes;
        std::vector<const char*> nomesHabitantes;
        int exigidas = 0;
    };
    std::string arquivo;
    bool comDatas = false;
    // Empty for a file without place columns (one series).
    std::vector<LocalObservado> locais;
    // The rows of each place (in file order), parallel to `locais`; one list for one series.
    std::vector<std::vector<Linha>> linhas;
    // Whether the rows of each place were kept, parallel to `linhas`: a file read for one place
    // keeps that place's rows and no other's.
    std::vector<bool> guardadas;
    // Whether the file can be read again for the rows of another place (a regular file).
    bool relegivel = false;
    // The kept rows' text in UTF-8, which the rows point into.
    std::shared_ptr<const std::string> texto;
    Colunas colunas;
};

// The days read: day 0 is the first date on or after `inicio` with at least `minimoCasos`
// cases, and the series runs from it to `fim`, inclusive.
struct OpcoesDia0 {
    std::optional<std::string> inicio; // AAAA-MM-DD or DD/MM/AAAA
    long long minimoCasos = 1;
    // A date (AAAA-MM-DD or DD/MM/AAAA) in a file of dates, a day number of a file of days.
    std::optional<std::string> fim;
};

// A file of observed data that cannot be used. what() is one Portuguese message for the user
// that names the file and, when one is to blame, the line.
class ErroDadosObservados : public std::runtime_error {
public:
    // Every control character of the message is written out ("<U+0009>").
    ErroDadosObservados(const std::string& mensagem, int linha);
    // The line to blame (the first of two), 0 for none.
    int linha() const { return _linha; }

private:
    int _linha;
};

// Reads a file of observed cumulative cases ("-" for standard input; a FIFO too) in one of its
// layouts: dia;casos, data;casos, the Ministry of Health panel export or its state file, the
// community caso.csv, or the city time series. NA, null and empty fields are missing values. A
// row is split to find its place; its numbers are read only when its place is. Only the rows of
// `local` (a name as escolherLocal takes it; without one, of the file's first place) are kept.
// A line longer than 1 MiB, or with a NUL byte, is refused. A file that is valid UTF-8 (with or
// without a byte order mark) is read as UTF-8, any other as Windows-1252, as a whole.
DadosObservados lerDadosObservados(
    const std::string& arquivo, const std::optional<std::string>& local = std::nullopt);
// The same for bytes already read, every place's rows kept; `arquivo` names them in the
// messages.
DadosObservados lerTextoObservado(std::string_view texto, const std::string& arquivo);

// Makes sure the rows of one place (an index in `dados.locais`) are kept, reading the file
// again when they are not. Raises ErroDadosObservados when the input cannot be read again
// (standard input, a FIFO) or has changed.
void guardarLinhasDoLocal(DadosObservados& dados, std::size_t local);

// Finds a place by a name unique in the file, "Nome/UF", the IBGE code, or a state's UF,
// without regard to case or accents; returns its index in `dados.locais`. Raises
// ErroDadosObservados listing a few candidates for a name unknown or ambiguous.
std::size_t escolherLocal(const DadosObservados& dados, const std::string& nome);

// The rows of one place (an index in `dados.locais`; 0 for a file of one series), in file
// order; read again from the file when they were not kept. Raises ErroDadosObservados for a row
// of it that cannot be read.
std::vector<LinhaObservada> linhasDoLocal(const DadosObservados& dados, std::size_t local);

// The series of one place (by escolherLocal; none for a file of one place) from its day 0 to
// the end asked. Within those days a decrease of at most max(10, 1 % of the value before) is
// kept as a reporting correction; a larger one is a dip when the next value is back at or above
// the one before it (the day is dropped), else a revision (every earlier value above the new
// one is lowered to it). Raises ErroDadosObservados for a bad row of the place, two rows of one
// date, no day that qualifies as day 0, or a population the panel cannot hold.
SerieObservada serieObservada(const DadosObservados& dados, const std::optional<std::string>& local,
    const OpcoesDia0& opcoes = {});

// Folds a UTF-8 name for comparison: lower case, without accents, spaces trimmed, ’ and ‘ as '.
std::string nomeComparavel(std::string_view nome);
