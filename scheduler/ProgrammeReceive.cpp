/*
 * Goes forward through the received rows it is given; for each one it composes a new name, copies
 * the file out of the receive folder and records the outcome in recebidos. The operation's flags
 * become a name pattern once, before the loop, and each row then adds its own clock time and
 * counter. The row's key is read while the cursor stands on it and is used to build the update
 * that marks the row. A missing file or a failed copy costs only its own row, while an exception
 * ends the whole call.
 */
#include "ProgrammeReceive.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "Packing.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QFileInfo>

namespace {

// The comparison is exact, so an empty flag, "N" or a lower-case "s" all count as not set.
bool Set(const QString& flag) { return flag == QLatin1String("S"); }

// Null and empty both become an empty string, so callers need to test only isEmpty().
QString Text(const db::Recordset& rs, const char* column) {
    const platform::Value v = rs[QString::fromLatin1(column)];
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
}

// The key of a received row as the updates match it (a null matches its row).
struct ReceivedKey {
    // Kept as database values, not as text, so that a null is still a null when the where clause
    // is built. All three have the same type: a change of order here must be repeated in Read, and
    // the compiler would not notice a mix-up.
    platform::Value generated, reference, redisp;
    static ReceivedKey Read(const db::Recordset& rs) {
        return {rs[QStringLiteral("re_arq_gerado")], rs[QStringLiteral("re_referencia")], rs[QStringLiteral("re_redisp")]};
    }
    // Appends to the caller's statement and returns that same statement, so Execute can follow
    // directly. The "1=1" gives the conditions something to follow.
    BoundStatement& Where(BoundStatement& st) const {
        st.Text(QStringLiteral(" where 1=1"));
        return st.AndEquals(QStringLiteral("re_arq_gerado"), generated)
            .AndEquals(QStringLiteral("re_referencia"), reference)
            .AndEquals(QStringLiteral("re_redisp"), redisp);
    }
};

// The time goes in as SQL text because it is an expression the database evaluates; the profile is
// bound as a value.
void MarkHandedOver(const ReceivedKey& key, const QString& profile) {
    BoundStatement st;
    st.Text(QStringLiteral("update recebidos set re_status='S', re_arq_perfil="))
        .Bind(profile)
        .Text(QStringLiteral(", re_dt_exportado=") + SqlNowFunction());
    key.Where(st).Execute();
}

// The row leaves status "N", so the runner, which selects "N" rows, does not bring it back at the
// next run.
void MarkMissing(const ReceivedKey& key) {
    BoundStatement st;
    st.Text(QStringLiteral("update recebidos set re_status='R', re_dt_erro=") + SqlNowFunction() +
            QStringLiteral(", re_erro_dsc="))
        .Bind(QString::fromUtf8("Arquivo recebido não localizado."));
    key.Where(st).Execute();
}

} // namespace

// With the separator and the day, month, hour and minute flags set, the stamp becomes "DDMM_HHNN";
// without the separator it is "DDMMHHNN".
ReceivedNamePattern ReceivedNamePattern::Of(const OperationRow& op) {
    ReceivedNamePattern p;
    p.separator = Set(op.separator) ? QStringLiteral("_") : QString();
    QString date, time;
    if (Set(op.day)) date += QStringLiteral("DD");
    if (Set(op.month)) date += QStringLiteral("MM");
    if (Set(op.year)) date += QStringLiteral("YYYY");
    if (Set(op.hour)) time += QStringLiteral("HH");
    if (Set(op.minute)) time += QStringLiteral("NN");
    if (Set(op.second)) time += QStringLiteral("SS");
    p.stamp = time.isEmpty() ? date : date + p.separator + time;
    p.sequence = Set(op.sequence);
    return p;
}

// Reads the pattern from left to right: "DDMM_HHNN" on 5 March at 14:07 gives "0503_1407". The
// four-letter year is tried before the two-letter parts, and a character that starts no known part
// is copied as it is.
QString FormatStamp(const QString& stampPattern, const QDateTime& when) {
    QString out;
    for (qsizetype i = 0; i < stampPattern.size();) {
        const QStringView rest = QStringView(stampPattern).mid(i);
        if (rest.startsWith(QLatin1String("YYYY"))) {
            out += when.toString(QStringLiteral("yyyy"));
            i += 4;
            continue;
        }
        const QStringView two = rest.left(2);
        // Minutes are written "NN" because "MM" is the month; Qt tells the two apart by case, "mm"
        // against "MM". A single last character matches none of these and is copied.
        const char* format = two == QLatin1String("DD")   ? "dd"
                             : two == QLatin1String("MM") ? "MM"
                             : two == QLatin1String("HH") ? "HH"
                             : two == QLatin1String("NN") ? "mm"
                             : two == QLatin1String("SS") ? "ss"
                                                          : nullptr;
        if (format) {
            out += when.toString(QString::fromLatin1(format));
            i += 2;
        } else {
            out += stampPattern[i];
            ++i;
        }
    }
    return out;
}

QString ReceivedFileName(const OperationRow& op, const ReceivedNamePattern& pattern, const QDateTime& when,
                         const QString& sequence) {
    // The sequence follows the extension directly: "POL", "_", "0503", "TXT" and "001" give
    // "POL_0503.TXT001". Without extension and sequence the name would end in ".", which is cut
    // off, and if nothing else was set the result is empty.
    QString name = op.name + pattern.separator + FormatStamp(pattern.stamp, when) + '.' + op.extension + sequence;
    if (name.endsWith('.')) name.chop(1);
    return name;
}

void TrataRecebidosProg(db::Recordset& received, const OperationRow& op) {
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("TrataRecebidosProg");
    try {
        const QString folder = ReplaceCharsInSet(op.folder, QStringLiteral("/"), QStringLiteral("\\"));
        const QString dir = folder.isEmpty() ? QString() : platform::ResolveDottedPath(folder);
        // Checked before the first row is read, so a missing folder leaves all rows unchanged for
        // a later run.
        if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
            WriteProcessLog(QString::fromUtf8(
                                "Erro. Impossível copiar arquivo recebido.Pasta definida pelo usuário não existe : ") +
                            folder);
            CurrentRoutineName = previousRoutine;
            return;
        }
        const ReceivedNamePattern pattern = ReceivedNamePattern::Of(op);
        const QString receive = RecebePath.isEmpty() ? platform::AppPath(QStringLiteral("Recebe")) : RecebePath;
        int counter = 1;
        for (; !received.Eof(); received.MoveNext()) {
            QString sequence;
            // The number is taken before the file is looked for, so a missing or failed file uses
            // one up and leaves a gap. Padding never shortens: 7 gives "007" and 1000 stays
            // "1000".
            if (pattern.sequence) sequence = QString::number(counter++).rightJustified(3, '0');
            // The pause comes before the clock is read, so each row is named with a later time
            // than the row before it. A stamp with seconds relies on this to keep names apart when
            // no sequence is used, as the copy replaces a file of the same name.
            platform::Wait(1200);
            QString name = ReceivedFileName(op, pattern, platform::Now(), sequence);
            const QString generated = Text(received, "re_arq_gerado");
            const ReceivedKey key = ReceivedKey::Read(received);
            // A name that is not plain is not looked up at all; the empty source sends the row
            // down the same path as a file that is not there.
            const QString source = platform::IsPlainFileName(generated) ? platform::FindPathNoCase(receive, generated)
                                                                        : QString();
            if (source.isEmpty() || !QFileInfo(source).isFile()) {
                WriteProcessLog("Erro. Arquivo: " + generated + QString::fromUtf8(" recebido não localizado. Verificar erro."));
                MarkMissing(key);
                continue;
            }
            if (name.isEmpty()) name = NamePartOfPath(Text(received, "re_arquivo"));
            // This text serves only the log; the copy itself goes to the name inside the resolved
            // dir.
            const QString target = folder + QStringLiteral(".\\") + name;
            QString error;
            // From here on an empty error means success. A successful copy therefore clears it,
            // and a copy that failed without a text gets a general one, or the row would be marked
            // as handed over.
            if (!platform::IsPlainFileName(name)) error = QString::fromUtf8("Nome de arquivo inválido: ") + name;
            else if (platform::CopyFileReplacing(source, platform::FindPathNoCase(dir, name), &error)) error.clear();
            else if (error.isEmpty()) error = QStringLiteral("falha na cópia");
            if (!error.isEmpty()) {
                // The row stays "N": the next run hands the file over again.
                WriteProcessLog(QStringLiteral("Erro na copia do arquivo: ") + target + ". Ver log.");
                WriteProcessLog(QStringLiteral("Erro: 75 - ") + error);
                continue;
            }
            WriteProcessLog("Arquivo: " + generated + " recebido e renomeado para:" + target);
            MarkHandedOver(key, ReplaceCharsInSet(folder, QStringLiteral("\\"), QStringLiteral("/")) + "./" + name);
        }
    } catch (const std::exception& e) {
        ReportDbError(platform::ErrorText(e));
    }
    CurrentRoutineName = previousRoutine;
}
