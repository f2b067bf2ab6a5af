/*
 * Imports received endorsement files and policy files into the database. SendToTable walks the
 * run's folder and hands each file to ImportEndorsementFile, which decodes and checks the whole
 * file before its records are stored, then stores them in one transaction. The outcome decides the
 * file's fate: imported files are deleted, refused ones are moved to ErrRecAv with a report, and a
 * lost database leaves the file in place and stops the run. ImportPolicyFile similarly reads all
 * its values before it writes. RegisterInsuredParty can run alone or inside a file's transaction,
 * since InTransaction joins one that is already open.
 */
#include "EndorsementImport.h"

#include "AppError.h"
#include "Cp1252.h"
#include "Database.h"
#include "Dates.h"
#include "Entry.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "InternationalImport.h"
#include "NationalImport.h"
#include "NumberedError.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Parties.h"
#include "Paths.h"
#include "ReceivedNames.h"
#include "SafeFiles.h"
#include "Scramble.h"
#include "Statements.h"
#include "Value.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace {

// Runs the work in one transaction on the main connection (or in the caller's).
template <typename Work>
void InTransaction(Work work) {
    // Neither commits nor rolls back here: an exception passes through to the call that opened the
    // transaction, and that one undoes the whole work.
    if (MainConnection.InTransaction()) {  // a part of the caller's transaction
        work();
        return;
    }
    MainConnection.BeginTrans();
    try {
        work();
        MainConnection.CommitTrans();
    } catch (...) {
        // A rollback can fail as well, for example on a dead connection. That second error is
        // swallowed so that the rethrow passes on the first, which ImportEndorsementFile needs to
        // tell a lost connection from refused data.
        try {
            MainConnection.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// The shared middle part matches both spellings in PolicyFileKeys, "_vig_dt_ini" and the shorter
// "_vig_dt_in".
bool IsDateKey(const QString& key) { return key.contains(QLatin1String("_vig_dt_")); }
bool IsLimitKey(const QString& key) { return key.endsWith(QLatin1String("_limite")); }

// The value of a policy-file entry for its column; false when it cannot be read.
bool ReadPolicyValue(const QString& key, const QString& text, platform::Value* out) {
    // An empty value is Null and not an error: "apo_rr=" clears the column.
    if (text.isEmpty()) {
        *out = platform::Value::Null();
        return true;
    }
    if (IsDateKey(key)) {
        static const QRegularExpression form(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        // The pattern fixes the number of digits and QDate checks the calendar: "31/02/2024" has
        // the form but is refused. The accepted day is stored with the time 00:00.
        if (!form.match(text).hasMatch() || !d.isValid()) return false;
        *out = platform::Value(QDateTime(d, QTime(0, 0)));
        return true;
    }
    if (IsLimitKey(key)) {
        // A point and at most two decimals: "1234.5" is read, "1.234,50" is refused.
        static const QRegularExpression form(QStringLiteral("^-?\\d{1,13}(\\.\\d{1,2})?$"));
        if (!form.match(text).hasMatch()) return false;
        *out = platform::Value::Decimal(text);
        return true;
    }
    if (text.size() > 15) return false;
    *out = platform::Value(text);
    return true;
}

} // namespace

// Makes sure the mailbox has its rows in segurados, destinos and tabapolices. Running it again
// changes nothing: a company already registered keeps its stored name, and the other two tables
// are written only when the mailbox has no row there.
void RegisterInsuredParty(const QString& mailbox, const QString& companyNumber, const QString& tradeName) {
    const QString name = schema::StoredTradeName(tradeName);
    const QString now = SqlNowFunction();
    InTransaction([&] {
        const bool exists = !QueryMain(QStringLiteral("select sg_cxpostal from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                                       {mailbox, companyNumber})
                                 .Eof();
        if (!exists) {
            const bool placeholder = !QueryMain(QStringLiteral("select sg_cxpostal from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                                                {mailbox, schema::kPlaceholderCompanyNumber})
                                          .Eof();
            if (placeholder) {
                // This must come before the next update, because both find the row by its
                // placeholder company number and the next one replaces that number. An insurer
                // number that is no longer the placeholder is kept.
                RunMain(QStringLiteral("update segurados set sg_cgc_seguradora = ? where sg_cxpostal = ? and sg_cgc_averbacao = ? "
                                       "and sg_cgc_seguradora = ?"),
                        {companyNumber, mailbox, schema::kPlaceholderCompanyNumber, schema::kPlaceholderCompanyNumber});
                RunMain(QStringLiteral("update segurados set sg_cgc_averbacao = ?, sg_fantasia = ?, sg_data_ult_atz = ") + now +
                            QStringLiteral(" where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                        {companyNumber, name, mailbox, schema::kPlaceholderCompanyNumber});
            } else {
                RunMain(QStringLiteral("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, "
                                       "sg_data_ult_atz) values (?, ?, ?, ?, ") + now + ')',
                        {mailbox, companyNumber, companyNumber, name});
            }
        }
        if (QueryMain(QStringLiteral("select de_cxpostal from destinos where de_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into destinos (de_cxpostal, de_nome, de_fluxo, de_envia, de_recebe) values (?, ?, 'AMBOS', 50, 50)"),
                    {mailbox, name});
        if (QueryMain(QStringLiteral("select apo_cxpostal from tabapolices where apo_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values (?, 'S')"), {mailbox});
    });
}

// These names serve both as the keys accepted in a policy file and as column names of tabapolices,
// since ImportPolicyFile puts them into its SQL. Five branches with four names each make twenty.
const QStringList& PolicyFileKeys() {
    static const QStringList keys = [] {
        QStringList k;
        for (const char* branch : {"rctrc", "rcfdc", "rctac", "rr", "rctrc_vi"}) {
            const QString b = QStringLiteral("apo_") + QString::fromLatin1(branch);
            // The "rctrc_vi" names end in "_in" and "_fi" instead of "_ini" and "_fin", as in
            // "apo_rctrc_vi_vig_dt_in".
            const bool vi = QLatin1String(branch) == QLatin1String("rctrc_vi");
            k << b << b + (vi ? "_vig_dt_in" : "_vig_dt_ini") << b + (vi ? "_vig_dt_fi" : "_vig_dt_fin") << b + "_limite";
        }
        return k;
    }();
    return keys;
}

QByteArray WritePolicyFile(const QList<QPair<QString, QString>>& values) {
    QString text;
    // The line ends stay outside the encoding, because ImportPolicyFile splits the lines first and
    // decodes them one by one.
    for (const auto& [key, value] : values) text += EncodeText(key + '=' + value) + QStringLiteral("\r\n");
    return platform::ToCp1252(text);
}

// False means that the content or the name was refused; a file that cannot be read raises error 75
// instead. "reject" may be null, the text is logged either way.
bool ImportPolicyFile(const QString& name, QString* reject) {
    const auto refuse = [&](const QString& why) {
        const QString text = QString::fromUtf8("Arquivo de apólices recusado: ") + name + ". " + why;
        WriteProcessLog(text);
        WriteErrorLog(text);
        if (reject) *reject = text;
        return false;
    };
    // The mailbox is the part before the first "_". The name is the only source for it; nothing
    // inside the file is consulted.
    const QString mailbox = name.section('_', 0, 0);
    if (!name.contains('_') || !IsValidSender(mailbox)) return refuse(QString::fromUtf8("Caixa postal inválida no nome."));
    QString text;
    QString why;
    if (!platform::ReadCp1252File(platform::AppPath(QStringLiteral("RecApolices/") + name), &text, &why))
        throw platform::NumberedError(75, why);
    QList<QPair<QString, platform::Value>> columns;
    int number = 0;
    for (const QString& line : platform::SplitLines(text)) {
        ++number;
        const QString plain = DecodeText(line);
        if (plain.trimmed().isEmpty()) continue;
        const qsizetype eq = plain.indexOf('=');
        const QString key = (eq < 0 ? plain : plain.left(eq)).trimmed().toLower();
        // A line without "=" is treated like an unknown key: logged and skipped, while the rest of
        // the file still counts. Only a bad value for a known key refuses the file.
        if (eq < 0 || !PolicyFileKeys().contains(key)) {
            WriteProcessLog(QString::fromUtf8("Arquivo de apólices ") + name + QString::fromUtf8(": chave desconhecida ignorada na linha ") +
                            QString::number(number) + ": " + key);
            continue;
        }
        platform::Value value;
        if (!ReadPolicyValue(key, plain.mid(eq + 1).trimmed(), &value))
            return refuse(QString::fromUtf8("Valor inválido na linha ") + QString::number(number) + ", chave " + key + '.');
        columns.append({key, value});
    }
    // Reached only when all values could be read, so a refused file leaves the table untouched.
    // The row is created first because an update alone would change nothing for a new mailbox.
    InTransaction([&] {
        if (QueryMain(QStringLiteral("select apo_cxpostal from tabapolices where apo_cxpostal = ?"), {mailbox}).Eof())
            RunMain(QStringLiteral("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values (?, 'S')"), {mailbox});
        QString sql = QStringLiteral("update tabapolices set ");
        QList<platform::Value> values;
        for (const auto& [key, value] : columns) {
            sql += key + QStringLiteral(" = ?, ");  // key is one of PolicyFileKeys()
            values << value;
        }
        // These last assignments also keep the statement valid after the trailing comma, and when
        // the file held no known key they are all it sets.
        sql += QStringLiteral("apo_data_ult_atz = ") + SqlNowFunction() + QStringLiteral(", apo_user_ult_atz = 'SCHEDULER' where apo_cxpostal = ?");
        values << mailbox;
        RunMain(sql, values);
    });
    return true;
}

// Shared state of a run. SendToTable takes folder and total as given, counts up fileCounter, and
// only ever sets stop to true and success to false, so whoever starts a run has to reset them.
ImportRunState ImportRun;

namespace {

constexpr int kRefusalsWritten = 1000;

QString FileError(const std::exception& e) { return platform::ErrorText(e); }

// Whether the bytes are valid UTF-8 holding at least one multi-byte sequence; stops at the
// first byte that cannot be UTF-8 (in Windows-1252 text, mostly its first accent).
bool IsMultiByteUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    bool multi = false;
    while (p < end) {
        // Plain ASCII, which is most of a file, eight bytes at a time.
        if (end - p >= 8) {
            // memcpy reads the eight bytes without demanding alignment. The mask tests the top bit
            // of each byte, so the byte order of the machine does not matter.
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms. For 0xC3 0xA7
        // the first byte gives 3, and 3 * 64 + 0x27 is 0xE7, the letter "ç".
        if (c >= 0xC2 && c <= 0xDF) { more = 1; code = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { more = 2; code = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { more = 3; code = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the bytes is no UTF-8: a last byte 0xC3 needs one more
        // and finds none.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            // This is where most Windows-1252 accents fail: in "ção" the byte 0xE7 asks for two
            // more, and the next one, 0xE3, is no continuation byte.
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        multi = true;
        p += more + 1;
    }
    return multi;
}

// A received file's text: UTF-8 when its bytes are valid UTF-8 and hold a multi-byte
// sequence, else Windows-1252.
QString ReceivedText(const QByteArray& bytes, bool* utf8) {
    *utf8 = IsMultiByteUtf8(bytes);
    // Pure ASCII has no multi-byte sequence and takes the Windows-1252 way, with the same text as
    // a result and no note of UTF-8 in the log.
    return *utf8 ? QString::fromUtf8(bytes) : platform::FromCp1252(bytes);
}

void EnsureStagingTable() {
    const DbKind kind = CurrentDbKind();
    const QStringList statements = StagingTableStatements(kind);
    // On Oracle the first statement is a query and the second makes the table, run only when the
    // query's number is not above 0. For the other databases one statement is run each time.
    if (kind == DbKind::Oracle) {
        db::Recordset rs = QueryMain(statements[0]);
        if (!rs.Eof() && rs[0].ToInt64() > 0) return;
        RunMain(statements[1]);
        return;
    }
    RunMain(statements[0]);
}

QString CountsText(const NationalCounts& c) {
    return QString::number(c.documents) + QString::fromUtf8(" documentos: ") + QString::number(c.inserted) +
           QString::fromUtf8(" incluídos, ") + QString::number(c.versions) + QString::fromUtf8(" em averbacao2, ") +
           QString::number(c.cancellations) + QString::fromUtf8(" cancelamentos, ") + QString::number(c.repeats) +
           QString::fromUtf8(" repetidos ignorados.");
}

QString CountsText(const InternationalCounts& c) {
    return QString::number(c.declarations) + QString::fromUtf8(" declarações, ") + QString::number(c.taxes) +
           QString::fromUtf8(" impostos, ") + QString::number(c.goods) + QString::fromUtf8(" mercadorias.");
}

// The refusal of a database error that is not a lost connection, naming the document's
// line when the bulk write told which row.
avfile::Refusal DatabaseRefusal(const db::Error& e, const QList<StagedDocument>& rows) {
    avfile::Refusal r;
    r.reason = QString::fromUtf8("recusado pelo banco de dados: ") + e.Detail();
    if (const auto* row = dynamic_cast<const db::RowError*>(&e); row && row->Row() >= 0 && row->Row() < rows.size()) {
        r.line = rows[row->Row()].line;
        r.type = QStringLiteral("02");
    }
    return r;
}

} // namespace

// Bad content comes back as Refused and a lost database as Unreachable, but a file that cannot be
// opened or read raises error 75, which SendToTable turns into a refusal.
FileImportResult ImportEndorsementFile(const QString& file) {
    FileImportResult result;
    const QString name = QFileInfo(file).fileName();
    EndorsementFileContext context;
    context.fileName = name;
    const RecAvNameParts parts = ReadRecAvName(name);
    if (parts.ok && IsValidSender(parts.sender)) context.sender = parts.sender;
    context.kind = parts.ok ? parts.kind : QString();
    // Fills in the shared result instead of a new one, so readAsUtf8 survives a refusal and
    // SendToTable can still log it.
    const auto refused = [&](QList<avfile::Refusal> refusals) {
        result.outcome = ImportOutcome::Refused;
        result.refusals = std::move(refusals);
        return result;
    };
    avfile::FileKind kind;
    if (!avfile::KindOfFileName(name, &kind))
        return refused({{0, {}, {}, name, QString::fromUtf8("nome de arquivo de averbação desconhecido")}});
    QString text;
    {
        QFile f(platform::ResolveAppPath(file));
        if (!f.open(QIODevice::ReadOnly)) throw platform::NumberedError(75, f.errorString());
        const QByteArray bytes = f.readAll();
        // readAll gives back what it got even when reading broke off, so without this test a
        // partly read file would go on as if it were whole.
        if (f.error() != QFileDevice::NoError) throw platform::NumberedError(75, f.errorString());
        text = ReceivedText(bytes, &result.readAsUtf8);
    }
    const avfile::ReadResult read = avfile::ReadFile(kind, text);
    QList<avfile::Refusal> refusals = read.refusals;
    // Checked only after the reading, so that a bad name and bad records are reported together;
    // put first because SendToTable quotes the first refusal in the log.
    if (context.sender.isEmpty())
        refusals.prepend({0, {}, QStringLiteral("remetente"), name, QStringLiteral("arquivo sem remetente")});
    if (!refusals.isEmpty()) return refused(refusals);

    QList<StagedDocument> rows;
    QList<QPair<QString, QString>> parties;
    if (kind == avfile::FileKind::National) {
        // Fills "rows" and "parties" for the transaction below. A refusal here, or in the
        // international check, ends the import before that transaction begins.
        if (!PrepareNationalFile(read.records, context, &rows, &parties, &refusals)) return refused(refusals);
    } else {
        refusals = CheckInternationalFile(read.records, context);
        if (!refusals.isEmpty()) return refused(refusals);
    }
    try {
        // Done ahead of the transaction: on Oracle, creating a table commits whatever is open,
        // which would break the all-or-nothing rule of the work below.
        if (kind == avfile::FileKind::National) EnsureStagingTable();
        // Parties and documents stand or fall together. RegisterInsuredParty has its own
        // InTransaction, which joins this one, so an error in a later document also takes back the
        // parties.
        InTransaction([&] {
            if (kind == avfile::FileKind::National) {
                for (const auto& [company, tradeName] : parties) RegisterInsuredParty(context.sender, company, tradeName);
                result.summary = CountsText(StoreNationalRows(rows));
            } else {
                result.summary = CountsText(StoreInternationalRecords(read.records, context));
            }
        });
    } catch (const db::Error& e) {
        // The connection is also tested directly, since an error that does not look like a lost
        // connection may still have left it closed. Any other database error is blamed on the
        // file.
        if (IsLostConnection(e) || !MainConnection.IsOpen()) {
            result.outcome = ImportOutcome::Unreachable;
            result.error = e.Detail();
            ReportError(QString::fromUtf8("Erro ao importar ") + name + ". " + e.Detail(), e);
            return result;
        }
        return refused({DatabaseRefusal(e, rows)});
    }
    result.outcome = ImportOutcome::Imported;
    return result;
}

// Lists the first 1000 refusals and sums up the rest: with 1203 of them, the last line reads "...
// e mais 203 recusas."
QString RefusalReport(const QList<avfile::Refusal>& refusals) {
    QString text;
    for (qsizetype i = 0; i < refusals.size() && i < kRefusalsWritten; ++i) text += refusals[i].Text() + QStringLiteral("\r\n");
    if (refusals.size() > kRefusalsWritten)
        text += QStringLiteral("... e mais ") + QString::number(refusals.size() - kRefusalsWritten) +
                QString::fromUtf8(" recusas.\r\n");
    return text;
}

void SendToTable(const QString& pattern) {
    ImportRunState& run = ImportRun;
    const QStringList files = GetDirList(run.folder + '/' + pattern);
    const QString errors = platform::AppPath(QStringLiteral("ErrRecAv"));
    // Starts at 1, so the first entry of the list is not taken as a file. A stop set by an earlier
    // call keeps the loop from starting at all.
    for (qsizetype i = 1; i < files.size() && !run.stop; ++i) {
        CheckDateFormat();
        ++run.fileCounter;
        const QString path = run.folder + '/' + files[i];
        WriteProcessLog(QStringLiteral("Importando ") + files[i] + " (" + QString::number(run.fileCounter) + "/" +
                        QString::number(run.total) + ")...");
        FileImportResult r;
        try {
            r = ImportEndorsementFile(path);
        } catch (const std::exception& e) {
            // An exception condemns only this file, which goes to ErrRecAv like other refused
            // ones, and the loop carries on with the next.
            r.outcome = ImportOutcome::Refused;
            r.refusals = {{0, {}, {}, {}, QStringLiteral("erro ao ler o arquivo: ") + FileError(e)}};
        }
        if (r.readAsUtf8) WriteProcessLog(QStringLiteral("Arquivo ") + files[i] + QStringLiteral(" lido como UTF-8."));
        if (r.outcome == ImportOutcome::Imported) {
            // The data is already stored at this point, so a file left behind would be picked up
            // again by a later run; the failure is raised and not just logged.
            if (!QFile::remove(path)) throw AppError(75, QStringLiteral("Path/File access error: ") + files[i]);
            WriteProcessLog(QStringLiteral("Arquivo ") + files[i] + " importado: " + r.summary);
            continue;
        }
        run.success = false;
        if (r.outcome == ImportOutcome::Unreachable) {
            // Leaves the loop before the move below, so the file stays where it is for a later
            // run.
            run.stop = true;
            const QString text = QStringLiteral("Banco de dados inacessível; ") + files[i] +
                                 QString::fromUtf8(" fica em RecAv e a importação para. ") + r.error;
            WriteProcessLog(text);
            WriteErrorLog(text);
            break;
        }
        platform::EnsureFolder(errors);
        CurrentMoveFile = files[i];
        CurrentMoveNewName = files[i];
        const NumberedMoveResult kept = NumberedMove(path, errors + '/' + files[i]);
        // Ends the run without the summary and the report for this file.
        if (kept.stopped) {
            run.stop = true;
            break;
        }
        // Relies on a refused result holding at least one refusal, since the first is quoted here.
        const QString summary = QStringLiteral("Arquivo ") + files[i] + " recusado: " + QString::number(r.refusals.size()) +
                                (r.refusals.size() == 1 ? QStringLiteral(" recusa (") : QStringLiteral(" recusas (primeira: ")) +
                                r.refusals.first().Text() + (kept.moved ? QStringLiteral("). Movido para ErrRecAv.")
                                                                        : QString::fromUtf8("). Não foi movido para ErrRecAv."));
        WriteProcessLog(summary);
        WriteErrorLog(summary);
        // The report takes its name from the target the move gave back, which may differ from the
        // original name, so the two stay side by side. A file that was not moved gets no report.
        if (kept.moved)
            platform::WriteFileDurably(kept.target + QStringLiteral(".rej"), platform::ToCp1252(RefusalReport(r.refusals)),
                                       platform::DurableWrite::Replace);
    }
}
