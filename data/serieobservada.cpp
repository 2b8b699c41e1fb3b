#include "serieobservada.h"

#include "errogravacao.h"
#include "utf8.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace gregorian = boost::gregorian;

// The largest population "Nº de habitantes" holds (8 digits).
constexpr long long habitantesMaximo = 99'999'999;
// Candidates a message lists for a place not found.
constexpr std::size_t candidatosMostrados = 5;

const gregorian::date epoca(1970, 1, 1);

[[noreturn]] void falhar(const std::string& arquivo, int linha, const std::string& motivo)
{
    if (linha > 0)
        throw ErroDadosObservados(
            fmt::format("Dados observados \"{}\", linha {}: {}.", arquivo, linha, motivo), linha);
    throw ErroDadosObservados(fmt::format("Dados observados \"{}\": {}.", arquivo, motivo), 0);
}

[[noreturn]] void falharDuas(
    const std::string& arquivo, int primeira, int segunda, const std::string& motivo)
{
    throw ErroDadosObservados(fmt::format("Dados observados \"{}\", linhas {} e {}: {}.", arquivo,
                                  primeira, segunda, motivo),
        primeira);
}

// Every Latin-1 byte is the code point of the same value.
std::string latin1ParaUtf8(std::string_view texto)
{
    std::string saida;
    saida.reserve(texto.size() + texto.size() / 8);
    for (const char c : texto) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            saida += c;
        } else {
            saida += static_cast<char>(0xC0 | (byte >> 6));
            saida += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return saida;
}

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
    const auto igual = [&](std::string_view nome) {
        return campo.size() == nome.size()
            && std::equal(campo.begin(), campo.end(), nome.begin(),
                [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    };
    return campo.empty() || igual("na") || igual("null");
}

// One line split at `separador`; a field in double quotes may hold the separator, "" is a quote.
// A missing value becomes empty, quoted or not.
std::vector<std::string> campos(std::string_view linha, char separador)
{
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
    static const char tabela[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
                                 "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
    return tabela[codigo - 0xC0];
}

enum class Formato { Dias, Datas, Ministerio, MinisterioEstados, CasoCsv, SerieMunicipios };

// A layout: how a message names it, the columns that make it known (as its files name them)
// and, among them, those of the day and of the cumulative cases.
struct Leiaute {
    Formato formato;
    const char* nome;
    std::vector<const char*> exigidas;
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
    DadosObservados::Colunas valores;
};

// The header's columns by lower-case name.
class IndiceColunas {
public:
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
                c.valores.nomesHabitantes.emplace_back(nome);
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
    try {
        const gregorian::date data(static_cast<unsigned short>(*ano),
            static_cast<unsigned short>(*mes), static_cast<unsigned short>(*dia));
        return static_cast<int>((data - epoca).days());
    } catch (const std::out_of_range&) {
        falhar(arquivo, linha, fmt::format("a data \"{}\" não existe", texto));
    }
}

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
    const auto significativos = digitos.find_first_not_of('0');
    if (significativos != std::string::npos && digitos.size() - significativos > 15)
        falhar(arquivo, linha, fmt::format("o número de {} \"{}\" é grande demais", oQue, texto));
    return std::stoll(digitos);
}

const std::string& campo(const std::vector<std::string>& linha, int coluna)
{
    static const std::string vazio;
    return coluna >= 0 && coluna < static_cast<int>(linha.size()) ? linha[coluna] : vazio;
}

// Edit distance, to list the names nearest to one not found.
std::size_t distancia(const std::string& a, const std::string& b)
{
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
    return anterior[b.size()];
}

std::string listaDeLocais(const DadosObservados& dados, std::vector<std::size_t> indices)
{
    const std::size_t total = indices.size();
    indices.resize(std::min(total, candidatosMostrados));
    std::string lista;
    for (const std::size_t k : indices)
        lista += (lista.empty() ? "" : ", ") + dados.locais[k].rotulo;
    if (total > indices.size())
        lista += fmt::format(" e mais {}", total - indices.size());
    return lista;
}

std::string lerEntrada(const std::string& arquivo)
{
    if (arquivo == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    struct stat estado { };
    if (::stat(arquivo.c_str(), &estado) == 0 && S_ISDIR(estado.st_mode))
        falhar(arquivo, 0, "é uma pasta, não um arquivo");
    errno = 0;
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) {
        const int codigo = errno;
        falhar(arquivo, 0,
            codigo == ENOENT ? std::string("o arquivo não existe")
                             : fmt::format("o arquivo não pôde ser aberto ({})",
                                 ErroGravacao::motivoDoSistema(codigo)));
    }
    std::ostringstream bytes;
    bytes << entrada.rdbuf();
    if (entrada.bad())
        falhar(arquivo, 0, "o arquivo não pôde ser lido até o fim");
    return bytes.str();
}

// The text as UTF-8: a byte order mark dropped, Latin-1 bytes converted.
std::string emUtf8(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return utf8Valido(bytes) ? std::string(bytes) : latin1ParaUtf8(bytes);
}

bool temLocais(Formato formato)
{
    return formato != Formato::Dias && formato != Formato::Datas;
}

Cabecalho lerCabecalho(std::string_view linha, const std::string& arquivo, int numero)
{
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
    const std::string sufixo = '/' + local.uf;
    if (!local.uf.empty() && local.nome.size() > sufixo.size()
        && local.nome.compare(local.nome.size() - sufixo.size(), sufixo.size(), sufixo) == 0)
        local.nome.erase(local.nome.size() - sufixo.size());
    if (local.nome == "TOTAL")
        local.nome.clear();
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
    local.rotulo = local.nome.empty() ? local.uf
        : local.uf.empty()            ? local.nome
                                      : local.nome + '/' + local.uf;
    return local;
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
            lida.colunaHabitantes = static_cast<int>(k);
            break;
        }
    return lida;
}

// The index of the place asked; 0 for a file of one series.
std::size_t indiceDoLocal(const DadosObservados& dados, const std::optional<std::string>& local)
{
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
    std::stable_sort(
        linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.dia < b.dia; });
    for (std::size_t k = 1; k < linhas.size(); ++k)
        if (linhas[k].dia == linhas[k - 1].dia) {
            const auto [primeira, segunda] = std::minmax(linhas[k - 1].numero, linhas[k].numero);
            falharDuas(dados.arquivo, primeira, segunda,
                dados.comDatas ? fmt::format(
                    "duas linhas{} com a mesma data, {}", deQuem, textoData(linhas[k].dia))
                               : fmt::format("duas linhas com o mesmo dia, {}", linhas[k].dia));
        }
}

// The first and last days the options allow, as the rows count days.
struct LimitesDias {
    std::optional<int> inicio;
    std::optional<int> fim;
};

std::optional<int> dataDeInicio(const OpcoesDia0& opcoes, const DadosObservados& dados)
{
    if (!opcoes.inicio)
        return std::nullopt;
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
            if (!correcao && k + 1 < dias.size() && dias[k + 1].casos >= anterior) {
                ++descartados;
                continue;
            }
            for (std::size_t j = 0; !correcao && j < saida.pontos.size(); ++j)
                if (saida.pontos[j].second > casos) {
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

// The most recent row that gives the population.
std::optional<int> habitantesDe(const std::vector<LinhaObservada>& linhas,
    const std::string& arquivo, const std::string& deQuem)
{
    const auto com = std::find_if(
        linhas.rbegin(), linhas.rend(), [](const auto& l) { return l.habitantes.has_value(); });
    if (com == linhas.rend())
        return std::nullopt;
    if (*com->habitantes > habitantesMaximo)
        falhar(arquivo, com->numero,
            fmt::format("a população{} ({}) tem mais de 8 dígitos, o que cabe em \"Nº de "
                        "habitantes\"",
                deQuem, *com->habitantes));
    return static_cast<int>(*com->habitantes);
}

// The column of the population habitantesDe takes; empty for none.
std::string colunaDaPopulacao(
    const std::vector<LinhaObservada>& linhas, const DadosObservados::Colunas& colunas)
{
    const auto com = std::find_if(
        linhas.rbegin(), linhas.rend(), [](const auto& l) { return l.habitantes.has_value(); });
    return com == linhas.rend()
        ? std::string()
        : colunas.nomesHabitantes.at(static_cast<std::size_t>(com->colunaHabitantes));
}

} // namespace

std::string nomeComparavel(std::string_view nome)
{
    std::string saida;
    nome = aparado(nome);
    for (std::size_t k = 0; k < nome.size(); ++k) {
        const auto byte = static_cast<unsigned char>(nome[k]);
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

DadosObservados lerDadosObservados(const std::string& arquivo)
{
    return lerTextoObservado(lerEntrada(arquivo), arquivo);
}

DadosObservados lerTextoObservado(std::string_view bytes, const std::string& arquivo)
{
    const auto texto = std::make_shared<const std::string>(emUtf8(bytes));
    DadosObservados dados;
    dados.arquivo = arquivo;
    dados.texto = texto;
    std::optional<Cabecalho> cabecalho;
    int numero = 0;
    int numeroCabecalho = 0;
    std::map<std::pair<std::string, std::string>, std::size_t> indiceLocal;
    for (std::size_t inicio = 0; inicio < texto->size();) {
        const std::size_t fim = std::min(texto->find('\n', inicio), texto->size());
        const std::string_view linha(texto->data() + inicio, fim - inicio);
        const DadosObservados::Linha lida { inicio, fim - inicio, ++numero };
        inicio = fim + 1;
        if (aparado(linha).empty())
            continue;
        if (!cabecalho) {
            cabecalho = lerCabecalho(linha, arquivo, numero);
            numeroCabecalho = numero;
            dados.colunas = cabecalho->valores;
            dados.comDatas = cabecalho->formato != Formato::Dias;
            if (!temLocais(cabecalho->formato))
                dados.linhas.emplace_back();
            continue;
        }
        if (!temLocais(cabecalho->formato)) {
            dados.linhas.front().push_back(lida);
            continue;
        }
        std::optional<LocalObservado> local
            = localDaLinha(campos(linha, dados.colunas.separador), *cabecalho);
        if (!local)
            falhar(arquivo, numero, "a linha não diz de que local é");
        const auto chave = std::make_pair(nomeComparavel(local->nome), nomeComparavel(local->uf));
        auto [posicao, novo] = indiceLocal.emplace(chave, dados.locais.size());
        if (novo) {
            dados.locais.push_back(std::move(*local));
            dados.linhas.emplace_back();
        }
        dados.linhas[posicao->second].push_back(lida);
    }
    if (!cabecalho)
        falhar(arquivo, 0, "o arquivo está vazio");
    if (std::all_of(dados.linhas.begin(), dados.linhas.end(),
            [](const auto& linhas) { return linhas.empty(); }))
        falhar(arquivo, numeroCabecalho, "o arquivo só tem o cabeçalho, sem casos");
    return dados;
}

std::vector<LinhaObservada> linhasDoLocal(const DadosObservados& dados, std::size_t local)
{
    std::vector<LinhaObservada> saida;
    const std::string_view texto = dados.texto ? std::string_view(*dados.texto) : "";
    for (const DadosObservados::Linha& l : dados.linhas.at(local))
        saida.push_back(lerLinha(
            campos(texto.substr(l.inicio, l.tamanho), dados.colunas.separador), l.numero, dados));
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
    if (soDigitos(procurado)) {
        // The panel gives 6 digits of the municipality's code, caso.csv all 7.
        procurar([&](const LocalObservado& l) {
            return l.codigoIbge == procurado
                || (l.codigoIbge.size() == 6 && procurado.size() == 7
                    && procurado.compare(0, 6, l.codigoIbge) == 0)
                || (l.codigoIbge.size() == 7 && procurado.size() == 6
                    && l.codigoIbge.compare(0, 6, procurado) == 0);
        });
    }
    if (achados.empty())
        procurar([&](const LocalObservado& l) {
            return nomeComparavel(l.nome.empty() ? l.uf : l.nome) == procurado;
        });
    const auto barra = procurado.rfind('/');
    if (achados.empty() && barra != std::string::npos) {
        const std::string municipio = std::string(aparado(procurado.substr(0, barra)));
        const std::string uf = std::string(aparado(procurado.substr(barra + 1)));
        procurar([&](const LocalObservado& l) {
            return nomeComparavel(l.nome) == municipio && nomeComparavel(l.uf) == uf;
        });
    }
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
    serie.habitantes = habitantesDe(linhas, dados.arquivo, deQuem);
    serie.colunaPopulacao = colunaDaPopulacao(linhas, dados.colunas);
    return serie;
}
