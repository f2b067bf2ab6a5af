#include "PartnerList.h"

#include "AdminBulletin.h"
#include "Cp1252.h"
#include "Database.h"
#include "Globals.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Parties.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The number written in the columns, blanks ignored; 0 when they hold none.
qint64 Number(const QString& columns) {
    bool ok = false;
    const qint64 n = QString(columns).remove(' ').toLongLong(&ok);
    return ok ? n : 0;
}

QString PlainNumber(const QString& columns) { return QString::number(Number(columns)); }

void ApplyLine(const QString& raw, bool full, bool& replaceList) {
    const QString line = raw.leftJustified(full ? 47 : 40, ' ');
    const QString name = line.mid(0, 15);
    const QString mailbox = line.mid(15, 8);
    const QString flow = full ? line.mid(23, 10) : line.mid(23, 10).trimmed();
    const qint64 sends = Number(line.mid(33, 3));
    const qint64 receives = Number(line.mid(36, 3));
    const QChar action = line.at(39);
    const QString insurer = full ? line.mid(40, 4) : QString();
    const QString branch = full ? line.mid(44, 3) : QString();
    if (action == 'E') {
        RunMain(QStringLiteral("delete from destinos where de_CxPostal = ?"), {mailbox});
        RunMain(QStringLiteral("delete from tabapolices where apo_CxPostal = ?"), {mailbox});
        return;
    }
    if (action == 'C' && replaceList) {
        RunMain(QStringLiteral("delete from destinos"));
        replaceList = false;
    }
    if (!mailbox.trimmed().isEmpty()) {
        const bool known = !QueryMain(QStringLiteral("select de_cxpostal from destinos where de_CxPostal = ?"), {mailbox}).Eof();
        if (!known) {
            if (full)
                RunMain(QStringLiteral("insert into destinos (de_nome, de_cxpostal, de_fluxo, de_envia, de_recebe, "
                                       "de_altera_apo, de_codseguradora, de_sucursal) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {name, mailbox, flow, sends, receives, QString(), PlainNumber(insurer), PlainNumber(branch)});
            else
                RunMain(QStringLiteral("insert into destinos (de_nome, de_cxpostal, de_fluxo, de_envia, de_recebe) "
                                       "values (?, ?, ?, ?, ?)"),
                        {name, mailbox, flow, sends, receives});
        } else if (full) {
            RunMain(QStringLiteral("update destinos set de_nome = ?, de_cxpostal = ?, de_fluxo = ?, de_envia = ?, "
                                   "de_recebe = ?, de_altera_apo = ?, de_codseguradora = ?, de_sucursal = ? "
                                   "where de_cxpostal = ?"),
                    {name, mailbox, flow, sends, receives, QString(), insurer, branch, mailbox});
        } else {
            RunMain(QStringLiteral("update destinos set de_nome = ?, de_cxpostal = ?, de_fluxo = ?, de_envia = ?, "
                                   "de_recebe = ? where de_cxpostal = ?"),
                    {name, mailbox, flow, sends, receives, mailbox});
        }
        const bool insured = !QueryMain(QStringLiteral("select sg_cxpostal from segurados where sg_cxpostal = ?"), {mailbox}).Eof();
        if (!insured) {
            const QString now = SqlNowFunction();
            if (full)
                RunMain(QStringLiteral("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, "
                                       "sg_data_ult_atz, sg_fantasia_kvl, sg_codseguradora, sg_sucursal) "
                                       "values (?, ?, ?, ?, ") + now + QStringLiteral(", ?, ?, ?)"),
                        {mailbox, schema::kPlaceholderCompanyNumber, schema::kPlaceholderCompanyNumber, name, name, insurer, branch});
            else
                RunMain(QStringLiteral("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, "
                                       "sg_data_ult_atz) values (?, ?, ?, ?, ") + now + ')',
                        {mailbox, schema::kPlaceholderCompanyNumber, schema::kPlaceholderCompanyNumber, name});
        }
    }
    if (QueryMain(QStringLiteral("select apo_cxpostal from tabapolices where apo_cxpostal = ?"), {mailbox}).Eof())
        RunMain(QStringLiteral("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values (?, 'S')"), {mailbox});
}

bool UpdatePartners(const QString& file, bool full) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = full ? QStringLiteral("UpdatePartnerList") : QStringLiteral("UpdatePartnerListAccess");
    const QString path = platform::FindPathNoCase(platform::AppPath(QStringLiteral("INBOX")), file);
    if (!QFileInfo(path).isFile()) {
        WriteProcessLog(QStringLiteral("Erro:O arquivo ") + file + QString::fromUtf8("para atualização de destinos não foi encontrado"));
        CurrentRoutineName = previous;
        return false;
    }
    bool result = false;
    try {
        WriteProcessLog(QStringLiteral("Atualizando parcerias, Aguarde ..."));
        QString text;
        QString why;
        if (!platform::ReadCp1252File(path, &text, &why)) throw platform::NumberedError(75, why);
        bool replaceList = true;
        MainConnection.BeginTrans();
        for (const QString& line : platform::SplitLines(text)) ApplyLine(line, full, replaceList);
        MainConnection.CommitTrans();
        if (!QFile::remove(path)) throw platform::NumberedError(75, QStringLiteral("Path/File access error: ") + file);
        result = true;
    } catch (const std::exception& e) {
        if (MainConnection.InTransaction()) {
            try {
                MainConnection.RollbackTrans();
            } catch (...) {
            }
        }
        const QString text = QString::fromUtf8("Erro na gravação dos destinos. Erro : ") + platform::ErrorText(e);
        WriteProcessLog(text);
        WriteErrorLog(text);
        OpenAdminBulletin();
        WriteAdminBulletin(text + '.');
        CloseAdminBulletin();
    }
    CurrentRoutineName = previous;
    return result;
}

} // namespace

bool UpdatePartnerListAccess(const QString& file) { return UpdatePartners(file, false); }
bool UpdatePartnerList(const QString& file) { return UpdatePartners(file, true); }
