#include "StrUtils.h"

#include "FuncUtils.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace cnv {

QString NthField(QString& text, int n, QChar delimiter) {
    QString result;
    for (int i = 0; i <= n; ++i) {
        const qsizetype p = text.indexOf(delimiter);
        const qsizetype end = p < 0 ? text.size() : p;
        if (i == n) {
            result = text.left(end);
        } else {
            text = p < 0 ? QString() : text.mid(p + 1);
        }
    }
    return result;
}

bool FileExists(const QString& path) {
    const QFileInfo info(platform::FromWindowsPath(path));
    const QString name = info.fileName();
    if (name.isEmpty()) return false;
    if (!name.contains('*') && !name.contains('?')) return info.isFile();
    const QStringList found =
        QDir(info.path()).entryList({name}, QDir::Files | QDir::Hidden | QDir::System);
    return !found.isEmpty();
}

QString RemoveCharSet(const QString& text, const QString& set) { return RemoveChars(set, text); }

int CountChar(const QString& character, const QString& text) {
    if (character.size() != 1) return 0;
    return static_cast<int>(text.count(character.at(0)));
}

int NthPosition(QChar character, const QString& text, int n) {
    if (n < 1) return 0;
    qsizetype a = -1;
    for (int i = 0; i < n; ++i) {
        a = text.indexOf(character, a + 1);
        if (a < 0) return 0;
    }
    return static_cast<int>(a + 1);
}

bool CreateFolderPath(QString& folder, QString* error) {
    folder = platform::FromWindowsPath(folder.trimmed());
    if (!folder.endsWith('/')) folder += '/';
    // Every missing level, from the top down.
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return true;
    if (error) *error = QStringLiteral("Não foi possível criar a pasta %1").arg(folder);
    return false;
}

QString RemoveBackslashes(const QString& text) { return RemoveCharSet(text, QStringLiteral("\\")); }

QString PadRightToWidth(const QString& text, int width) { return FixedWidth(text, width < 0 ? 0 : width); }

QString DropTrailingBackslash(const QString& path) { return RemoveTrailingSlash(path); }

QString FormatCnpj(QString& number) {
    number = (QStringLiteral("000000000000000") + number).right(15);
    return number.mid(0, 3) + '.' + number.mid(3, 3) + '.' + number.mid(6, 3) + '/' +
           number.mid(9, 4) + '-' + number.mid(13, 2);
}

QString FormatShortDate(const QString& ddmmyy) {
    return ddmmyy.mid(0, 2) + '/' + ddmmyy.mid(2, 2) + '/' + ddmmyy.mid(4, 2);
}

QString FormatShortTime(const QString& hhmmss) {
    QString t = hhmmss.mid(0, 2) + ':' + hhmmss.mid(2, 2) + ':' + hhmmss.mid(4, 2);
    if (t.endsWith(':')) t.chop(1);
    return t;
}

QString CoverageNameRpt(const QString& code) {
    if (code == "1") return QStringLiteral("Parcial");
    if (code == "2") return QStringLiteral("Com Participação");
    if (code == "3") return QStringLiteral("Total");
    if (code == "4") return QStringLiteral("Estipulacao");
    return {};
}

QString MovementTypeName(const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty() || c == "1") return QStringLiteral("Normal");
    if (c == "2") return QStringLiteral("Cancelado");
    if (c == "3") return QStringLiteral("Cortesia");
    if (c == "4") return QStringLiteral("Seg.Resp.Terc.");
    if (c == "5") return QStringLiteral("TESTE");
    if (c == "6") return QStringLiteral("CTe Complem.");
    return code;
}

QString DocumentTypeName(const QString& code) {
    if (code == "1") return QStringLiteral("Manifesto");
    if (code == "2") return QStringLiteral("Conhecimento");
    if (code == "3") return QStringLiteral("Nota Fiscal");
    if (code == "4") return QStringLiteral("Ordem de Carga");
    if (code == "5") return QStringLiteral("Outros");
    if (code == "6") return QStringLiteral("Teste");
    return {};
}

} // namespace cnv
