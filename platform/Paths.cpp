#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString AppFolder() {
    const QString home = qEnvironmentVariable("MERVAN_HOME");
    QString folder;
    if (!home.isEmpty()) {
        folder = QDir(home).absolutePath();
    } else if (QCoreApplication::instance()) {
        folder = QCoreApplication::applicationDirPath();
    } else {
        folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        folder = QFileInfo(folder).absolutePath();
    }
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}

QString FromWindowsPath(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    return p;
}

QString ToWindowsPath(const QString& path) {
    QString p = path;
    p.replace('/', '\\');
    return p;
}

namespace {
// A path and one more component, without doubling the "/" of the root.
QString Join(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}
} // namespace

QString FindPathNoCase(const QString& base, const QString& relative) {
    const QStringList parts = FromWindowsPath(relative).split('/', Qt::SkipEmptyParts);
    QString current = base;
    while (current.size() > 1 && current.endsWith('/')) current.chop(1);
    bool found = true;
    for (const QString& part : parts) {
        if (found && part != "." && part != "..") {
            const QString exact = Join(current, part);
            if (QFileInfo::exists(exact)) {
                current = exact;
                continue;
            }
            QDir dir(current);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString match;
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
            if (!match.isEmpty()) {
                current = Join(current, match);
                continue;
            }
            found = false;
        }
        current = Join(current, part);
    }
    return current;
}

QString AppPath(const QString& relative) { return FindPathNoCase(AppFolder(), relative); }

QString ResolveAppPath(const QString& path) {
    const QString p = FromWindowsPath(path);
    if (QDir::isAbsolutePath(p)) return p;
    return AppPath(p);
}

QString ResolveDottedPath(const QString& path) {
    const QString p = FromWindowsPath(path);
    QStringList parts;
    for (QString part : p.split('/')) {
        if (part == QLatin1String(".")) continue;
        if (part != QLatin1String("..")) {
            while (part.endsWith('.')) part.chop(1);
            if (part.isEmpty()) continue;
        }
        parts << part;
    }
    const QString joined = parts.join('/');
    if (p.startsWith('/')) return FindPathNoCase(QStringLiteral("/"), joined);
    return AppPath(joined);
}

QString AppPathInside(const QString& relative) {
    const QString p = FromWindowsPath(relative.trimmed());
    if (p.isEmpty() || p.startsWith('/') || (p.size() > 1 && p[1] == ':')) return {};
    for (const QString& part : p.split('/', Qt::SkipEmptyParts))
        if (part == QLatin1String("..")) return {};
    const QString path = AppPath(p);
    const QString root = QFileInfo(AppFolder()).canonicalFilePath();
    // The deepest part that exists, with its links followed, must lie inside.
    QFileInfo probe(path);
    while (!probe.exists() && probe.absolutePath() != probe.absoluteFilePath()) probe = QFileInfo(probe.absolutePath());
    const QString real = probe.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || (real != root && !real.startsWith(root + '/'))) return {};
    return path;
}

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '/' || u == '\\' || u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) return false;
    }
    return true;
}

bool EnsureFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    return QDir().mkpath(path);
}

} // namespace platform
