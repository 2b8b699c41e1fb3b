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

// One line split at `separador`; a field in double quotes may hold the separator, "" is a quote.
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
    for (std::string& campo : saida)
        campo = std::string(aparado(campo));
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

enum class Formato { Dias, Datas, Ministerio, CasoCsv };

// The columns a layout uses; -1 for one it may lack.
struct Colunas {
    Formato formato = Formato::Dias;
    char separador = ';';
    int tempo = -1; // dia, data or date
    int casos = -1;
    int uf = -1;
    int municipio = -1;
    int regiao = -1;
    int codigoMunicipio = -1;
    int codigoUf = -1;
    int tipoLocal = -1;
    int habitantes = -1;
    int maior() const
    {
        return std::max({ tempo, casos, uf, municipio, regiao, codigoMunicipio, codigoUf, tipoLocal,
            habitantes });
    }
};

std::optional<Colunas> reconhecer(const std::vector<std::string>& cabecalho, char separador)
{
    std::map<std::string, int> indice;
    for (std::size_t k = 0; k < cabecalho.size(); ++k)
        indice.emplace(minusculas(cabecalho[k]), static_cast<int>(k));
    const auto coluna = [&](const char* nome) {
        const auto achada = indice.find(nome);
        return achada == indice.end() ? -1 : achada->second;
    };
    const auto todas = [&](std::initializer_list<const char*> nomes) {
        return std::all_of(
            nomes.begin(), nomes.end(), [&](const char* n) { return coluna(n) >= 0; });
    };
    Colunas c;
    c.separador = separador;
    if (todas({ "estado", "municipio", "data", "casosacumulado" })) {
        c.formato = Formato::Ministerio;
        c.tempo = coluna("data");
        c.casos = coluna("casosacumulado");
        c.uf = coluna("estado");
        c.municipio = coluna("municipio");
        c.regiao = coluna("regiao");
        c.codigoMunicipio = coluna("codmun");
        c.codigoUf = coluna("coduf");
        c.habitantes = coluna("populacaotcu2019");
    } else if (todas({ "date", "state", "city", "confirmed" })) {
        c.formato = Formato::CasoCsv;
        c.tempo = coluna("date");
        c.casos = coluna("confirmed");
        c.uf = coluna("state");
        c.municipio = coluna("city");
        c.tipoLocal = coluna("place_type");
        c.codigoMunicipio = coluna("city_ibge_code");
        c.habitantes = coluna("estimated_population");
    } else if (todas({ "data", "casos" })) {
        c.formato = Formato::Datas;
        c.tempo = coluna("data");
        c.casos = coluna("casos");
    } else if (todas({ "dia", "casos" })) {
        c.formato = Formato::Dias;
        c.tempo = coluna("dia");
        c.casos = coluna("casos");
    } else {
        return std::nullopt;
    }
    return c;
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
    std::string convertido;
    if (!utf8Valido(bytes)) {
        convertido = latin1ParaUtf8(bytes);
        bytes = convertido;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }

    DadosObservados dados;
    dados.arquivo = arquivo;
    std::optional<Colunas> colunas;
    int numero = 0;
    int numeroCabecalho = 0;
    std::map<std::pair<std::string, std::string>, std::size_t> indiceLocal;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        auto fim = bytes.find('\n', inicio);
        if (fim == std::string_view::npos)
            fim = bytes.size();
        const std::string_view texto = bytes.substr(inicio, fim - inicio);
        inicio = fim + 1;
        ++numero;
        if (aparado(texto).empty())
            continue;
        if (!colunas) {
            numeroCabecalho = numero;
            for (const char separador : { ',', ';', '\t' })
                if ((colunas = reconhecer(campos(texto, separador), separador)))
                    break;
            if (!colunas)
                falhar(arquivo, numero,
                    "o cabeçalho não tem as colunas de um formato conhecido (dia;casos, "
                    "data;casos, o painel do Ministério da Saúde ou o caso.csv)");
            dados.comDatas = colunas->formato != Formato::Dias;
            if (colunas->formato == Formato::Dias || colunas->formato == Formato::Datas)
                dados.linhas.emplace_back();
            continue;
        }
        const std::vector<std::string> linha = campos(texto, colunas->separador);
        if (static_cast<int>(linha.size()) <= colunas->maior())
            falhar(arquivo, numero,
                fmt::format("faltam colunas: a linha tem {} e o cabeçalho pede {}", linha.size(),
                    colunas->maior() + 1));
        DadosObservados::Linha lida;
        lida.numero = numero;
        const std::string& tempo = campo(linha, colunas->tempo);
        if (colunas->formato == Formato::Dias) {
            if (tempo.empty())
                falhar(arquivo, numero, "falta o número do dia");
            if (!soDigitos(tempo) || tempo.size() > 6)
                falhar(arquivo, numero,
                    fmt::format("o dia \"{}\" não é um número inteiro a partir de 0", tempo));
            lida.dia = std::stoi(tempo);
        } else {
            lida.dia = lerData(tempo, arquivo, numero);
        }
        lida.casos = lerInteiro(campo(linha, colunas->casos), "casos", arquivo, numero);
        const std::string& habitantes = campo(linha, colunas->habitantes);
        if (!habitantes.empty())
            lida.habitantes = lerInteiro(habitantes, "habitantes", arquivo, numero);

        if (colunas->formato == Formato::Dias || colunas->formato == Formato::Datas) {
            dados.linhas.front().push_back(lida);
            continue;
        }
        LocalObservado local;
        local.uf = campo(linha, colunas->uf);
        const bool estadual = campo(linha, colunas->tipoLocal) == "state";
        if (!estadual)
            local.nome = campo(linha, colunas->municipio);
        // A state's row gives the state's code; the panel keeps it apart, caso.csv does not.
        local.codigoIbge = campo(linha,
            local.nome.empty() && colunas->codigoUf >= 0 ? colunas->codigoUf
                                                         : colunas->codigoMunicipio);
        if (local.nome.empty() && local.uf.empty())
            local.nome = campo(linha, colunas->regiao);
        if (local.nome.empty() && local.uf.empty())
            falhar(arquivo, numero, "a linha não diz de que local é");
        local.rotulo = local.nome.empty() ? local.uf
            : local.uf.empty()            ? local.nome
                                          : local.nome + '/' + local.uf;
        const auto chave = std::make_pair(nomeComparavel(local.nome), nomeComparavel(local.uf));
        auto [posicao, novo] = indiceLocal.emplace(chave, dados.locais.size());
        if (novo) {
            dados.locais.push_back(std::move(local));
            dados.linhas.emplace_back();
        }
        dados.linhas[posicao->second].push_back(lida);
    }
    if (!colunas)
        falhar(arquivo, 0, "o arquivo está vazio");
    if (std::all_of(dados.linhas.begin(), dados.linhas.end(),
            [](const auto& linhas) { return linhas.empty(); }))
        falhar(arquivo, numeroCabecalho, "o arquivo só tem o cabeçalho, sem casos");
    return dados;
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
    const std::string& arquivo = dados.arquivo;
    SerieObservada serie;
    std::size_t escolhido = 0;
    if (dados.locais.empty()) {
        if (local && !aparado(*local).empty())
            falhar(arquivo, 0,
                fmt::format("o arquivo tem uma só série, sem coluna de local para escolher \"{}\"",
                    *local));
    } else if (local && !aparado(*local).empty()) {
        escolhido = escolherLocal(dados, *local);
    } else if (dados.locais.size() > 1) {
        std::vector<std::size_t> todos(dados.locais.size());
        for (std::size_t k = 0; k < todos.size(); ++k)
            todos[k] = k;
        falhar(arquivo, 0,
            fmt::format("o arquivo tem {} locais; escolha um: {}", todos.size(),
                listaDeLocais(dados, todos)));
    }
    if (!dados.locais.empty())
        serie.local = dados.locais[escolhido].rotulo;
    const std::string deQuem = serie.local.empty() ? "" : " de " + serie.local;

    std::vector<DadosObservados::Linha> linhas = dados.linhas[escolhido];
    std::stable_sort(
        linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.dia < b.dia; });
    for (std::size_t k = 1; k < linhas.size(); ++k)
        if (linhas[k].dia == linhas[k - 1].dia) {
            const auto [primeira, segunda] = std::minmax(linhas[k - 1].numero, linhas[k].numero);
            falharDuas(arquivo, primeira, segunda,
                dados.comDatas ? fmt::format(
                    "duas linhas{} com a mesma data, {}", deQuem, textoData(linhas[k].dia))
                               : fmt::format("duas linhas com o mesmo dia, {}", linhas[k].dia));
        }

    std::optional<int> inicio;
    if (opcoes.inicio) {
        if (!dados.comDatas)
            falhar(arquivo, 0,
                "o arquivo dá números de dias, não datas; uma data de início não se aplica");
        try {
            inicio = lerData(*opcoes.inicio, "", 0);
        } catch (const ErroDadosObservados&) {
            throw ErroDadosObservados(
                fmt::format(
                    "A data de início \"{}\" não é uma data válida (AAAA-MM-DD).", *opcoes.inicio),
                0);
        }
    }
    const auto primeiro = std::find_if(linhas.begin(), linhas.end(), [&](const auto& l) {
        return (!inicio || l.dia >= *inicio) && l.casos >= opcoes.minimoCasos;
    });
    if (primeiro == linhas.end()) {
        const std::string desde = inicio ? " a partir de " + textoData(*inicio) : "";
        falhar(arquivo, 0,
            fmt::format("nenhum dia{}{} tem {} caso{} ou mais; não há dia 0 para a série", desde,
                deQuem, opcoes.minimoCasos, opcoes.minimoCasos == 1 ? "" : "s"));
    }
    linhas.erase(linhas.begin(), primeiro);
    if (dados.comDatas)
        serie.dia0 = textoData(linhas.front().dia);

    for (std::size_t k = 0; k < linhas.size(); ++k) {
        if (k > 0 && linhas[k].casos < linhas[k - 1].casos) {
            // A reporting correction: a drop of at most max(10, 1 % of the previous value).
            const long long queda = linhas[k - 1].casos - linhas[k].casos;
            const long long limite = std::max(10LL, linhas[k - 1].casos / 100);
            if (queda > limite)
                falhar(arquivo, linhas[k].numero,
                    fmt::format("os casos{} caem de {} (linha {}) para {}, uma queda de {}, maior "
                                "que uma correção de notificação (até {})",
                        deQuem, linhas[k - 1].casos, linhas[k - 1].numero, linhas[k].casos, queda,
                        limite));
            ++serie.correcoes;
        }
        serie.pontos.emplace_back(
            linhas[k].dia - linhas.front().dia, static_cast<double>(linhas[k].casos));
    }

    const auto comHabitantes = std::find_if(
        linhas.rbegin(), linhas.rend(), [](const auto& l) { return l.habitantes.has_value(); });
    if (comHabitantes != linhas.rend()) {
        if (*comHabitantes->habitantes > habitantesMaximo)
            falhar(arquivo, comHabitantes->numero,
                fmt::format("a população{} ({}) tem mais de 8 dígitos, o que cabe em \"Nº de "
                            "habitantes\"",
                    deQuem, *comHabitantes->habitantes));
        serie.habitantes = static_cast<int>(*comHabitantes->habitantes);
    }
    return serie;
}
