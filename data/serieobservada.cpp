#include "serieobservada.h"

#include "leitorlinhas.h"
#include "utf8.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <fmt/format.h>
#include <iterator>
#include <map>
#include <regex>
#include <unordered_map>

namespace {

namespace gregorian = boost::gregorian;

// The largest population "Nº de habitantes" holds (8 digits).
constexpr long long habitantesMaximo = 99'999'999;
// Candidates a message lists for a place not found.
constexpr std::size_t candidatosMostrados = 5;
// The longest line read, in bytes.
constexpr std::size_t tamanhoMaximoLinha = std::size_t(1) << 20;
// How many bytes past ASCII are checked for UTF-8 at once.
constexpr std::size_t blocoUtf8 = 64 * 1024;

// Origin of the day count for dates. lerData and textoData must use the same one, or a day would
// not turn back into the date it came from.
const gregorian::date epoca(1970, 1, 1);

// Line numbers start at 1; 0 means that no single line is to blame, and the message then leaves
// the line out.
[[noreturn]] void falhar(const std::string& arquivo, int linha, const std::string& motivo)
{
    if (linha > 0)
        throw ErroDadosObservados(
            fmt::format("Dados observados \"{}\", linha {}: {}.", arquivo, linha, motivo), linha);
    throw ErroDadosObservados(fmt::format("Dados observados \"{}\": {}.", arquivo, motivo), 0);
}

// The message names both lines, while the exception's line is the first one.
[[noreturn]] void falharDuas(
    const std::string& arquivo, int primeira, int segunda, const std::string& motivo)
{
    throw ErroDadosObservados(fmt::format("Dados observados \"{}\", linhas {} e {}: {}.", arquivo,
                                  primeira, segunda, motivo),
        primeira);
}

// The carriage return is among the trimmed characters because lines are cut at the line feed
// alone, so a CRLF file leaves one at the end of each line. The result is a view into the argument
// and lives no longer than the text behind it.
std::string_view aparado(std::string_view texto)
{
    const auto inicio = texto.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos)
        return {};
    const auto fim = texto.find_last_not_of(" \t\r");
    return texto.substr(inicio, fim - inicio + 1);
}

// NA (as R writes it), null and empty are missing values.
bool ausente(std::string_view campo)
{
    // Only the field is lowered, so the names compared with it must be written in lower case.
    const auto igual = [&](std::string_view nome) {
        return campo.size() == nome.size()
            && std::equal(campo.begin(), campo.end(), nome.begin(),
                [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    };
    return campo.empty() || igual("na") || igual("null");
}

// A line without quotes split at `separador` into `saida`, whose strings are reused.
void dividirSemAspas(std::string_view linha, char separador, std::vector<std::string>& saida)
{
    std::size_t n = 0;
    for (std::size_t inicio = 0;; ++n) {
        const std::size_t fim = std::min(linha.find(separador, inicio), linha.size());
        if (n == saida.size())
            saida.emplace_back();
        const std::string_view campo = aparado(linha.substr(inicio, fim - inicio));
        saida[n].assign(ausente(campo) ? std::string_view() : campo);
        if (fim == linha.size())
            break;
        inicio = fim + 1;
    }
    saida.resize(n + 1);
}

// One line split at `separador`; a field in double quotes may hold the separator, "" is a quote.
// A missing value becomes empty, quoted or not.
std::vector<std::string> campos(std::string_view linha, char separador);

// campos() into `saida`, whose strings are reused from line to line.
void dividir(std::string_view linha, char separador, std::vector<std::string>& saida)
{
    if (linha.find('"') == std::string_view::npos)
        dividirSemAspas(linha, separador, saida);
    else
        saida = campos(linha, separador);
}

std::vector<std::string> campos(std::string_view linha, char separador)
{
    if (linha.find('"') == std::string_view::npos) {
        std::vector<std::string> saida;
        dividirSemAspas(linha, separador, saida);
        return saida;
    }
    std::vector<std::string> saida(1);
    bool entreAspas = false;
    for (std::size_t k = 0; k < linha.size(); ++k) {
        const char c = linha[k];
        if (entreAspas) {
            if (c == '"' && k + 1 < linha.size() && linha[k + 1] == '"') {
                saida.back() += '"';
                ++k;
            } else if (c == '"') {
                entreAspas = false;
            } else {
                saida.back() += c;
            }
        } else if (c == '"' && aparado(saida.back()).empty()) {
            saida.back().clear();
            entreAspas = true;
        } else if (c == separador) {
            saida.emplace_back();
        } else {
            saida.back() += c;
        }
    }
    for (std::string& campo : saida) {
        campo = std::string(aparado(campo));
        if (ausente(campo))
            campo.clear();
    }
    return saida;
}

// Lowers ASCII letters only; the bytes of accented characters pass unchanged, so the UTF-8 stays
// valid.
std::string minusculas(std::string_view texto)
{
    std::string saida(texto);
    for (char& c : saida)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return saida;
}

// The base letter of U+00C0..U+00FF, lower case; 0 for a sign that is not a letter.
char letraBase(unsigned codigo)
{
    // Indexed directly and without a check: the code must lie between U+00C0 and U+00FF. The
    // caller makes sure of it by keeping just six bits of the second byte.
    static const char tabela[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
                                 "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
    return tabela[codigo - 0xC0];
}

// Dias is the one layout whose days are plain numbers; the others have dates. Dias and Datas hold
// a single series, while in the other four each row names its place.
enum class Formato { Dias, Datas, Ministerio, MinisterioEstados, CasoCsv, SerieMunicipios };

// A layout: how a message names it, the columns that make it known (as its files name them)
// and, among them, those of the day and of the cumulative cases.
struct Leiaute {
    Formato formato;
    const char* nome;
    std::vector<const char*> exigidas;
    // `tempo` and `casos` must also be listed in `exigidas`: reconhecer takes their positions
    // without testing for -1, counting on the required columns being present.
    const char* tempo;
    const char* casos;
};

// In the order the message lists them.
const Leiaute leiautes[] = {
    { Formato::Dias, "dia;casos", { "dia", "casos" }, "dia", "casos" },
    { Formato::Datas, "data;casos", { "data", "casos" }, "data", "casos" },
    { Formato::Ministerio, "o painel do Ministério da Saúde",
        { "estado", "municipio", "data", "casosAcumulado" }, "data", "casosAcumulado" },
    { Formato::MinisterioEstados, "o arquivo estadual do Ministério da Saúde",
        { "estado", "data", "casosAcumulados" }, "data", "casosAcumulados" },
    { Formato::CasoCsv, "o caso.csv", { "date", "state", "city", "confirmed" }, "date",
        "confirmed" },
    { Formato::SerieMunicipios, "a série por município", { "date", "state", "city", "totalCases" },
        "date", "totalCases" },
};

// The population columns, in order of preference.
constexpr const char* colunasHabitantes[]
    = { "estimated_population", "estimated_population_2019", "populacaoTCU2019" };

// Where a row tells its place; -1 for a column the layout lacks.
struct ColunasLocal {
    int uf = -1;
    int municipio = -1;
    int regiao = -1;
    int pais = -1;
    int codigoMunicipio = -1;
    int codigoUf = -1;
    int tipoLocal = -1;
};

// A header recognised: its layout and where its columns are.
struct Cabecalho {
    Formato formato = Formato::Dias;
    ColunasLocal local;
    // The positions that the parsing of values needs; they are copied to DadosObservados, while
    // the place columns are needed only while the lines are being filed.
    DadosObservados::Colunas valores;
};

// The header's columns by lower-case name.
class IndiceColunas {
public:
    // emplace does not replace an entry, so when a column name is repeated the first one counts.
    explicit IndiceColunas(const std::vector<std::string>& cabecalho)
    {
        for (std::size_t k = 0; k < cabecalho.size(); ++k)
            _indice.emplace(minusculas(cabecalho[k]), static_cast<int>(k));
    }
    int operator()(const char* nome) const
    {
        const auto achada = _indice.find(minusculas(nome));
        return achada == _indice.end() ? -1 : achada->second;
    }
    // An empty result means that the header fits the layout. The names come out as the layout
    // writes them, ready for a message.
    std::vector<const char*> faltam(const Leiaute& leiaute) const
    {
        std::vector<const char*> saida;
        for (const char* nome : leiaute.exigidas)
            if ((*this)(nome) < 0)
                saida.push_back(nome);
        return saida;
    }

private:
    std::map<std::string, int> _indice;
};

// Columns outside the layout's required ones may be absent and stay at -1, which campo() later
// reads as empty text. The rest of the place logic therefore needs no separate case for a missing
// column.
ColunasLocal colunasDoLocal(Formato formato, const IndiceColunas& coluna)
{
    ColunasLocal c;
    const bool portugues = formato == Formato::Ministerio || formato == Formato::MinisterioEstados;
    c.uf = coluna(portugues ? "estado" : "state");
    c.regiao = coluna("regiao");
    if (formato == Formato::Ministerio) {
        c.municipio = coluna("municipio");
        c.codigoMunicipio = coluna("codmun");
        c.codigoUf = coluna("coduf");
    } else if (formato == Formato::CasoCsv) {
        c.municipio = coluna("city");
        c.tipoLocal = coluna("place_type");
        c.codigoMunicipio = coluna("city_ibge_code");
    } else if (formato == Formato::SerieMunicipios) {
        c.municipio = coluna("city");
        c.pais = coluna("country");
        c.codigoMunicipio = coluna("ibgeID");
    }
    return c;
}

std::optional<Cabecalho> reconhecer(const std::vector<std::string>& nomes, char separador)
{
    const IndiceColunas coluna(nomes);
    // Recognised in this order: the files with places before the plain ones.
    for (const Formato formato : { Formato::Ministerio, Formato::MinisterioEstados,
             Formato::CasoCsv, Formato::SerieMunicipios, Formato::Datas, Formato::Dias }) {
        const Leiaute& leiaute = *std::find_if(std::begin(leiautes), std::end(leiautes),
            [&](const Leiaute& l) { return l.formato == formato; });
        if (!coluna.faltam(leiaute).empty())
            continue;
        Cabecalho c;
        c.formato = formato;
        c.local = colunasDoLocal(formato, coluna);
        c.valores.separador = separador;
        c.valores.tempo = coluna(leiaute.tempo);
        c.valores.casos = coluna(leiaute.casos);
        for (const char* nome : colunasHabitantes)
            if (coluna(nome) >= 0) {
                c.valores.habitantes.push_back(coluna(nome));
                c.valores.nomesHabitantes.push_back(nome);
            }
        const ColunasLocal& l = c.local;
        c.valores.exigidas = 1
            + std::max({ c.valores.tempo, c.valores.casos, l.uf, l.municipio, l.regiao, l.pais,
                l.codigoMunicipio, l.codigoUf, l.tipoLocal });
        for (const int k : c.valores.habitantes)
            c.valores.exigidas = std::max(c.valores.exigidas, k + 1);
        return c;
    }
    return std::nullopt;
}

// "a, b e c"
std::string emLista(const std::vector<const char*>& nomes)
{
    std::string saida;
    // The test for the first name comes before the one for the last, so a single name gets no " e
    // " in front of it.
    for (std::size_t k = 0; k < nomes.size(); ++k)
        saida += (k == 0 ? "" : k + 1 == nomes.size() ? " e " : ", ") + std::string(nomes[k]);
    return saida;
}

// Why a header is none of the layouts: the columns each needs, and those the nearest lacks.
std::string cabecalhoDesconhecido(std::string_view linha)
{
    std::string motivo = "o cabeçalho não tem as colunas de um formato conhecido: ";
    for (std::size_t k = 0; k < std::size(leiautes); ++k) {
        const Leiaute& l = leiautes[k];
        motivo += k == 0 ? "" : k + 1 == std::size(leiautes) ? " ou " : ", ";
        motivo += l.nome;
        // The two layouts of two columns already have their columns as their name, so only the
        // longer ones are spelled out.
        if (l.exigidas.size() > 2) {
            std::string colunas;
            for (const char* nome : l.exigidas)
                colunas += (colunas.empty() ? "" : ", ") + std::string(nome);
            motivo += " (" + colunas + ")";
        }
    }
    // The nearest: most of its columns present, then fewest missing, then the first listed.
    const Leiaute* proximo = nullptr;
    std::vector<const char*> faltamAoProximo;
    std::size_t presentesNoProximo = 0;
    // The header matched with no separator, so the true one is unknown and each is tried. For
    // "data;mortes" only ";" finds anything: the layout data;casos has one column present and one
    // missing, better than the others with "data", which miss two or three. The message then asks
    // for "casos".
    for (const char separador : { ',', ';', '\t' }) {
        const IndiceColunas coluna(campos(linha, separador));
        for (const Leiaute& l : leiautes) {
            const std::vector<const char*> faltam = coluna.faltam(l);
            const std::size_t presentes = l.exigidas.size() - faltam.size();
            if (presentes > presentesNoProximo
                || (presentes == presentesNoProximo && proximo
                    && faltam.size() < faltamAoProximo.size())) {
                proximo = &l;
                faltamAoProximo = faltam;
                presentesNoProximo = presentes;
            }
        }
    }
    // No column of any layout was found with any separator, so there is no nearest one to suggest.
    if (!proximo)
        return motivo + "; a linha não tem nenhuma dessas colunas";
    return fmt::format("{}; ao mais próximo, {}, falta{} {} {}", motivo, proximo->nome,
        faltamAoProximo.size() == 1 ? "" : "m",
        faltamAoProximo.size() == 1 ? "a coluna" : "as colunas", emLista(faltamAoProximo));
}

bool soDigitos(std::string_view texto)
{
    return !texto.empty()
        && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Has no overflow check: the callers pass pieces of two or four characters.
std::optional<int> numeroFixo(std::string_view texto)
{
    if (!soDigitos(texto))
        return std::nullopt;
    int valor = 0;
    for (const char c : texto)
        valor = valor * 10 + (c - '0');
    return valor;
}

// A date as days since 1970-01-01; a message for what is wrong with it.
int lerData(std::string_view texto, const std::string& arquivo, int linha)
{
    // Both forms have ten characters and differ in where their separators stand. The three parts
    // stay empty when neither form fits, so the one test below covers a wrong shape and stray
    // characters alike.
    std::optional<int> ano, mes, dia;
    if (texto.size() == 10 && texto[4] == '-' && texto[7] == '-') {
        ano = numeroFixo(texto.substr(0, 4));
        mes = numeroFixo(texto.substr(5, 2));
        dia = numeroFixo(texto.substr(8, 2));
    } else if (texto.size() == 10 && texto[2] == '/' && texto[5] == '/') {
        dia = numeroFixo(texto.substr(0, 2));
        mes = numeroFixo(texto.substr(3, 2));
        ano = numeroFixo(texto.substr(6, 4));
    }
    if (texto.empty())
        falhar(arquivo, linha, "falta a data");
    if (!ano || !mes || !dia)
        falhar(arquivo, linha,
            fmt::format("a data \"{}\" não está na forma AAAA-MM-DD nem DD/MM/AAAA", texto));
    // The shape is right, but the day may not exist, as in 2021-02-30. The date class raises
    // exceptions derived from std::out_of_range for a bad year, month or day. A valid date becomes
    // a count: 1970-01-02 gives 1.
    try {
        const gregorian::date data(static_cast<unsigned short>(*ano),
            static_cast<unsigned short>(*mes), static_cast<unsigned short>(*dia));
        return static_cast<int>((data - epoca).days());
    } catch (const std::out_of_range&) {
        falhar(arquivo, linha, fmt::format("a data \"{}\" não existe", texto));
    }
}

// The inverse of lerData, always in the form AAAA-MM-DD, even when the file wrote DD/MM/AAAA.
std::string textoData(int dias)
{
    return gregorian::to_iso_extended_string(epoca + gregorian::days(dias));
}

// A whole number; "." before each group of exactly three digits separates thousands.
long long lerInteiro(
    std::string_view texto, const char* oQue, const std::string& arquivo, int linha)
{
    if (texto.empty())
        falhar(arquivo, linha, fmt::format("falta o número de {}", oQue));
    std::string digitos(texto);
    if (!soDigitos(texto)) {
        // The order of the tests matters, because "1.234" fits both the first and the second
        // pattern and must be read as 1234. "1.234.567" gives 1234567, while "1.5" and "1234.567"
        // do not form groups of three and are refused as fractions. The patterns are static so
        // that they are compiled once and not for every cell.
        static const std::regex milhares(R"(\d{1,3}(\.\d{3})+)");
        static const std::regex fracao(R"(-?\d*\.\d+)");
        static const std::regex negativo(R"(-\d+)");
        const std::string valor(texto);
        if (std::regex_match(valor, milhares))
            digitos.erase(std::remove(digitos.begin(), digitos.end(), '.'), digitos.end());
        else if (std::regex_match(valor, fracao))
            falhar(arquivo, linha,
                fmt::format(
                    "o número de {} \"{}\" tem fração; deve ser um número inteiro", oQue, texto));
        else if (std::regex_match(valor, negativo))
            falhar(arquivo, linha, fmt::format("o número de {} \"{}\" é negativo", oQue, texto));
        else
            falhar(arquivo, linha,
                fmt::format("o número de {} \"{}\" não é um número inteiro", oQue, texto));
    }
    // Leading zeros do not count towards the limit. Fifteen digits fit a long long, so stoll
    // cannot overflow, and they also fit a double exactly, which matters when serieObservada
    // converts the cases.
    const auto significativos = digitos.find_first_not_of('0');
    if (significativos != std::string::npos && digitos.size() - significativos > 15)
        falhar(arquivo, linha, fmt::format("o número de {} \"{}\" é grande demais", oQue, texto));
    return std::stoll(digitos);
}

// Returns a reference to the row's own field, or to one shared empty string for a column that is
// -1 or beyond the row. It must not outlive the row.
const std::string& campo(const std::vector<std::string>& linha, int coluna)
{
    static const std::string vazio;
    return coluna >= 0 && coluna < static_cast<int>(linha.size()) ? linha[coluna] : vazio;
}

// Edit distance, to list the names nearest to one not found.
std::size_t distancia(const std::string& a, const std::string& b)
{
    // Two rows of the table are enough: `anterior` holds the distances from the first i - 1 bytes
    // of `a` to each prefix of `b`, and `atual` those from the first i. Each cell takes the
    // cheapest of a deletion, an insertion and a replacement, the last one free when the bytes are
    // equal.
    std::vector<std::size_t> anterior(b.size() + 1), atual(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        anterior[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        atual[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            atual[j] = std::min({ anterior[j] + 1, atual[j - 1] + 1,
                anterior[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1) });
        std::swap(anterior, atual);
    }
    // The last swap left the finished row in `anterior`. With an empty `a` the loop never ran and
    // this is the length of `b`.
    return anterior[b.size()];
}

std::string listaDeLocais(const DadosObservados& dados, std::vector<std::size_t> indices)
{
    // Taken before the list is cut, so that the remainder can be told: of 8 places, five are named
    // and " e mais 3" follows. `indices` is a copy, so the caller's list stays whole.
    const std::size_t total = indices.size();
    indices.resize(std::min(total, candidatosMostrados));
    std::string lista;
    for (const std::size_t k : indices)
        lista += (lista.empty() ? "" : ", ") + dados.locais[k].rotulo;
    if (total > indices.size())
        lista += fmt::format(" e mais {}", total - indices.size());
    return lista;
}

// Files without places keep `locais` empty and have exactly one list of lines; the rest of the
// code relies on that to tell the two kinds apart.
bool temLocais(Formato formato)
{
    return formato != Formato::Dias && formato != Formato::Datas;
}

Cabecalho lerCabecalho(std::string_view linha, const std::string& arquivo, int numero)
{
    // The first separator that yields a complete layout is kept for all the lines of the file.
    // Only when all three fail is the longer explanation built.
    for (const char separador : { ',', ';', '\t' })
        if (const std::optional<Cabecalho> c = reconhecer(campos(linha, separador), separador))
            return *c;
    falhar(arquivo, numero, cabecalhoDesconhecido(linha));
}

// The city of the city time series: "São Paulo/SP" without its UF; a state's total is the city
// "TOTAL", the country's the state "TOTAL" too.
void localDaSerieMunicipios(
    const std::vector<std::string>& linha, const ColunasLocal& k, LocalObservado& local)
{
    // The suffix is built from the UF, so it has to be removed before a "TOTAL" UF is cleared
    // below. The size test leaves alone a name that is nothing but the suffix.
    const std::string sufixo = '/' + local.uf;
    if (!local.uf.empty() && local.nome.size() > sufixo.size()
        && local.nome.compare(local.nome.size() - sufixo.size(), sufixo.size(), sufixo) == 0)
        local.nome.erase(local.nome.size() - sufixo.size());
    if (local.nome == "TOTAL")
        local.nome.clear();
    // The name was already cleared if it was "TOTAL" as well, and the country's name takes its
    // place. A state's total keeps its UF and an empty name, the mark of a state in the rest of
    // the code.
    if (local.uf == "TOTAL") {
        local.uf.clear();
        local.nome = campo(linha, k.pais);
    }
}

// The place a row of a file with places tells; none when it tells none.
std::optional<LocalObservado> localDaLinha(
    const std::vector<std::string>& linha, const Cabecalho& c)
{
    const ColunasLocal& k = c.local;
    LocalObservado local;
    local.uf = campo(linha, k.uf);
    // caso.csv tells a state's row by its place_type.
    if (campo(linha, k.tipoLocal) != "state")
        local.nome = campo(linha, k.municipio);
    if (c.formato == Formato::SerieMunicipios)
        localDaSerieMunicipios(linha, k, local);
    // A state's row gives the state's code; the panel keeps it apart, caso.csv does not.
    local.codigoIbge
        = campo(linha, local.nome.empty() && k.codigoUf >= 0 ? k.codigoUf : k.codigoMunicipio);
    if (local.nome.empty() && local.uf.empty())
        local.nome = campo(linha, k.regiao);
    if (local.nome.empty() && local.uf.empty())
        return std::nullopt;
    return local;
}

// How the list shows a place: "Nome/UF", the UF of a state, or the name alone.
std::string rotuloDe(const LocalObservado& local)
{
    return local.nome.empty() ? local.uf
        : local.uf.empty()    ? local.nome
                              : local.nome + '/' + local.uf;
}

// A place's name and UF as compared: two rows of one key are of one place.
std::string chaveDe(const LocalObservado& local)
{
    return nomeComparavel(local.nome) + '\n' + nomeComparavel(local.uf);
}

// The ways a search finds a place, `procurado` folded by nomeComparavel. By the IBGE code: the
// panel gives 6 digits of the municipality's code, caso.csv all 7.
bool peloCodigo(const LocalObservado& l, const std::string& procurado)
{
    return soDigitos(procurado)
        && (l.codigoIbge == procurado
            || (l.codigoIbge.size() == 6 && procurado.size() == 7
                && procurado.compare(0, 6, l.codigoIbge) == 0)
            || (l.codigoIbge.size() == 7 && procurado.size() == 6
                && l.codigoIbge.compare(0, 6, procurado) == 0));
}

bool peloNome(const LocalObservado& l, const std::string& procurado)
{
    return nomeComparavel(l.nome.empty() ? l.uf : l.nome) == procurado;
}

bool peloNomeEUf(const LocalObservado& l, const std::string& procurado)
{
    const auto barra = procurado.rfind('/');
    if (barra == std::string::npos)
        return false;
    return nomeComparavel(l.nome) == aparado(std::string_view(procurado).substr(0, barra))
        && nomeComparavel(l.uf) == aparado(std::string_view(procurado).substr(barra + 1));
}

LinhaObservada lerLinha(
    const std::vector<std::string>& linha, int numero, const DadosObservados& dados)
{
    const std::string& arquivo = dados.arquivo;
    const DadosObservados::Colunas& c = dados.colunas;
    if (static_cast<int>(linha.size()) < c.exigidas)
        falhar(arquivo, numero,
            fmt::format(
                "faltam colunas: a linha tem {} e o cabeçalho pede {}", linha.size(), c.exigidas));
    LinhaObservada lida;
    lida.numero = numero;
    const std::string& tempo = campo(linha, c.tempo);
    if (!dados.comDatas) {
        if (tempo.empty())
            falhar(arquivo, numero, "falta o número do dia");
        if (!soDigitos(tempo) || tempo.size() > 6)
            falhar(arquivo, numero,
                fmt::format("o dia \"{}\" não é um número inteiro a partir de 0", tempo));
        lida.dia = std::stoi(tempo);
    } else {
        lida.dia = lerData(tempo, arquivo, numero);
    }
    lida.casos = lerInteiro(campo(linha, c.casos), "casos", arquivo, numero);
    for (std::size_t k = 0; k < c.habitantes.size(); ++k)
        if (const std::string& habitantes = campo(linha, c.habitantes[k]); !habitantes.empty()) {
            lida.habitantes = lerInteiro(habitantes, "habitantes", arquivo, numero);
            lida.colunaHabitantes = c.nomesHabitantes[k];
            break;
        }
    return lida;
}

// The index of the place asked; 0 for a file of one series.
std::size_t indiceDoLocal(const DadosObservados& dados, const std::optional<std::string>& local)
{
    // A blank request counts as none, so an empty option behaves like an omitted one.
    const bool pedido = local && !aparado(*local).empty();
    if (dados.locais.empty()) {
        if (pedido)
            falhar(dados.arquivo, 0,
                fmt::format("o arquivo tem uma só série, sem coluna de local para escolher \"{}\"",
                    *local));
        return 0;
    }
    if (pedido)
        return escolherLocal(dados, *local);
    // With several places and no request, none is picked by default: the user gets the first names
    // and how many there are. A file with a single place needs no choice and falls through to
    // index 0.
    if (dados.locais.size() > 1) {
        std::vector<std::size_t> todos(dados.locais.size());
        for (std::size_t k = 0; k < todos.size(); ++k)
            todos[k] = k;
        falhar(dados.arquivo, 0,
            fmt::format("o arquivo tem {} locais; escolha um: {}", todos.size(),
                listaDeLocais(dados, todos)));
    }
    return 0;
}

// The rows by day; two of one day are refused.
void ordenarPorDia(
    std::vector<LinhaObservada>& linhas, const DadosObservados& dados, const std::string& deQuem)
{
    // Once sorted, two rows of one day are neighbours, so comparing each with the one before finds
    // every repetition. Days missing between rows are allowed.
    std::stable_sort(
        linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.dia < b.dia; });
    for (std::size_t k = 1; k < linhas.size(); ++k)
        if (linhas[k].dia == linhas[k - 1].dia) {
            // The two lines are put in file order for the message.
            const auto [primeira, segunda] = std::minmax(linhas[k - 1].numero, linhas[k].numero);
            falharDuas(dados.arquivo, primeira, segunda,
                dados.comDatas ? fmt::format(
                    "duas linhas{} com a mesma data, {}", deQuem, textoData(linhas[k].dia))
                               : fmt::format("duas linhas com o mesmo dia, {}", linhas[k].dia));
        }
}

// The first and last days the options allow, as the rows count days.
struct LimitesDias {
    // An absent limit leaves that side open. Both days belong to the range.
    std::optional<int> inicio;
    std::optional<int> fim;
};

std::optional<int> dataDeInicio(const OpcoesDia0& opcoes, const DadosObservados& dados)
{
    if (!opcoes.inicio)
        return std::nullopt;
    // A start date can only apply to a file with dates, so this is told before the text of the
    // option is even looked at.
    if (!dados.comDatas)
        falhar(dados.arquivo, 0,
            "o arquivo dá números de dias, não datas; uma data de início não se aplica");
    try {
        return lerData(*opcoes.inicio, "", 0);
    } catch (const ErroDadosObservados&) {
        throw ErroDadosObservados(
            fmt::format(
                "A data de início \"{}\" não é uma data válida (AAAA-MM-DD).", *opcoes.inicio),
            0);
    }
}

// A date in a file of dates, a day number of the file in a file of day numbers.
std::optional<int> diaDeFim(const OpcoesDia0& opcoes, const DadosObservados& dados)
{
    if (!opcoes.fim)
        return std::nullopt;
    const std::string& fim = *opcoes.fim;
    // Up to six digits are taken for a day number. A longer run of digits, such as 20200301, is
    // not, so in a file of dates it goes on to lerData and is refused there as an invalid date.
    const bool numero = soDigitos(fim) && fim.size() <= 6;
    if (!dados.comDatas) {
        if (!numero)
            falhar(dados.arquivo, 0,
                fmt::format("o arquivo dá números de dias, não datas; o fim \"{}\" deve ser um "
                            "número de dia do arquivo",
                    fim));
        return std::stoi(fim);
    }
    if (numero)
        falhar(dados.arquivo, 0,
            fmt::format("o arquivo dá datas; o fim \"{}\" deve ser uma data (AAAA-MM-DD), não um "
                        "número de dia",
                fim));
    // As with the start date, the message of lerData is replaced by one about the option.
    try {
        return lerData(fim, "", 0);
    } catch (const ErroDadosObservados&) {
        throw ErroDadosObservados(
            fmt::format("A data de fim \"{}\" não é uma data válida (AAAA-MM-DD).", fim), 0);
    }
}

LimitesDias limitesDosDias(const OpcoesDia0& opcoes, const DadosObservados& dados)
{
    LimitesDias limites { dataDeInicio(opcoes, dados), diaDeFim(opcoes, dados) };
    // Both limits exist only in a file with dates, since a start is refused for day numbers, so
    // writing the two as dates is right here. Equal limits are accepted and leave a range of one
    // day.
    if (limites.inicio && limites.fim && *limites.fim < *limites.inicio)
        falhar(dados.arquivo, 0,
            fmt::format("o fim, {}, vem antes do início, {}", textoData(*limites.fim),
                textoData(*limites.inicio)));
    return limites;
}

// The points of the days read, from day 0 on, and the days corrected.
struct PontosCorrigidos {
    std::vector<std::pair<int, long long>> pontos; // (day as the rows count it, cases)
    int correcoes = 0;
    long long maiorCorrecao = 0; // cases, the largest drop kept, dropped or lowered
};

// A decrease of at most max(10, 1 % of the value before) is kept as a reporting correction; a
// larger one is a dip when the next value is back at or above the one before it (the day is
// dropped), else a revision: every earlier value above the new one is lowered to it.
PontosCorrigidos corrigirQuedas(const std::vector<LinhaObservada>& dias)
{
    PontosCorrigidos saida;
    std::vector<bool> corrigido;
    int descartados = 0;
    for (std::size_t k = 0; k < dias.size(); ++k) {
        const long long casos = dias[k].casos;
        const long long anterior = saida.pontos.empty() ? casos : saida.pontos.back().second;
        bool correcao = false;
        if (casos < anterior) {
            correcao = anterior - casos <= std::max(10LL, anterior / 100);
            saida.maiorCorrecao = std::max(saida.maiorCorrecao, anterior - casos);
            if (!correcao && k + 1 < dias.size() && dias[k + 1].casos >= anterior) {
                ++descartados;
                continue;
            }
            for (std::size_t j = 0; !correcao && j < saida.pontos.size(); ++j)
                if (saida.pontos[j].second > casos) {
                    saida.maiorCorrecao
                        = std::max(saida.maiorCorrecao, saida.pontos[j].second - casos);
                    saida.pontos[j].second = casos;
                    corrigido[j] = true;
                }
        }
        saida.pontos.emplace_back(dias[k].dia, casos);
        corrigido.push_back(correcao);
    }
    saida.correcoes
        = descartados + static_cast<int>(std::count(corrigido.begin(), corrigido.end(), true));
    return saida;
}

// The most recent row that gives the population; none when no row does.
const LinhaObservada* linhaDosHabitantes(const std::vector<LinhaObservada>& linhas,
    const std::string& arquivo, const std::string& deQuem)
{
    const auto com = std::find_if(
        linhas.rbegin(), linhas.rend(), [](const auto& l) { return l.habitantes.has_value(); });
    if (com == linhas.rend())
        return nullptr;
    if (*com->habitantes > habitantesMaximo)
        falhar(arquivo, com->numero,
            fmt::format("a população{} ({}) tem mais de 8 dígitos, o que cabe em \"Nº de "
                        "habitantes\"",
                deQuem, *com->habitantes));
    return &*com;
}

// Which places' rows a reading keeps: every place's, those of the first place, of the places a
// search may find (`valor` folded by nomeComparavel), or of the place of one key.
struct Guarda {
    enum class Modo { Todos, Primeiro, Procurado, Chave };
    Modo modo = Modo::Todos;
    std::string valor;
};

bool temByteAlto(std::string_view texto)
{
    return std::any_of(
        texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

LocalObservado decodificado(const LocalObservado& bruto, bool utf8)
{
    const auto texto = [&](const std::string& t) { return utf8 ? t : windows1252ParaUtf8(t); };
    LocalObservado local { texto(bruto.nome), texto(bruto.uf), texto(bruto.codigoIbge), {} };
    local.rotulo = rotuloDe(local);
    return local;
}

// The ways a place's bytes may read once the whole file is known: as UTF-8 while they are
// valid UTF-8, as Windows-1252 when they hold a byte past ASCII.
std::vector<LocalObservado> leiturasPossiveis(const LocalObservado& bruto)
{
    const std::string todos = bruto.nome + bruto.uf + bruto.codigoIbge;
    std::vector<LocalObservado> saida;
    if (utf8Valido(todos))
        saida.push_back(decodificado(bruto, true));
    if (temByteAlto(todos))
        saida.push_back(decodificado(bruto, false));
    return saida;
}

// A file read line by line. Its encoding is known only at its end (one byte that is not UTF-8
// makes the whole file Windows-1252), so the rows kept and the places are held as bytes until
// then.
class LeituraObservada {
public:
    LeituraObservada(const std::string& arquivo, Guarda guarda)
        : _arquivo(arquivo)
        , _guarda(std::move(guarda))
    { }

    void ler(LeitorLinhas& leitor)
    {
        while (const std::optional<LinhaLida> lida = leitor.proxima()) {
            const int numero = static_cast<int>(lida->numero);
            if (lida->longaDemais)
                throw ErroDadosObservados(
                    fmt::format("Dados observados \"{}\", linha {} longa demais (mais de {} MiB).",
                        _arquivo, numero, tamanhoMaximoLinha >> 20),
                    numero);
            if (const auto nulo = lida->texto.find('\0'); nulo != std::string_view::npos)
                falhar(_arquivo, numero,
                    fmt::format("a linha tem um byte nulo (posição {})", nulo + 1));
            std::string_view linha = lida->texto;
            if (numero == 1 && linha.substr(0, 3) == "\xEF\xBB\xBF")
                linha.remove_prefix(3);
            if (_utf8)
                verificarUtf8(linha);
            if (aparado(linha).empty())
                continue;
            if (_cabecalho)
                linhaDeDados(linha, numero);
            else
                lerCabecalhoDoArquivo(linha, numero);
        }
    }

    DadosObservados concluir(bool relegivel) &&
    {
        _utf8 = _utf8 && utf8Valido(_foraDoAscii);
        if (!_cabecalho)
            falhar(_arquivo, 0, "o arquivo está vazio");
        if (!_temLinhas)
            falhar(_arquivo, _numeroCabecalho, "o arquivo só tem o cabeçalho, sem casos");
        DadosObservados dados;
        dados.arquivo = _arquivo;
        dados.colunas = _cabecalho->valores;
        dados.comDatas = _cabecalho->formato != Formato::Dias;
        dados.relegivel = relegivel;
        dados.texto = std::make_shared<const std::string>(textoEmUtf8());
        if (temLocais(_cabecalho->formato))
            juntarLocais(dados);
        else
            dados.linhas.push_back(std::move(_locais.front().linhas));
        dados.guardadas.resize(dados.linhas.size(), true);
        if (temLocais(_cabecalho->formato))
            marcarGuardadas(dados);
        return dados;
    }

private:
    // A place as its rows write it, and the rows of it that are kept.
    struct LocalBruto {
        LocalObservado local;
        std::vector<DadosObservados::Linha> linhas;
        bool guardado = false;
        std::size_t juntoA = 0; // the place of `locais` it is, once decoded
    };

    // The bytes past ASCII of each line, every run of them apart from the next by a space as
    // ASCII bytes part them in the line, are checked in blocks: the same answer as checking the
    // lines themselves, on a fraction of the bytes.
    void verificarUtf8(std::string_view linha)
    {
        bool dentro = false;
        for (const char c : linha) {
            const bool alto = static_cast<unsigned char>(c) >= 0x80;
            if (alto)
                _foraDoAscii += c;
            else if (dentro)
                _foraDoAscii += ' ';
            dentro = alto;
        }
        if (dentro)
            _foraDoAscii += ' ';
        if (_foraDoAscii.size() >= blocoUtf8) {
            _utf8 = utf8Valido(_foraDoAscii);
            _foraDoAscii.clear();
        }
    }

    void lerCabecalhoDoArquivo(std::string_view linha, int numero)
    {
        _cabecalho = lerCabecalho(linha, _arquivo, numero);
        _numeroCabecalho = numero;
        if (!temLocais(_cabecalho->formato))
            _locais.push_back({ {}, {}, true, 0 });
    }

    void linhaDeDados(std::string_view linha, int numero)
    {
        _temLinhas = true;
        if (!temLocais(_cabecalho->formato)) {
            guardarLinha(_locais.front(), linha, numero);
            return;
        }
        dividir(linha, _cabecalho->valores.separador, _campos);
        std::optional<LocalObservado> local = localDaLinha(_campos, *_cabecalho);
        if (!local)
            falhar(_arquivo, numero, "a linha não diz de que local é");
        std::string chave = local->nome + '\n' + local->uf;
        if (chave != _ultimaChave) {
            const auto [posicao, novo] = _indice.emplace(chave, _locais.size());
            if (novo) {
                const bool guardar = guarda(*local);
                _locais.push_back({ std::move(*local), {}, guardar, 0 });
            }
            _ultimo = posicao->second;
            _ultimaChave = std::move(chave);
        }
        if (_locais[_ultimo].guardado)
            guardarLinha(_locais[_ultimo], linha, numero);
    }

    void guardarLinha(LocalBruto& local, std::string_view linha, int numero)
    {
        local.linhas.push_back({ _bruto.size(), linha.size(), numero });
        _bruto += linha;
    }

    // Whether the rows of a place first seen are kept, whichever way its bytes read.
    bool guarda(const LocalObservado& bruto)
    {
        const std::vector<LocalObservado> leituras = leiturasPossiveis(bruto);
        const auto alguma
            = [&](auto&& serve) { return std::any_of(leituras.begin(), leituras.end(), serve); };
        switch (_guarda.modo) {
        case Guarda::Modo::Todos:
            return true;
        case Guarda::Modo::Primeiro:
            if (_chavesDoPrimeiro.empty()) {
                for (const LocalObservado& l : leituras)
                    _chavesDoPrimeiro.push_back(chaveDe(l));
                return true;
            }
            return alguma([&](const LocalObservado& l) {
                return std::find(_chavesDoPrimeiro.begin(), _chavesDoPrimeiro.end(), chaveDe(l))
                    != _chavesDoPrimeiro.end();
            });
        case Guarda::Modo::Procurado:
            return alguma([&](const LocalObservado& l) {
                return peloCodigo(l, _guarda.valor) || peloNome(l, _guarda.valor)
                    || peloNomeEUf(l, _guarda.valor);
            });
        case Guarda::Modo::Chave:
            return alguma([&](const LocalObservado& l) { return chaveDe(l) == _guarda.valor; });
        }
        return true;
    }

    // The kept rows' bytes in UTF-8, the rows pointing into them.
    std::string textoEmUtf8()
    {
        if (_utf8)
            return std::move(_bruto);
        std::string texto;
        for (LocalBruto& local : _locais)
            for (DadosObservados::Linha& l : local.linhas) {
                const std::size_t inicio = texto.size();
                texto += windows1252ParaUtf8(std::string_view(_bruto).substr(l.inicio, l.tamanho));
                l = { inicio, texto.size() - inicio, l.numero };
            }
        return texto;
    }

    // The places decoded; those whose names fold to one are one place, as its first row wrote
    // it, with the rows of all in file order.
    void juntarLocais(DadosObservados& dados)
    {
        std::unordered_map<std::string, std::size_t> indice;
        for (LocalBruto& bruto : _locais) {
            LocalObservado local = decodificado(bruto.local, _utf8);
            const auto [posicao, novo] = indice.emplace(chaveDe(local), dados.locais.size());
            bruto.juntoA = posicao->second;
            if (novo) {
                dados.locais.push_back(std::move(local));
                dados.linhas.push_back(std::move(bruto.linhas));
                continue;
            }
            std::vector<DadosObservados::Linha>& linhas = dados.linhas[posicao->second];
            linhas.insert(linhas.end(), bruto.linhas.begin(), bruto.linhas.end());
            std::sort(linhas.begin(), linhas.end(),
                [](const auto& a, const auto& b) { return a.numero < b.numero; });
        }
    }

    // A place is kept when every one of its ways of writing was.
    void marcarGuardadas(DadosObservados& dados) const
    {
        for (const LocalBruto& bruto : _locais)
            if (!bruto.guardado) {
                dados.guardadas[bruto.juntoA] = false;
                dados.linhas[bruto.juntoA].clear();
            }
    }

    const std::string& _arquivo;
    Guarda _guarda;
    std::vector<std::string> _chavesDoPrimeiro;
    std::optional<Cabecalho> _cabecalho;
    int _numeroCabecalho = 0;
    bool _utf8 = true;
    std::string _foraDoAscii; // not yet checked
    bool _temLinhas = false;
    std::string _bruto;
    std::vector<LocalBruto> _locais;
    std::unordered_map<std::string, std::size_t> _indice;
    std::string _ultimaChave;
    std::size_t _ultimo = 0;
    std::vector<std::string> _campos;
};

DadosObservados lerArquivo(const std::string& arquivo, const Guarda& guarda)
{
    try {
        LeitorLinhas leitor(arquivo, OpcoesLeitor { tamanhoMaximoLinha, true });
        LeituraObservada leitura(arquivo, guarda);
        leitura.ler(leitor);
        return std::move(leitura).concluir(arquivo != "-" && leitor.arquivoComum());
    } catch (const ErroLeitura& e) {
        switch (e.tipo()) {
        case ErroLeitura::Tipo::NaoExiste:
        case ErroLeitura::Tipo::Pasta:
            falhar(arquivo, 0, e.what());
        case ErroLeitura::Tipo::Abertura:
            falhar(arquivo, 0, fmt::format("o arquivo não pôde ser aberto ({})", e.what()));
        case ErroLeitura::Tipo::Leitura:
            break;
        }
        falhar(arquivo, 0, "o arquivo não pôde ser lido até o fim");
    }
}

} // namespace

ErroDadosObservados::ErroDadosObservados(const std::string& mensagem, int linha)
    : std::runtime_error(controlesEscapados(mensagem))
    , _linha(linha)
{ }

std::string nomeComparavel(std::string_view nome)
{
    std::string saida;
    nome = aparado(nome);
    for (std::size_t k = 0; k < nome.size(); ++k) {
        const auto byte = static_cast<unsigned char>(nome[k]);
        // ’ and ‘, as a spreadsheet writes the apostrophe of "Olho d'Água".
        if (byte == 0xE2 && nome.substr(k, 2) == "\xE2\x80"
            && (nome.substr(k + 2, 1) == "\x98" || nome.substr(k + 2, 1) == "\x99")) {
            saida += '\'';
            k += 2;
            continue;
        }
        if (byte == 0xC3 && k + 1 < nome.size()) {
            const unsigned codigo = 0xC0 + (static_cast<unsigned char>(nome[k + 1]) & 0x3F);
            if (const char base = letraBase(codigo)) {
                saida += base;
                ++k;
                continue;
            }
        }
        saida += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : nome[k];
    }
    return saida;
}

DadosObservados lerDadosObservados(
    const std::string& arquivo, const std::optional<std::string>& local)
{
    if (local && !aparado(*local).empty())
        return lerArquivo(arquivo, { Guarda::Modo::Procurado, nomeComparavel(*local) });
    return lerArquivo(arquivo, { Guarda::Modo::Primeiro, {} });
}

DadosObservados lerTextoObservado(std::string_view texto, const std::string& arquivo)
{
    LeitorLinhas leitor = LeitorLinhas::deTexto(texto, { tamanhoMaximoLinha, true });
    LeituraObservada leitura(arquivo, { Guarda::Modo::Todos, {} });
    leitura.ler(leitor);
    return std::move(leitura).concluir(false);
}

namespace {

// The file read again for the rows of a place it did not keep; raises when it cannot be read
// again or its places are no longer those read before.
DadosObservados relidosParaOLocal(const DadosObservados& dados, std::size_t local)
{
    const std::string& rotulo = dados.locais.at(local).rotulo;
    if (!dados.relegivel)
        falhar(dados.arquivo, 0,
            fmt::format(
                "as linhas de {} não foram guardadas, e a entrada não pode ser lida de novo",
                rotulo));
    DadosObservados relidos
        = lerArquivo(dados.arquivo, { Guarda::Modo::Chave, chaveDe(dados.locais[local]) });
    const auto mesmoRotulo
        = [](const LocalObservado& a, const LocalObservado& b) { return a.rotulo == b.rotulo; };
    if (!std::equal(dados.locais.begin(), dados.locais.end(), relidos.locais.begin(),
            relidos.locais.end(), mesmoRotulo)
        || !relidos.guardadas[local])
        falhar(dados.arquivo, 0,
            fmt::format("o arquivo mudou desde que foi lido; as linhas de {} não estão mais nele "
                        "como antes",
                rotulo));
    return relidos;
}

} // namespace

void guardarLinhasDoLocal(DadosObservados& dados, std::size_t local)
{
    if (!dados.guardadas.at(local))
        dados = relidosParaOLocal(dados, local);
}

std::vector<LinhaObservada> linhasDoLocal(const DadosObservados& dados, std::size_t local)
{
    if (!dados.guardadas.at(local))
        return linhasDoLocal(relidosParaOLocal(dados, local), local);
    std::vector<LinhaObservada> saida;
    const std::string_view texto = dados.texto ? std::string_view(*dados.texto) : "";
    std::vector<std::string> partes;
    for (const DadosObservados::Linha& l : dados.linhas.at(local)) {
        dividir(texto.substr(l.inicio, l.tamanho), dados.colunas.separador, partes);
        saida.push_back(lerLinha(partes, l.numero, dados));
    }
    return saida;
}

std::size_t escolherLocal(const DadosObservados& dados, const std::string& nome)
{
    const std::string procurado = nomeComparavel(nome);
    const std::size_t total = dados.locais.size();
    std::vector<std::size_t> achados;
    const auto procurar = [&](auto&& serve) {
        for (std::size_t k = 0; k < total; ++k)
            if (serve(dados.locais[k]))
                achados.push_back(k);
    };
    for (const auto forma : { peloCodigo, peloNome, peloNomeEUf })
        if (achados.empty())
            procurar([&](const LocalObservado& l) { return forma(l, procurado); });
    const auto barra = procurado.rfind('/');
    if (achados.size() == 1)
        return achados.front();
    if (achados.size() > 1)
        throw ErroDadosObservados(
            fmt::format("Dados observados \"{}\": há {} locais chamados \"{}\"; escolha um com "
                        "\"Nome/UF\" ou o código do IBGE: {}.",
                dados.arquivo, achados.size(), nome, listaDeLocais(dados, achados)),
            0);

    std::vector<std::pair<std::pair<bool, std::size_t>, std::size_t>> proximos;
    // Nearest first: names that hold what was typed, then by edit distance.
    for (std::size_t k = 0; k < total; ++k) {
        const LocalObservado& l = dados.locais[k];
        const std::string alvo = nomeComparavel(barra != std::string::npos ? l.rotulo
                : l.nome.empty()                                           ? l.uf
                                                                           : l.nome);
        proximos.push_back(
            { { alvo.find(procurado) == std::string::npos, distancia(procurado, alvo) }, k });
    }
    std::sort(proximos.begin(), proximos.end());
    std::vector<std::size_t> candidatos;
    for (const auto& p : proximos)
        candidatos.push_back(p.second);
    throw ErroDadosObservados(
        fmt::format("Dados observados \"{}\": não há local \"{}\" no arquivo; "
                    "os mais parecidos dos {}: {}.",
            dados.arquivo, nome, total, listaDeLocais(dados, candidatos)),
        0);
}

SerieObservada serieObservada(
    const DadosObservados& dados, const std::optional<std::string>& local, const OpcoesDia0& opcoes)
{
    SerieObservada serie;
    const std::size_t escolhido = indiceDoLocal(dados, local);
    if (!dados.locais.empty())
        serie.local = dados.locais[escolhido].rotulo;
    const std::string deQuem = serie.local.empty() ? "" : " de " + serie.local;
    std::vector<LinhaObservada> linhas = linhasDoLocal(dados, escolhido);
    ordenarPorDia(linhas, dados, deQuem);

    const LimitesDias limites = limitesDosDias(opcoes, dados);
    const auto depoisDoFim = std::find_if(linhas.begin(), linhas.end(),
        [&](const auto& l) { return limites.fim && l.dia > *limites.fim; });
    const auto primeiro = std::find_if(linhas.begin(), depoisDoFim, [&](const auto& l) {
        return (!limites.inicio || l.dia >= *limites.inicio) && l.casos >= opcoes.minimoCasos;
    });
    if (primeiro == depoisDoFim) {
        const std::string desde
            = limites.inicio ? " a partir de " + textoData(*limites.inicio) : "";
        const std::string ate = !limites.fim ? ""
            : dados.comDatas                 ? " até " + textoData(*limites.fim)
                                             : fmt::format(" até o dia {}", *limites.fim);
        falhar(dados.arquivo, 0,
            fmt::format("nenhum dia{}{}{} tem {} caso{} ou mais; não há dia 0 para a série", desde,
                ate, deQuem, opcoes.minimoCasos, opcoes.minimoCasos == 1 ? "" : "s"));
    }
    if (dados.comDatas)
        serie.dia0 = textoData(primeiro->dia);

    const PontosCorrigidos corrigidos = corrigirQuedas({ primeiro, depoisDoFim });
    for (const auto& [dia, casos] : corrigidos.pontos)
        serie.pontos.emplace_back(dia - primeiro->dia, static_cast<double>(casos));
    serie.correcoes = corrigidos.correcoes;
    serie.maiorCorrecao = corrigidos.maiorCorrecao;
    if (const LinhaObservada* populacao = linhaDosHabitantes(linhas, dados.arquivo, deQuem)) {
        serie.habitantes = static_cast<int>(*populacao->habitantes);
        serie.colunaPopulacao = std::string(populacao->colunaHabitantes);
    }
    return serie;
}
