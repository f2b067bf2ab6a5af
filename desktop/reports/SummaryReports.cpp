/*
 * Produces two PDF summaries, one by branch and one of repeated documents, each by the same path.
 * A query is read once, and its rows go both to a PHP variable file and to an in-memory row list.
 * The file is closed, then the site's script is run on it; if the script or the interpreter is
 * missing, the PDF is drawn here from the row list instead. An old PDF is deleted before either
 * attempt, so the size check afterwards proves that the new run made one. Errors end in a message
 * box and a false result.
 */
#include "SummaryReports.h"

#include "Cp1252.h"
#include "Format.h"
#include "FuncUtils.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Paths.h"
#include "Report.h"
#include "Shell.h"
#include "ShellOpen.h"
#include "UserRights.h"
#include "modString.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStandardPaths>

namespace reports {

using platform::MsgBox;
using platform::Value;


namespace {

const QString kAmount = QStringLiteral("##,##0.00");

// Null and empty become 0.00, so a sum over nothing still prints as an amount.
QString Amount(const Value& v) { return platform::Format(Value(v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble()), kAmount); }
QString Count(const Value& v) { return QString::number(v.IsNull() || v.IsEmpty() ? 0 : v.ToInt64()); }
QString DateText(const Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToDateTime().date().toString("dd/MM/yyyy"); }

// Both sides are quoted, so numbers reach the script as text already formatted.
QString Pair(const QString& key, const QString& value) { return PhpQuoted(key) + " => " + PhpQuoted(value); }

QString DateColumn(const SummaryInput& in, const QString& prefix = QString()) {
    return prefix + (in.byShipment ? "av_dt_emb" : "av_data_emissao");
}

// The date column within the period, by whole days (a time in the column does not count).
QString Period(const SummaryInput& in, QList<Value>& params, const QString& prefix = QString()) {
    // The end is bound as the following day and compared with "<". Values are appended here, so
    // the call must come where the condition stands among the statement's placeholders.
    params << Value(in.start) << Value(in.end.addDays(1));
    return DateColumn(in, prefix) + " >= ? and " + DateColumn(in, prefix) + " < ?";
}

QString Prepared(const QString& name) { return PhpReportFolder() + '/' + name; }

// The old PDF goes first, so that a PDF found afterwards is this run's.
void RemoveOld(const QString& pdf) {
    // Throwing here keeps a PDF that is locked by a viewer from being taken for the new one.
    if (QFileInfo::exists(pdf) && !QFile::remove(pdf))
        throw platform::NumberedError(75, "Erro de acesso ao caminho/arquivo: " + QDir::toNativeSeparators(pdf));
}

void CheckMade(const QString& pdf) {
    // Qt reports size 0 for a file that does not exist, so one test covers both a missing and an
    // empty PDF.
    if (QFileInfo(pdf).size() <= 0)
        throw platform::NumberedError(53, "Arquivo não encontrado: " + QDir::toNativeSeparators(pdf));
}

void Pump() { QCoreApplication::processEvents(); }

// Draws the PDF afresh (the old one deleted first, a missing or empty one an error) and
// asks the shell to open it.
void DrawAndOpen(const QString& pdf, const platform::ReportLayout& layout, const platform::ReportRows& rows, QWidget* owner) {
    RemoveOld(pdf);
    platform::WriteReportPdf(pdf, layout, rows);
    CheckMade(pdf);
    platform::ShellOpen(pdf, 1, QString(), QString(), "open", owner);
}

// Runs the site's script on the variable file just written and opens the PDF it made.
// False, having said why, when the script or the interpreter is missing: the caller then
// draws the summary itself. A script that makes no PDF is an error (NumberedError).
bool RunScriptAndOpen(const QString& script, const QString& pdfName, QWidget* owner) {
    const QString folder = PhpReportFolder();
    // The lookup ignores case because the names differ in it: the same PDF is written as
    // "RelatResuFilial.pdf" in one place and with ".PDF" in another.
    const QString scriptPath = platform::FindPathNoCase(folder, script);
    // The two checks come before RemoveOld, so a false return means that nothing was deleted or
    // run and the caller can still draw the summary.
    if (!QFileInfo(scriptPath).isFile()) {
        MsgBox(kNoSummaryScript.arg(QDir::toNativeSeparators(scriptPath)));
        return false;
    }
    const QString php = PhpInterpreter();
    if (php.isEmpty()) {
        MsgBox(kNoPhpInterpreter);
        return false;
    }
    RemoveOld(platform::FindPathNoCase(folder, pdfName));
    // The variable files open with "<?", the short tag, which php-cli leaves off by default.
    RunAndPoll(php, {QStringLiteral("-d"), QStringLiteral("short_open_tag=On"), scriptPath}, 0, folder);
    // Looked up again after the run, because the script may have created the file in another case
    // than the name searched before.
    const QString pdf = platform::FindPathNoCase(folder, pdfName);
    CheckMade(pdf);
    platform::ShellOpen(pdf, 1, QString(), QString(), "open", owner);
    return true;
}

} // namespace

// Searches the directories of PATH; an empty result means that no interpreter was found, and the
// caller tests for just that.
QString PhpInterpreter() { return QStandardPaths::findExecutable(QStringLiteral("php")); }

// Fills the mask from its right end, so a short number leaves blanks at the left: "12345678000100"
// has 14 characters for 15 places and gives " 12.345.678/0001-00". MaskedCnpj in the risk export
// fills with zeros instead.
QString CnpjMask(const QString& text) {
    const QString mask = QStringLiteral("@@@.@@@.@@@/@@@@-@@");
    QString out = mask;
    int from = text.size() - 1;
    for (int i = mask.size() - 1; i >= 0; --i) {
        if (mask[i] != '@') continue;
        out[i] = from >= 0 ? text[from--] : QChar(' ');
    }
    // Characters beyond the mask's places stand before it.
    return text.left(qMax(0, from + 1)) + out;
}

// Builds a double-quoted PHP literal. Backslash, quote and dollar sign get a backslash, since PHP
// would otherwise end the string or replace a variable inside it: a"b$c becomes "a\"b\$c". Null
// characters are dropped.
QString PhpQuoted(const QString& value) {
    QString out = "\"";
    for (QChar c : value) {
        if (c == QChar(0)) continue;
        if (c == '\\' || c == '"' || c == '$') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Pads the name with its "$" to 19 characters so that the equals signs line up; a longer name is
// not cut.
QString PhpAssignment(const QString& name, const QString& value) {
    return ("$" + name).leftJustified(19, ' ') + "= " + PhpQuoted(value) + ";";
}


struct VarsFile::Impl {
    QFile file;
};

// Starts from an absent file and creates the folder when needed. Either the object owns a file
// open for writing or the constructor throws.
VarsFile::VarsFile(const QString& path) : d_(new Impl) {
    d_->file.setFileName(path);
    if (d_->file.exists() && !d_->file.remove()) {
        // C++ does not run the destructor of an object whose constructor throws, so the private
        // part has to be released by hand here and below.
        delete d_;
        throw platform::NumberedError(75, "Erro de acesso ao caminho/arquivo: " + QDir::toNativeSeparators(path));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!d_->file.open(QIODevice::WriteOnly)) {
        // The text is copied before the delete, because the file object that holds it goes away
        // with d_.
        const QString why = d_->file.errorString();
        delete d_;
        throw platform::NumberedError(75, "Erro de acesso ao caminho/arquivo: " + QDir::toNativeSeparators(path) + " (" + why + ")");
    }
}

// Also closes the file when an exception leaves the writing block, but reports nothing; write
// errors are only raised by Line and Close.
VarsFile::~VarsFile() {
    d_->file.close();
    delete d_;
}

// Writes one line in code page 1252 with a Windows line end, and treats a partial write as a
// failure. Pending window events are handled after each line, so the application stays responsive
// on long lists and event handlers can run in the middle of the writing.
void VarsFile::Line(const QString& text) {
    const QByteArray bytes = platform::ToCp1252(text) + "\r\n";
    if (d_->file.write(bytes) != bytes.size())
        throw platform::NumberedError(61, "Erro ao gravar o arquivo: " + d_->file.errorString());
    Pump();
}

void VarsFile::Close() {
    // Output is buffered, so a full disk may show up only at this flush. Calling Close before the
    // script starts ensures that it reads a complete file.
    if (!d_->file.flush()) throw platform::NumberedError(61, "Erro ao gravar o arquivo: " + d_->file.errorString());
    d_->file.close();
}

QString PhpReportFolder() { return platform::AppPath("phprpt"); }

// Returns true once a PDF has been handed to the shell, and false after a message when there are
// no rows or something failed.
bool CriaRelFi(db::Connection& cn, const SummaryInput& in, const QString& companyRoot, QWidget* owner) {
    try {
        QList<Value> params;
        // Binds the two dates first; the company root and the user follow in the order their
        // conditions are added to the text.
        const QString period = Period(in, params, "averbacao_consulta.");
        QString sql = " SELECT count(averbacao_consulta.av_filial) AS av_filial_tot, sum(averbacao_consulta.av_valor) AS "
                      "av_valor_tot, averbacao_consulta.av_filial, segurados.sg_fantasia, segurados.sg_cgc_seguradora"
                      " FROM (averbacao averbacao_consulta JOIN segurados segurados ON (averbacao_consulta.av_cgc = "
                      "segurados.sg_cgc_seguradora))  WHERE " +
            period + " and averbacao_consulta.AV_Tipo_Movto <> '5'";
        if (!companyRoot.isEmpty()) {
            sql += " and substr(segurados.sg_cgc_seguradora,1,9) = ?";
            // Cut to nine characters to match the substr in the condition: "012345678000100" is
            // compared as "012345678", so the branches of one company are taken together.
            params << companyRoot.left(9);
        }
        if (in.limited) {
            sql += " and " + schema::GrantedPartyCondition("averbacao_consulta.av_cxpostal", "averbacao_consulta.av_cgc");
            params << in.user;
        }
        sql += " GROUP BY segurados.sg_cgc_seguradora, segurados.sg_fantasia, averbacao_consulta.av_filial"
               " ORDER BY segurados.sg_fantasia, averbacao_consulta.av_filial ";
        db::Recordset rs = cn.Execute(sql, params, db::CursorKind::Static);
        if (rs.Eof()) {
            MsgBox(kNoBranchRows);
            return false;
        }
        const QString pdf = Prepared("RelatResuFilial.pdf");
        // Read from the first row, so it must stay ahead of the loop that moves the recordset on.
        const QString cliente = CnpjMask(rs.Field("sg_cgc_seguradora").ToString()) + " - " + rs.Field("sg_fantasia").ToString();
        const QString selecao = in.byShipment ? "Por Data de Embarque " : QString::fromUtf8("Por Data de Emissão ");
        platform::ReportRows rows;
        // These names fix the order of the values appended for each row; the layout's columns and
        // totals refer to them by name.
        rows.fields = {"filial", "quant", "valor"};
        {
            // The block ends the file's life before the script is started below.
            VarsFile vars(Prepared("vars.php"));
            for (const char* l : {"<?", "global $titulo;", "global $selecao;", "global $cliente; ", "global $arquivo_destino;",
                                  "global $linhas;", "global $total;", "global $quant;", "", ""})
                vars.Line(QString::fromUtf8(l));
            vars.Line(PhpAssignment("titulo", QString::fromUtf8("Relatório de Resumo - por Filial")));
            vars.Line(PhpAssignment("selecao", selecao));
            vars.Line(PhpAssignment("cliente", cliente));
            vars.Line(PhpAssignment("arquivo_destino", "RelatResuFilial.PDF"));
            vars.Line("$linhas = array (");
            // The comma between array entries depends on this count: with three rows, entries 1
            // and 2 get one and entry 3 does not.
            const int n = rs.RecordCount();
            double total = 0;
            qint64 quant = 0;
            for (int k = 1; !rs.Eof(); rs.MoveNext(), ++k) {
                const Value count = rs.Field("av_filial_tot"), sum = rs.Field("av_valor_tot");
                const QString filial = rs.Field("av_filial").ToString();
                vars.Line(QString(10, ' ') + "array (" + Pair("filial", filial) + ", " + Pair("quant", Count(count)) + ", " +
                          Pair("valor", Amount(sum)) + ")" + (k < n ? "," : ""));
                // The totals are summed from the raw values, not from the formatted texts, and a
                // null adds nothing.
                quant += count.IsNull() ? 0 : count.ToInt64();
                total += sum.IsNull() ? 0 : sum.ToDouble();
                // Numbers stay numbers here, so that the drawn report can format and total them
                // itself, while the script's array holds finished text.
                rows.rows.append({filial, Value(count.IsNull() ? 0 : count.ToInt64()), Value(sum.IsNull() ? 0.0 : sum.ToDouble())});
            }
            vars.Line(");");
            vars.Line(PhpAssignment("total", Amount(Value(total))));
            vars.Line(PhpAssignment("quant", QString::number(quant)));
            vars.Line("?>");
            vars.Close();
        }
        // False leads on to drawing the same rows here. A script that ran without making a PDF
        // throws instead, so that case skips the drawing.
        if (RunScriptAndOpen("gera_rel_fi.php", "RelatResuFilial.PDF", owner)) return true;
        platform::ReportLayout layout;
        layout.title = QString::fromUtf8("Relatório de Resumo - por Filial");
        layout.headingLines = {selecao, cliente};
        layout.columns = {{"Filial", "filial", 2}, {"Quantidade", "quant", 1, 2, "0"}, {"Valor", "valor", 1.5, 2, kAmount}};
        // The drawn report adds up these columns from the rows; the totals computed above serve
        // the script only.
        layout.totalFields = {"quant", "valor"};
        DrawAndOpen(pdf, layout, rows, owner);
        return true;
    } catch (const std::exception& e) {
        // The message is shown here, so the caller has only the false result to act on.
        MsgBox(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {

// One line of the repeated-documents array and of its PDF.
struct RepRow {
    // The last four fields have initializers so that a group's title row can be made from six
    // values, with the title standing in dest.
    QString docto, filial, serie, numero, orig, dest, valor = {}, dtemis = {}, chancela = {};
};

QString NumberText(const Value& v) {
    try {
        return ZeroPad(v, 0);
    } catch (const std::exception&) {
        // A document number with letters is written as its trimmed text.
        return v.ToString().trimmed();
    }
}

// Reads the same column names from averbacao and averbacao2, so one function serves the first copy
// and the repeats; docto tells them apart in the output.
RepRow DocumentRow(const QString& docto, db::Recordset& rs, const SummaryInput& in) {
    return {docto,
            rs.Field("av_filial").ToString(),
            rs.Field("av_serie").ToString(),
            NumberText(rs.Field("av_numero")),
            rs.Field("av_origem").ToString(),
            rs.Field("av_destino").ToString(),
            Amount(rs.Field("av_valor")),
            DateText(rs.Field(in.byShipment ? "av_dt_emb" : "av_data_emissao")),
            rs.Field("av_data_chancela").ToString() + " - " + rs.Field("av_hora_chancela").ToString()};
}

// The first copy's key: branch, series, number, date, mailbox, company.
QStringList CopyKey(db::Recordset& rs, const SummaryInput& in) {
    return {rs.Field("av_filial").ToString(), rs.Field("av_serie").ToString(), rs.Field("av_numero").ToString(),
            DateText(rs.Field(in.byShipment ? "av_dt_emb" : "av_data_emissao")), rs.Field("av_cxpostal").ToString(),
            rs.Field("av_cgc").ToString()};
}

} // namespace

// Reads the groups first, then the repeated documents of each group, and for each repeated
// document the first copy in averbacao. Group titles and blank separator rows go into the script's
// array only; the drawn PDF gets them from its grouping.
bool CriaRelRep(db::Connection& cn, const SummaryInput& in, QWidget* owner) {
    try {
        const QString selecao = in.start.toString("dd/MM/yyyy") + " a " + in.end.toString("dd/MM/yyyy");
        QList<Value> params;
        const QString period = Period(in, params, "a.");
        // Distinct, because a mailbox with many repeated documents would otherwise come back once
        // per document and its group be written as often.
        QString sql = "select distinct a.av_cxpostal, s.sg_fantasia, s.sg_cgc_averbacao from averbacao2 a, segurados s "
                      "where a.av_cxpostal = s.sg_cxpostal and " + period;
        if (in.limited) {
            sql += " and a.av_cgc = s.sg_cgc_averbacao and " + schema::GrantedPartyCondition("a.av_cxpostal", "s.sg_cgc_averbacao");
            params << in.user;
        }
        sql += " order by s.sg_fantasia";
        db::Recordset groups = cn.Execute(sql, params, db::CursorKind::Static);
        if (groups.Eof()) {
            MsgBox(kNoRepeatedRows);
            return false;
        }
        const QString pdf = Prepared("RelatResuRep.pdf");
        platform::ReportRows rows;
        rows.fields = {"grupo", "docto", "filial", "serie", "numero", "orig", "dest", "valor", "dtemis", "chancela"};
        {
            VarsFile vars(Prepared("varsrep.php"));
            for (const char* l : {"<?", "global $titulo;", "global $selecao;", "global $arquivo_destino;", "global $linhas;", "", ""})
                vars.Line(QString::fromUtf8(l));
            vars.Line(PhpAssignment("titulo", QString::fromUtf8("Relatório de Resumo - Dctos Repetidos")));
            vars.Line(PhpAssignment("selecao", selecao));
            vars.Line(PhpAssignment("arquivo_destino", "RelatResuRep.PDF"));
            vars.Line("$linhas = array (");
            QString group;
            // The comma goes before an entry, not after it, so no row count is needed: just the
            // very first entry is written without one.
            const auto write = [&](const RepRow& r, const QString& comma) {
                vars.Line(QString(10, ' ') + comma + " array (" + Pair("docto", r.docto) + ", " + Pair("filial", r.filial) + ", " +
                          Pair("serie", r.serie) + ", " + Pair("numero", r.numero) + ", " + Pair("orig", r.orig) + ", " +
                          Pair("dest", r.dest) + ", " + Pair("valor", r.valor) + ", " + Pair("dtemis", r.dtemis) + ", " +
                          Pair("chancela", r.chancela) + ")");
                // Rows with an empty docto are separators and titles and are left out of the drawn
                // report. The group's name is captured by reference, so it must be set before the
                // group's documents are written.
                if (!r.docto.isEmpty())
                    rows.rows.append({group, r.docto, r.filial, r.serie, r.numero, r.orig, r.dest, r.valor, r.dtemis, r.chancela});
            };
            QStringList previous;  // the previous first copy's key, carried across groups
            for (bool first = true; !groups.Eof(); groups.MoveNext(), first = false) {
                const QString box = groups.Field("av_cxpostal").ToString();
                const QString company = groups.Field("sg_cgc_averbacao").ToString();
                group = groups.Field("sg_fantasia").ToString() + " - " + CnpjMask(company);
                if (!first) write({}, ",");
                // Six values fill docto to dest; the first group's title is the array's first
                // entry and so takes no comma.
                write({QString(), QString(), QString(), QString(), QString(), group}, first ? "" : ",");
                write({}, ",");
                QList<Value> dp;
                QString docs = "select * from averbacao2 where av_cxpostal = ? and ";
                // The mailbox is bound before Period adds its two dates, matching the order of the
                // placeholders.
                dp << box;
                docs += Period(in, dp);
                if (in.limited) {
                    // For a limited user each group is one granted company, so its documents are
                    // held to that company as well as to the mailbox.
                    docs += " and av_cgc = ?";
                    dp << company;
                }
                docs += " order by av_numero";
                for (db::Recordset d = cn.Execute(docs, dp); !d.Eof(); d.MoveNext()) {
                    const QDate day = d.Field(in.byShipment ? "av_dt_emb" : "av_data_emissao").ToDateTime().date();
                    QList<Value> cp{d.Field("av_filial"), d.Field("av_serie"), d.Field("av_numero"), d.Field("av_cxpostal"),
                                    d.Field("av_cgc"), Value(day), Value(day.addDays(1))};
                    db::Recordset copy = cn.Execute(
                        "select * from averbacao where av_filial = ? and av_serie = ? and av_numero = ? and av_cxpostal = ? "
                        "and av_cgc = ? and " + DateColumn(in) + " >= ? and " + DateColumn(in) + " < ?",
                        cp);
                    // Without a first copy the repeated document is listed alone, and the
                    // remembered key stays as it was.
                    if (!copy.Eof()) {
                        const QStringList key = CopyKey(copy, in);
                        // Neighbouring repeats of one document share a single ORIGINAL line: three
                        // repeats of number 500 give one ORIGINAL followed by three REPETIDO. The
                        // ordering by av_numero is what brings them together.
                        if (key != previous) {
                            write({}, ",");
                            write(DocumentRow("ORIGINAL", copy, in), ",");
                        }
                        previous = key;
                    }
                    write(DocumentRow("REPETIDO", d, in), ",");
                }
                write({}, ",");
            }
            vars.Line(");");
            vars.Close();
        }
        // The file is complete and closed at this point. As in CriaRelFi, false means that the
        // script could not be started and the collected rows are drawn instead.
        if (RunScriptAndOpen("gera_rel_rep.php", "RelatResuRep.PDF", owner)) return true;
        platform::ReportLayout layout;
        layout.title = QString::fromUtf8("Relatório de Resumo - Dctos Repetidos");
        layout.headingLines = {selecao};
        // Replaces the title rows of the script's version: each row carries its group's name and
        // CNPJ in this field, which is therefore not among the columns.
        layout.groupField = "grupo";
        layout.columns = {{"Docto", "docto", 1.3},  {"Filial", "filial", 0.7}, {QString::fromUtf8("Série"), "serie", 0.6},
                          {QString::fromUtf8("Número"), "numero", 1}, {"Origem", "orig", 0.7}, {"Destino", "dest", 0.7},
                          {"Valor", "valor", 1.2, 2}, {QString::fromUtf8("Emissão"), "dtemis", 1.2, 4},
                          {"Chancela", "chancela", 1.6}};
        DrawAndOpen(pdf, layout, rows, owner);
        return true;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace reports
