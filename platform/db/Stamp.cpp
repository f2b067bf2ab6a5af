// Time stamps as text, and the reachability probe, shared by the backends.

#include "Backend.h"

#include <QTcpSocket>
#include <cstdio>

namespace db::detail {

namespace {

// A date or time stamp as the servers write it: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", with
// an optional fraction and an optional zone offset ("+hh", "-hh:mm"); invalid otherwise.
template <typename Char>
QDateTime ParseStampOf(const Char* s, qsizetype n) {
    const auto digit = [&](qsizetype i) { return i < n && s[i] >= '0' && s[i] <= '9'; };
    const auto num = [&](qsizetype at, int len, int& out) {
        out = 0;
        for (qsizetype i = at; i < at + len; ++i) {
            if (!digit(i)) return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (!num(0, 4, y) || n < 10 || s[4] != '-' || !num(5, 2, mo) || s[7] != '-' || !num(8, 2, d)) return {};
    qsizetype i = 10;
    if (i < n) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 19 || !num(11, 2, h) || s[13] != ':' ||
            !num(14, 2, mi) || s[16] != ':' || !num(17, 2, sec))
            return {};
        i = 19;
        if (i < n && s[i] == '.') {
            int digits = 0;
            for (++i; digit(i); ++i, ++digits)
                if (digits < 3) ms = ms * 10 + (s[i] - '0');
            for (; digits < 3; ++digits) ms *= 10;
        }
    }
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, sec, ms));
    if (i == n) return local;
    if (s[i] != '+' && s[i] != '-') return {};
    const int sign = s[i] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!num(i + 1, 2, oh)) return {};
    i += 3;
    if (i < n && s[i] == ':') ++i;
    if (i < n && !num(i, 2, om)) return {};
    if (i < n) i += 2;
    if (i != n) return {};
    return QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, sign * (oh * 3600 + om * 60)).toLocalTime();
}

} // namespace

QByteArray StampText(const QDateTime& dt) {
    int year = 0, month = 0, day = 0;
    dt.date().getDate(&year, &month, &day);  // one calendar computation, not three
    if (year < 1 || year > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    const QTime t = dt.time();
    // Written by hand: a bulk write formats many of these, and a format string costs.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, t.hour(),
                                t.minute(), t.second(), t.msec());
    return QByteArray(text, n);
}

QDateTime ParseStamp(const char16_t* s, qsizetype n) { return ParseStampOf(s, n); }
QDateTime ParseStamp(const char* s, qsizetype n) { return ParseStampOf(s, n); }

bool TcpAnswers(const QString& host, quint16 port, int timeoutSeconds) {
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool answered = socket.waitForConnected(qBound(1, timeoutSeconds, 5) * 1000);
    socket.abort();
    return answered;
}

} // namespace db::detail
