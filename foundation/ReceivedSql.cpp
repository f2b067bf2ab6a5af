#include "ReceivedSql.h"

#include "AdminBulletin.h"
#include "Cp1252.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SignedFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

void ToBulletin(const QString& text) {
    try {
        OpenAdminBulletin();
        WriteAdminBulletin(text);
        CloseAdminBulletin();
    } catch (...) {
        // Nothing else is told of a received file; a bulletin that cannot be written loses
        // the line.
    }
}

// The line of a failing step names the error and the statement; the file's name stays
// out of it (a refusal names the file).
void ToBulletin(const QString& /*file*/, const QString& error, const QString& sql) {
    ToBulletin("ERRO. Executando SQL. Erro:" + error + ". SQL=" + sql);
}

// The delivery rows that may still authorise a file of that name in Recebe.
struct Delivery {
    QString reference;
    QString redisp;
    QString sender;
};

QList<Delivery> PendingDeliveries(const QString& name) {
    QList<Delivery> out;
    for (db::Recordset rs = MainConnection.Execute(
             QStringLiteral("select re_referencia, re_redisp, re_cxpostal_remetente from recebidos "
                            "where re_arq_gerado = ? and re_sql_pendente = 'S'"),
             {name});
         !rs.Eof(); rs.MoveNext())
        out.append({rs[0].ToString(), rs[1].ToString(), rs[2].ToString().trimmed()});
    return out;
}

// Every delivery of that name is used up: a refused or failed file leaves none pending.
void UseUp(const QString& name) {
    try {
        MainConnection.ExecuteNonQuery(
            QStringLiteral("update recebidos set re_sql_pendente = 'N' where re_arq_gerado = ? and re_sql_pendente = 'S'"),
            {name});
    } catch (...) {
        // Without the database the file is still moved out: it never runs unsigned by a
        // delivery, and a new delivery of that name is refused while this one is pending.
    }
}

void RemoveWithSignature(const QString& path) {
    QFile::remove(SignatureFileOf(path));
    QFile::remove(path);
}

// The file and its manifest out of the folders that run, into ERRLOG under free names.
void Refuse(const QString& path, const QString& name, const QString& why) {
    const QString errlog = platform::AppPath(QStringLiteral("ERRLOG"));
    platform::EnsureFolder(errlog);
    QString kept;
    for (const QString& from : {path, SignatureFileOf(path)}) {
        if (!QFileInfo::exists(from)) continue;
        const QString first = errlog + '/' + QFileInfo(from).fileName();
        const QString to = platform::NextFreeName(
            first, [&](int n) { return first + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')); },
            [](const QString& p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); }, 999);
        QString error;
        if (to.isEmpty() || !platform::MoveNoReplace(from, to, &error)) QFile::remove(from);
        else if (from == path) kept = QFileInfo(to).fileName();
    }
    UseUp(name);
    ToBulletin(QString::fromUtf8("ERRO. SQL recebido recusado: ") + why + ". Arquivo=" + name +
               (kept.isEmpty() ? QString::fromUtf8(" (apagado)") : QString::fromUtf8(" guardado em ERRLOG: ") + kept));
}

void RunOne(const QString& folder, const QString& name, const QString& admin, bool stored) {
    const QString path = folder + '/' + name;
    if (!stored) {
        Refuse(path, name, QString::fromUtf8("arquivo na inbox, sem entrega registrada"));
        return;
    }
    const SignedFileCheck signature = CheckSignedFile(path);
    if (!signature.manifest) {
        Refuse(path, name, QString::fromUtf8("assinatura não aceita (") + signature.refusal + ")");
        return;
    }
    QList<Delivery> pending;
    try {
        pending = PendingDeliveries(name);
    } catch (const std::exception& e) {
        // Not known to come from the administrator: it does not run, and stays for the next
        // time the database answers.
        ToBulletin(name, platform::ErrorText(e), QString());
        return;
    }
    if (pending.isEmpty()) {
        Refuse(path, name, QString::fromUtf8("nenhuma entrega deste arquivo ainda não usada"));
        return;
    }
    if (pending.size() > 1) {
        Refuse(path, name, QString::fromUtf8("mais de uma entrega pendente com este nome"));
        return;
    }
    const Delivery& delivery = pending.first();
    if (admin.isEmpty() || delivery.sender != admin) {
        Refuse(path, name, QString::fromUtf8("remetente não é o administrador (") + delivery.sender + ")");
        return;
    }
    // The text that runs is the one whose hash was checked: the file is not read again.
    const QString sql = platform::FromCp1252(signature.bytes);
    try {
        MainConnection.BeginTrans();
        // The authorisation is taken in the transaction that runs the text: two log-ons at
        // once run it once.
        const qint64 taken = MainConnection.ExecuteNonQuery(
            QStringLiteral("update recebidos set re_sql_pendente = 'N' where re_referencia = ? and re_redisp = ? "
                           "and re_arq_gerado = ? and re_sql_pendente = 'S'"),
            {delivery.reference, delivery.redisp, name});
        if (taken != 1) {
            MainConnection.RollbackTrans();
            RemoveWithSignature(path);
            return;
        }
        MainConnection.ExecuteNonQuery(sql);
        MainConnection.CommitTrans();
    } catch (const std::exception& e) {
        try {
            if (MainConnection.InTransaction()) MainConnection.RollbackTrans();
        } catch (...) {
        }
        ToBulletin(name, platform::ErrorText(e), sql);
        UseUp(name);
    }
    RemoveWithSignature(path);
    if (QFileInfo::exists(path)) ToBulletin(name, QString::fromUtf8("o arquivo não pôde ser apagado"), QString());
}

} // namespace

void RunReceivedSql(platform::Progress& progress) {
    QString admin;
    try {
        if (!ReceivedSqlEnabled()) return;
        admin = AdminMailbox().trimmed();
    } catch (const std::exception& e) {
        // Without its settings nothing is known to come from the administrator.
        ToBulletin(QString(), platform::ErrorText(e), QString());
        return;
    }
    progress.Status(QStringLiteral("Aguarde Processando SQLS..."));
    for (const char* folderName : {"Recebe", "inbox"}) {
        const QString folder = platform::AppPath(QString::fromLatin1(folderName));
        const QStringList names = GetDirList(folder + "/*.sql");
        const bool stored = QLatin1String(folderName) == QLatin1String("Recebe");
        for (qsizetype i = 1; i < names.size(); ++i) RunOne(folder, names[i], admin, stored);
    }
    progress.Status(QString());
}
