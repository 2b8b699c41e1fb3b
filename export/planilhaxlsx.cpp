/*
 * Builds a one-sheet XLSX workbook in memory. Cells are appended as XML text to _celulas in the
 * order of the calls, and novaLinha starts each row; cells carry no references, so their order
 * alone decides their column. bytes() wraps that text in the fixed parts of the package, has
 * libzip pack them into a memory source and reads the finished archive back. It leaves the
 * object's state as it was, and every libzip failure there leaves as ErroPlanilha.
 */
#include "planilhaxlsx.h"

#include <cmath>
#include <ctime>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <memory>
#include <zip.h>

namespace {

constexpr std::string_view declaracaoXml
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The part names here must match the entry names that bytes() passes to adicionar, with a leading
// slash added.
constexpr std::string_view tiposDeConteudo
    = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>";

constexpr std::string_view relacoesDoPacote
    = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/></Relationships>";

// rId1 is the id by which the sheet element in workbook.xml refers to its worksheet; the targets
// are relative to xl/.
constexpr std::string_view relacoesDaPasta
    = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/></Relationships>";

// The smallest style sheet Excel accepts: one font, the two reserved fills, one border and
// the default cell format.
constexpr std::string_view estilos
    = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "</cellStyleXfs>"
      "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
      "xfId=\"0\"/></cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
      "</cellStyles></styleSheet>";

constexpr std::string_view inicioPlanilha
    = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData>";
constexpr std::string_view fimPlanilha = "</sheetData></worksheet>";

// Appends `texto` to `saida` as XML character data. A carriage return goes as a reference,
// which XML readers do not turn into a line feed; the control characters that XML 1.0 cannot
// hold at all become U+FFFD.
void escaparXml(std::string& saida, std::string_view texto)
{
    // Going byte by byte is enough for UTF-8: the bytes of a multibyte character are all 0x80 or
    // above, so none matches a case below.
    for (const char c : texto) {
        switch (c) {
        case '&':
            saida += "&amp;";
            break;
        case '<':
            saida += "&lt;";
            break;
        case '>':
            saida += "&gt;";
            break;
        // Needed because the sheet's name is escaped by this function too and stands inside a
        // quoted attribute.
        case '"':
            saida += "&quot;";
            break;
        case '\r':
            saida += "&#13;";
            break;
        case '\t':
        case '\n':
            saida += c;
            break;
        default:
            // Without the cast, a platform with signed char would see the bytes of an accented
            // letter as negative and replace them.
            if (static_cast<unsigned char>(c) < 0x20)
                saida += "\xEF\xBF\xBD";
            else
                saida += c;
        }
    }
}

std::string motivoZip(int codigo)
{
    if (codigo == ZIP_ER_MEMORY)
        return "memória insuficiente para montar a planilha";
    return fmt::format("falha ao montar a planilha (erro {} da libzip)", codigo);
}

[[noreturn]] void falharZip(zip_error_t* erro)
{
    // The code is read before zip_error_fini releases the error.
    const int codigo = zip_error_code_zip(erro);
    zip_error_fini(erro);
    throw ErroPlanilha(motivoZip(codigo));
}

// For errors kept in the archive: the message is built before the throw, thus before unwinding
// discards the archive that holds the code.
[[noreturn]] void falharZip(zip_t* arquivo)
{
    throw ErroPlanilha(motivoZip(zip_error_code_zip(zip_get_error(arquivo))));
}

[[noreturn]] void falharZip(zip_source_t* fonte)
{
    throw ErroPlanilha(motivoZip(zip_error_code_zip(zip_source_error(fonte))));
}

// Drops one reference; libzip frees the source when the last one goes.
struct LiberarFonte {
    void operator()(zip_source_t* fonte) const { zip_source_free(fonte); }
};
// Frees an archive without writing it, which is what an exception before a successful zip_close
// needs.
struct DescartarZip {
    void operator()(zip_t* arquivo) const { zip_discard(arquivo); }
};

// 1980-01-01 00:00, the earliest time a zip entry holds. libzip turns the time_t back into
// local time, so taking it from local time gives the same entry bytes in every time zone.
std::time_t momentoFixo()
{
    // tm_year counts from 1900, so 80 is 1980, and tm_mon stays 0 for January. A negative tm_isdst
    // lets mktime find out whether daylight saving applied.
    std::tm data {};
    data.tm_year = 80;
    data.tm_mday = 1;
    data.tm_isdst = -1;
    return std::mktime(&data);
}

// libzip only reads the pieces of an entry, though its type is not const.
zip_buffer_fragment_t fragmento(std::string_view dados)
{
    return { reinterpret_cast<zip_uint8_t*>(const_cast<char*>(dados.data())), dados.size() };
}

// Adds one entry made of the pieces, which must live until the archive is closed.
void adicionarPartes(zip_t* arquivo, const char* nome, const zip_buffer_fragment_t* partes,
    zip_uint64_t quantas, zip_uint32_t nivel, std::time_t momento)
{
    // The final 0 leaves the bytes with the caller: libzip does not free them, and reads them only
    // in zip_close.
    zip_source_t* fonte = zip_source_buffer_fragment(arquivo, partes, quantas, 0);
    if (!fonte)
        falharZip(arquivo);
    const zip_int64_t indice = zip_file_add(arquivo, nome, fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        // zip_file_add takes over the source only on success, so it is freed here on failure and
        // must not be freed after this point. The error lives in the archive, so falharZip can
        // still read it.
        zip_source_free(fonte);
        falharZip(arquivo);
    }
    const auto entrada = static_cast<zip_uint64_t>(indice);
    if (zip_set_file_compression(arquivo, entrada, ZIP_CM_DEFLATE, nivel) < 0
        || zip_file_set_mtime(arquivo, entrada, momento, 0) < 0)
        falharZip(arquivo);
}

void adicionar(zip_t* arquivo, const char* nome, const std::string& dados, zip_uint32_t nivel,
    std::time_t momento)
{
    const zip_buffer_fragment_t parte = fragmento(dados);
    adicionarPartes(arquivo, nome, &parte, 1, nivel, momento);
}

std::string xml(std::string_view corpo)
{
    std::string texto(declaracaoXml);
    texto += corpo;
    return texto;
}

} // namespace

PlanilhaXlsx::PlanilhaXlsx(std::string_view nomePlanilha)
    : _nome(nomePlanilha)
{
    std::size_t caracteres = 0;
    // Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx):
    // "Simulação" has 11 bytes but counts as 9.
    for (const char c : nomePlanilha)
        caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Also keeps an empty name away from front() and back() below. 31 characters is Excel's own
    // limit for a sheet name.
    if (caracteres == 0 || caracteres > 31)
        throw std::invalid_argument("o nome da planilha deve ter de 1 a 31 caracteres");
    if (nomePlanilha.find_first_of(":\\/?*[]") != std::string_view::npos
        || nomePlanilha.front() == '\'' || nomePlanilha.back() == '\'')
        throw std::invalid_argument(
            "o nome da planilha não pode ter : \\ / ? * [ ] nem começar ou terminar com '");
}

void PlanilhaXlsx::novaLinha()
{
    // A row is closed only when the next one starts, so the last row stays open until bytes() adds
    // its end tag.
    if (_linhas > 0)
        _celulas += "</row>";
    _celulas += "<row>";
    ++_linhas;
}

// Lets a cell come before the first novaLinha, since a cell outside a row would make the sheet
// invalid.
void PlanilhaXlsx::abrirLinhaSeNecessario()
{
    if (_linhas == 0)
        novaLinha();
}

void PlanilhaXlsx::numero(double valor)
{
    // Checked before a row is opened, so a refused value leaves the sheet's text unchanged.
    if (!std::isfinite(valor))
        throw std::domain_error("uma célula da planilha não aceita um valor que não é finito");
    abrirLinhaSeNecessario();
    // {} is the shortest text that reads back as the same double: at most 24 characters.
    char celula[64];
    // The tags take 14 characters, so at most 14 + 24 = 38 of the 64 are used. format_to writes no
    // terminator; the length comes from the returned pointer.
    const char* fim = fmt::format_to(celula, FMT_COMPILE("<c><v>{}</v></c>"), valor);
    _celulas.append(celula, static_cast<std::size_t>(fim - celula));
}

// If a value is refused, the cells before it have already been added to the row.
void PlanilhaXlsx::numeros(const double* valores, std::size_t quantidade)
{
    for (std::size_t i = 0; i < quantidade; ++i)
        numero(valores[i]);
}

void PlanilhaXlsx::texto(std::string_view utf8)
{
    abrirLinhaSeNecessario();
    // An inline string keeps the text in the cell itself, so the package needs no shared strings
    // part. xml:space keeps leading and trailing spaces.
    _celulas += "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    escaparXml(_celulas, utf8);
    _celulas += "</t></is></c>";
}

void PlanilhaXlsx::vazia()
{
    abrirLinhaSeNecessario();
    // Holds the column, so that the next cell does not move one place to the left.
    _celulas += "<c/>";
}

void PlanilhaXlsx::reservar(std::size_t celulas)
{
    // "<c><v>" and "</v></c>", up to 17 digits, sign, point and exponent, and the row tags.
    _celulas.reserve(_celulas.size() + celulas * 26);
}

std::string PlanilhaXlsx::bytes() const
{
    std::string pasta(declaracaoXml);
    pasta += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"";
    escaparXml(pasta, _nome);
    pasta += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

    // The sheet goes in three pieces, so that its rows are not copied once more.
    const std::string inicio = xml(inicioPlanilha);
    // The end tag of the open row goes into the closing piece, not into _celulas, so this method
    // can stay const and cells can still be added after it.
    const std::string_view fim = _linhas > 0 ? "</row>" : "";
    const std::string fecho = std::string(fim) + std::string(fimPlanilha);
    const zip_buffer_fragment_t planilha[]
        = { fragmento(inicio), fragmento(_celulas), fragmento(fecho) };

    // These strings are only pointed to by the archive's entries, so they must stay alive and
    // unchanged until zip_close.
    const std::string tipos = xml(tiposDeConteudo);
    const std::string relacoes = xml(relacoesDoPacote);
    const std::string relacoesPasta = xml(relacoesDaPasta);
    const std::string estilo = xml(estilos);

    zip_error_t erro;
    zip_error_init(&erro);
    // A null buffer of length 0 starts an empty source in memory, which libzip grows as it writes
    // the archive.
    const std::unique_ptr<zip_source_t, LiberarFonte> memoria(
        zip_source_buffer_create(nullptr, 0, 0, &erro));
    if (!memoria)
        falharZip(&erro);
    // One reference for the archive, which takes it on success, and ours to read the bytes.
    zip_source_keep(memoria.get());
    // Declared after memoria, so that on an exception the archive is discarded before our
    // reference to the source is dropped.
    std::unique_ptr<zip_t, DescartarZip> arquivo(
        zip_open_from_source(memoria.get(), ZIP_TRUNCATE, &erro));
    if (!arquivo) {
        // The failed open took no reference, so the extra one is dropped here; unwinding drops the
        // other through memoria.
        zip_source_free(memoria.get());
        falharZip(&erro);
    }
    zip_error_fini(&erro);

    // Deflate level 1 for the sheet, which is nearly all of the file; the others are tiny.
    const std::time_t momento = momentoFixo();
    // Level 0 asks libzip for the default level of deflate, not for storing without compression.
    constexpr zip_uint32_t nivelPadrao = 0;
    adicionar(arquivo.get(), "[Content_Types].xml", tipos, nivelPadrao, momento);
    adicionar(arquivo.get(), "_rels/.rels", relacoes, nivelPadrao, momento);
    adicionar(arquivo.get(), "xl/workbook.xml", pasta, nivelPadrao, momento);
    adicionar(arquivo.get(), "xl/_rels/workbook.xml.rels", relacoesPasta, nivelPadrao, momento);
    adicionar(arquivo.get(), "xl/styles.xml", estilo, nivelPadrao, momento);
    adicionarPartes(arquivo.get(), "xl/worksheets/sheet1.xml", planilha, 3, 1, momento);

    // Here libzip reads all the pieces, compresses them and writes the archive. On failure the
    // archive is still valid, so its error can be read and DescartarZip frees it; on success it is
    // already freed, and a second release would be a double free.
    if (zip_close(arquivo.get()) < 0)
        falharZip(arquivo.get());
    arquivo.release(); // closed and freed

    // The archive's reference is gone by now; the source lives on through ours and holds the
    // finished file.
    if (zip_source_open(memoria.get()) < 0)
        falharZip(memoria.get());
    zip_stat_t estado;
    zip_stat_init(&estado);
    // The size may be used only when its flag in valid is set, because it decides how much is
    // allocated and read.
    if (zip_source_stat(memoria.get(), &estado) < 0 || !(estado.valid & ZIP_STAT_SIZE)) {
        zip_source_close(memoria.get());
        falharZip(memoria.get());
    }
    std::string dados(static_cast<std::size_t>(estado.size), '\0');
    const zip_int64_t lidos = zip_source_read(memoria.get(), dados.data(), estado.size);
    // Closed before the result is checked, so the error path does not leave the source open.
    zip_source_close(memoria.get());
    // A short read counts as a failure too, since the rest of the string would still be zero
    // bytes.
    if (lidos < 0 || static_cast<zip_uint64_t>(lidos) != estado.size)
        throw ErroPlanilha("falha ao ler a planilha montada na memória");
    return dados;
}
