#include "ExportCommand.h"

#include "FuncUtils.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace exportcmd {

bool IsBridgeProgram(const QString& name) { return name.contains(QStringLiteral("KVLSEG"), Qt::CaseInsensitive); }

std::optional<QString> ProgramInFolder(const QString& name) {
    // Only a bare file name: no folder, drive, quote or control character.
    if (!platform::IsPlainFileName(name) || name.contains(':') || name.contains('"') || name.contains('\''))
        return std::nullopt;
    QString stem = name;
    if (stem.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) stem.chop(4);
    const QDir folder(platform::AppFolder());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Executable, QDir::Name))
        if (file.compare(stem, Qt::CaseInsensitive) == 0 || file.compare(stem + ".exe", Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    return std::nullopt;
}

QStringList ExportPrograms() {
    QStringList names = GetDirList(platform::AppFolder() + QStringLiteral("/P_Cnv*"));
    names.removeFirst();  // entry 0 is not used
    const QDir folder(platform::AppFolder());
    names.removeIf([&](const QString& n) {
        const bool nameFits = n.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) || !n.contains('.');
        const QFileInfo f(folder.filePath(n));
        return !nameFits || !f.isFile() || !f.isExecutable();
    });
    return names;
}

QStringList ConverterArguments(const QStringList& fields) { return {fields.join('\t')}; }

QStringList BridgeArguments(const QStringList& fields, const QString& width) { return {fields.join(';'), width}; }

int FieldThatShifts(const QStringList& fields, bool bridge) {
    for (int i = 0; i < fields.size(); ++i)
        for (const QChar c : fields[i])
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0) ||
                (bridge && c == ';'))
                return i;
    return -1;
}

} // namespace exportcmd
