/*
 * Checks the senders of received files and builds, reads back and applies the names that data
 * files get in RecAv. MoveDatsToRecAv takes the kind from the subject and the name from
 * BuildRecAvName, then moves the files one by one. ReadRecAvName undoes the naming by rebuilding
 * each candidate with that same builder, so the two must change together.
 */
#include "ReceivedNames.h"

#include "FuncUtils.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Paths.h"

#include <QRegularExpression>

bool IsValidSender(const QString& sender) {
    if (sender.isEmpty() || sender.size() > 8) return false;
    for (QChar c : sender) {
        const char16_t u = c.unicode();
        // Plain code ranges, because QChar's own letter test would also let accented letters
        // through.
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return false;
    }
    return true;
}

QString CheckedSender(const QString& raw, const QString& fileName) {
    const QString sender = raw.trimmed();
    // An empty sender passes without a log line.
    if (sender.isEmpty() || IsValidSender(sender)) return sender;
    WriteProcessLog(QString::fromUtf8("Remetente inválido ignorado. Arquivo:") + fileName);
    return {};
}

QString RecAvKind(const QString& subject) {
    return subject.mid(16, 2) == QLatin1String("AO") ? QStringLiteral("W") : QStringLiteral("L");
}

QString BuildRecAvName(const QString& name, const QString& sender, const QString& kind) {
    const QString s = IsValidSender(sender) ? sender : QString();
    const qsizetype last = name.lastIndexOf('.');
    const qsizetype first = name.indexOf('.');
    const QString base = last < 0 ? QString() : name.left(last);
    const QString extension = first < 0 ? QString() : name.mid(first);
    return base + '_' + s + '_' + kind + extension;
}

RecAvNameParts ReadRecAvName(const QString& recAvName) {
    static const QRegularExpression piece(QStringLiteral("_([A-Za-z0-9]{0,8})_([WL])(?=\\.|$)"));
    QList<QRegularExpressionMatch> matches;
    // Every position, overlapping ones included.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = piece.match(recAvName, from);
        if (!m.hasMatch()) break;
        matches << m;
        // Restarts one character after the start of the match, not after its end, so that
        // overlapping pieces are found.
        from = m.capturedStart() + 1;
    }
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch& m = matches[i];
        const QString before = recAvName.left(m.capturedStart());
        const QString after = recAvName.mid(m.capturedEnd());
        QString original;
        if (!before.isEmpty() || !after.isEmpty()) {
            // A built name with a base also has an extension, so other text right after the piece
            // rules it out.
            if (!after.startsWith('.')) continue;
            // For avc.a_12345678_L.a.txt, before is "avc.a" and after is ".a.txt"; its last
            // extension gives back avc.a.txt, which the builder turns into the same name.
            original = before + after.mid(after.lastIndexOf('.'));
        }
        if (BuildRecAvName(original, m.captured(1), m.captured(2)) != recAvName) continue;
        return {true, m.captured(1), m.captured(2)};
    }
    return {};
}

QStringList MoveDatsToRecAv(const QString& pattern, const QString& sender, const QString& subject, bool* stopped) {
    const QString temp = platform::AppPath(QStringLiteral("Temp"));
    const QString recav = platform::AppPath(QStringLiteral("RecAv"));
    const QString kind = RecAvKind(subject);
    QStringList moved;
    const QStringList files = GetDirList(temp + '/' + pattern);
    for (qsizetype i = 1; i < files.size(); ++i) {
        const QString newName = BuildRecAvName(files[i], sender, kind);
        CurrentMoveFile = files[i];
        CurrentMoveNewName = newName;
        const NumberedMoveResult r = NumberedMove(temp + '/' + files[i], recav + '/' + newName);
        if (r.moved) moved << r.target;
        if (r.stopped) {
            // Written only on a stop, so the caller must start it as false.
            if (stopped) *stopped = true;
            break;
        }
    }
    return moved;
}
