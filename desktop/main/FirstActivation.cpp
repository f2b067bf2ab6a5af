#include "FirstActivation.h"

#include "JexClient.h"
#include "Paths.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwin {

namespace {

// Copies source to target through a temporary file beside the target, renamed over it
// once the whole content is there.
bool CopyComplete(const QString& source, const QString& target)
{
    const QString partial = target + ".part";
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) return false;
    if (QFileInfo(partial).size() != QFileInfo(source).size()) {
        QFile::remove(partial);
        return false;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        return false;
    }
    return QFile::rename(partial, target);
}

} // namespace

QStringList CleanUpReportTemplates()
{
    QStringList moved;
    const QDir home(platform::AppFolder());
    const QStringList files = home.entryList(QDir::Files);
    const QString folder = platform::AppPath("RPTOLDS");
    if (!platform::EnsureFolder(folder)) return moved;
    for (const QString& name : files) {
        if (!name.endsWith(".rpt", Qt::CaseInsensitive)) continue;
        const QString source = home.filePath(name);
        const QString target = platform::FindPathNoCase(folder, name);
        if (CopyComplete(source, target) && QFile::remove(source)) moved << name;
    }
    return moved;
}

void RunFirstActivation()
{
    WriteJexClientConfig(MailboxId);
    CleanUpReportTemplates();
    ReceivedFolderPath = platform::AppPath("Recebe");
}

} // namespace mainwin
