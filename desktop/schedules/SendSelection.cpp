/*
 * Turns chosen files and destination names into database rows, and reads a programme's rows back
 * into the same form. A save is meant to pass CheckSelection first, which writes nothing;
 * SaveSelection then resolves the mailboxes, clears a programme's earlier rows and inserts the new
 * ones as one unit. The reference built for each file ties its selecionados row to its destination
 * rows, and the deletes and the reading of destinations follow that same link.
 */
#include "SendSelection.h"

#include "DbError.h"
#include "FuncUtils.h"
#include "Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace schedules {

namespace {

// Gives -1 when the path has neither separator. NameOfStoredPath relies on this: -1 + 1 is 0, so a
// bare name comes back whole.
int LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The destination rows must go first, because they are found through the programme's selecionados
// rows; in the other order the subquery would find nothing and they would stay behind. It opens no
// transaction itself, so callers wrap it in InTransaction.
void DeleteProgrammeRows(db::Connection& cn, const QString& code) {
    cn.ExecuteNonQuery(QStringLiteral("delete from destinos_selecionados where se_referencia in "
                                      "(select sl_referencia from selecionados where sl_cod_prog = ?)"),
                       {code});
    cn.ExecuteNonQuery(QStringLiteral("delete from selecionados where sl_cod_prog = ?"), {code});
}

template <typename F> void InTransaction(db::Connection& cn, F&& body) {
    cn.BeginTrans();
    try {
        body();
        cn.CommitTrans();
    } catch (...) {
        // The transaction may already be over when the error arrives, so the rollback is
        // conditional. An error from the rollback itself is swallowed so that the caller gets the
        // one that stopped the work.
        if (cn.InTransaction()) {
            try {
                cn.RollbackTrans();
            } catch (const db::Error&) {
            }
        }
        throw;
    }
}

} // namespace

QString FullPathOf(const SelectedFile& file) { return file.folder + QLatin1Char('/') + file.name; }

QString NameOfStoredPath(const QString& path) { return path.mid(LastSeparator(path) + 1); }

std::optional<SelectedFile> SplitTypedPath(const QString& text) {
    const int at = LastSeparator(text);
    // Refuses both a text without a separator (-1) and one whose only separator is the first
    // character (0). "C:\dados\a.txt" gives the name "a.txt" and the folder "C:/dados".
    if (at <= 0) return std::nullopt;
    return SelectedFile{text.mid(at + 1), QString(text.left(at)).replace(QLatin1Char('\\'), QLatin1Char('/'))};
}

QList<ListedFile> ListFolderFiles(const QString& folder) {
    QString prefix = folder;
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    QStringList names = GetDirList(prefix + QStringLiteral("*.*"));
    if (!names.isEmpty()) names.removeFirst();  // entry 0 is empty
    QList<ListedFile> files;
    files.reserve(names.size());
    for (const QString& name : names) {
        ListedFile f{name, {}, {}, {}};
        const QFileInfo info(prefix + name);
        if (info.exists()) {
            f.size = QString::number(info.size());
            const QDateTime changed = info.lastModified();
            f.date = changed.toString(QStringLiteral("dd/MM/yyyy"));
            // Without an AM/PM mark in the format, hh runs from 00 to 23. Case matters here: MM is
            // the month, mm the minutes.
            f.time = changed.toString(QStringLiteral("hh:mm"));
        }
        files << f;
    }
    return files;
}

QString DocumentTypeOf(const QString& preset, const QString& established) {
    return (preset.trimmed().isEmpty() ? established : preset).toUpper();
}

bool IsDocumentTypeAllowed(const QString& type) {
    // \p{L} and \p{N} accept accented letters and non-ASCII digits too. The empty text also
    // matches; a blank type is caught in CheckSelection by its test on the established box.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N} _-]*$"));
    return re.match(type).hasMatch();
}

std::optional<qint64> SizeOfFile(const SelectedFile& file) {
    if (file.name.contains(QLatin1Char('*')) || file.name.contains(QLatin1Char('?'))) return std::nullopt;
    const QString found = platform::FindPathNoCase(file.folder, file.name);
    if (found.isEmpty()) return std::nullopt;
    const QFileInfo info(found);
    if (!info.isFile()) return std::nullopt;
    return info.size();
}

std::optional<SelectionRefusal> CheckSelection(int files, int destinations, const QString& type,
                                               const QString& established, bool programme) {
    // Outside programme mode an empty list ends here, so the later test for zero files is reached
    // in programme mode only.
    if (files == 0 && !programme)
        return SelectionRefusal{QStringLiteral("Arquivo não selecionado!"), QStringLiteral("Aviso")};
    if (type.size() > 15) return SelectionRefusal{QStringLiteral("Documento deve ter no máximo 15 caracteres.")};
    if (established.trimmed().isEmpty())
        return SelectionRefusal{
            QStringLiteral("Escolha o Tipo de Documento. Para isto, acione o botão documento.")};
    if (!IsDocumentTypeAllowed(type)) return SelectionRefusal{kBadDocumentType, QStringLiteral("Aviso")};
    if (files > 999) return SelectionRefusal{kTooManyFiles, QStringLiteral("Aviso")};
    // Asked after the type checks but before the destination check: a programme without files
    // still needs a valid document type, yet no destination.
    if (files == 0)
        return SelectionRefusal{QStringLiteral("Arquivo não selecionado. Deseja gravar uma programação sem "
                                               "arquivos para enviar ?"),
                                QStringLiteral("Pergunta"), true};
    if (destinations == 0)
        return SelectionRefusal{QStringLiteral("Destinatario não selecionado!"), QStringLiteral("Aviso")};
    return std::nullopt;
}

void SaveSelection(db::Connection& cn, const QList<SelectedFile>& files, const QStringList& destinations,
                   const QString& type, const QString& programmeCode, const QDateTime& now) {
    // Repeats the limit of CheckSelection for callers that did not go through it, and throws
    // before the transaction begins.
    if (files.size() > 999) throw db::Error(db::kErrGeneral, kTooManyFiles);
    InTransaction(cn, [&] {
        // The mailboxes first: a name that no longer exists stops the save before any row.
        QStringList mailboxes;
        // Each name is looked up once here and its mailbox reused for every file below.
        for (const QString& name : destinations) {
            db::Recordset rs = cn.Execute(QStringLiteral("select de_cxpostal from destinos where de_nome = ?"), {name});
            if (rs.Eof())
                throw db::Error(db::kErrEof, QStringLiteral("Destino não encontrado: %1").arg(name));
            mailboxes << rs.Field(0).ToString();
        }
        // Clearing first makes a programme save replace the earlier selection instead of adding to
        // it. With an empty code nothing is deleted and the new rows get a NULL sl_cod_prog.
        if (!programmeCode.isEmpty()) DeleteProgrammeRows(cn, programmeCode);
        const platform::Value code = programmeCode.isEmpty() ? platform::Value::Null() : platform::Value(programmeCode);
        const platform::Value first = destinations.isEmpty() ? platform::Value::Null() : platform::Value(destinations.first());
        for (int i = 0; i < files.size(); ++i) {
            // Type and time are the same for the whole save, so the position, counted from 1, is
            // what tells the files' references apart.
            const QString reference = MakePackageName(type, i + 1, now);
            const std::optional<qint64> size = SizeOfFile(files[i]);
            cn.ExecuteNonQuery(
                QStringLiteral("insert into selecionados (sl_arquivo, sl_referencia, sl_status, sl_tamanho, "
                               "sl_cod_prog, sl_data_sel, sl_dest_count, sl_dest, sl_processado) "
                               "values (?, ?, 'PRONTOS', ?, ?, ?, ?, ?, 'N')"),
                {FullPathOf(files[i]), reference, size ? platform::Value(*size) : platform::Value::Null(), code, now,
                 platform::Value(qint64(destinations.size())), first});
            // Every file gets its own set of destination rows: three files to two destinations
            // make three rows in selecionados and six here.
            for (const QString& mailbox : mailboxes)
                cn.ExecuteNonQuery(
                    QStringLiteral("insert into destinos_selecionados (se_referencia, se_cxpostal) values (?, ?)"),
                    {reference, mailbox});
        }
    });
}

void DeleteProgrammeSelection(db::Connection& cn, const QString& programmeCode) {
    InTransaction(cn, [&] { DeleteProgrammeRows(cn, programmeCode); });
}

QStringList SendPartners(db::Connection& cn) {
    QStringList names;
    db::Recordset rs = cn.Execute(QStringLiteral(
        "Select * From Destinos Where de_Fluxo='AMBOS     ' or de_Fluxo='AMBOS' OR de_Fluxo='ENVIA' OR "
        "de_Fluxo='ENVIA     ' ORDER BY de_NOME"));
    for (; !rs.Eof(); rs.MoveNext()) names << rs.Field(QStringLiteral("de_nome")).ToString();
    return names;
}

QList<SelectedFile> ProgrammeFiles(db::Connection& cn, const QString& programmeCode) {
    QList<SelectedFile> files;
    db::Recordset rs = cn.Execute(
        QStringLiteral("select sl_arquivo from selecionados where sl_cod_prog = ? order by sl_referencia"),
        {programmeCode});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString path = rs.Field(0).ToString();
        const int at = LastSeparator(path);
        // Unlike SplitTypedPath, a stored path without a separator is not rejected; it comes back
        // with an empty folder.
        files << SelectedFile{path.mid(at + 1), at < 0 ? QString() : path.left(at)};
    }
    return files;
}

// The destinations are stored once per file, hence the distinct. The inner join on destinos drops
// a mailbox that no partner has any more, and a mailbox shared by two partners brings back both
// names.
QStringList ProgrammeDestinations(db::Connection& cn, const QString& programmeCode) {
    QStringList names;
    db::Recordset rs = cn.Execute(
        QStringLiteral("select distinct de_nome from destinos_selecionados inner join selecionados on "
                       "se_referencia = sl_referencia inner join destinos on se_cxpostal = de_cxpostal "
                       "where sl_cod_prog = ? order by de_nome"),
        {programmeCode});
    for (; !rs.Eof(); rs.MoveNext()) names << rs.Field(0).ToString();
    return names;
}

} // namespace schedules
