#include "InstallationData.h"

#include "Clock.h"
#include "Cp1252.h"
#include "EndorsementImport.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

bool ValidDate(const QString& text) {
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid();
}

} // namespace

bool atualprotinst(const QString& file, const QString& subject) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("atualprotinst");
    const QString path = platform::FindPathNoCase(platform::AppPath(QStringLiteral("INBOX")), file);
    bool result = false;
    if (!QFileInfo(path).isFile()) {
        CurrentRoutineName = previous;
        return false;
    }
    try {
        WriteProcessLog(QString::fromUtf8("Atualizando dados de instalação, Aguarde ..."));
        QString text;
        QString why;
        if (!platform::ReadCp1252File(path, &text, &why)) throw platform::NumberedError(75, why);
        const QStringList lines = platform::SplitLines(text);
        if (lines.isEmpty()) throw platform::NumberedError(62, QStringLiteral("Input past end of file"));
        QHash<QString, QString> keys;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq < 0) continue;
            keys.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1));
        }
        QString date = keys.value(QStringLiteral("data"));
        if (!ValidDate(date)) {
            const QString tail = subject.right(10);
            date = tail.mid(0, 2) + '/' + tail.mid(2, 2) + '/' + QString::number(platform::Now().date().year());
            if (!ValidDate(date)) {
                CurrentRoutineName = previous;
                return false;
            }
        }
        const QString terminal = keys.value(QStringLiteral("terminal"));
        const QString company = PadLeftWith(keys.value(QStringLiteral("cgc")), QStringLiteral("0"), 15);
        const QString find = QStringLiteral("select sg_averba_desde from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?");
        if (QueryMain(find, {terminal, company}).Eof())
            RegisterInsuredParty(terminal, company, keys.value(QStringLiteral("fantasia")));
        if (!QueryMain(find, {terminal, company}).Eof()) {
            const QString since = (date + ' ' + keys.value(QStringLiteral("hora")).trimmed()).trimmed();
            RunMain(QStringLiteral("update segurados set sg_averba_desde = ? where sg_cxpostal = ? and sg_cgc_averbacao = ?"),
                    {since, terminal, company});
            result = true;
        }
        if (!QFile::remove(path)) throw platform::NumberedError(75, QStringLiteral("Path/File access error: ") + file);
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Erro em atualprotinst: ") + platform::ErrorText(e);
        WriteProcessLog(text);
        WriteErrorLog(text);
    }
    CurrentRoutineName = previous;
    return result;
}
