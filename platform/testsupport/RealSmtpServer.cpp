#include "RealSmtpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

namespace {

// Debian's interpreter: the aiosmtpd package installs into its library.
const char* kPython = "/usr/bin/python3";

QList<QJsonObject> JsonLines(const QString& path) {
    QList<QJsonObject> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

} // namespace

QString RealSmtpServer::Unavailable() {
    static const QString why = [] {
        if (!QFileInfo(QString::fromLatin1(kPython)).isExecutable()) return QStringLiteral("no /usr/bin/python3");
        if (!QFileInfo(QStringLiteral(MERVAN_REAL_SMTP_SCRIPT)).isFile()) return QStringLiteral("no real_smtp_server.py");
        QProcess p;
        p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return QStringLiteral("python3-aiosmtpd is not installed (apt-get install python3-aiosmtpd)");
        return QString();
    }();
    return why;
}

RealSmtpServer::RealSmtpServer(RealSmtpOptions o) : startTls_(o.startTls) {
    QStringList args{QStringLiteral(MERVAN_REAL_SMTP_SCRIPT), QStringLiteral("--dir"), dir_.path()};
    if (o.startTls) args << QStringLiteral("--starttls");
    if (!o.user.isEmpty()) args << QStringLiteral("--auth") << o.user + ':' + o.password;
    if (o.allowPlainAuth) args << QStringLiteral("--allow-plain-auth");
    for (const QString& r : o.refuse) args << QStringLiteral("--refuse") << r;
    if (o.silent) args << QStringLiteral("--silent");
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QString::fromLatin1(kPython), args);
    if (!process_->waitForStarted(10000)) return;
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && !out.contains('\n')) {
        if (!process_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) break;
        out += process_->readAllStandardOutput();
    }
    if (out.startsWith("PORT ")) port_ = out.mid(5).trimmed().toInt();
}

RealSmtpServer::~RealSmtpServer() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QString RealSmtpServer::Address() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }

QString RealSmtpServer::CaFile() const { return startTls_ ? dir_.filePath(QStringLiteral("cert.pem")) : QString(); }

QList<RealSmtpMail> RealSmtpServer::Mails() const {
    QList<RealSmtpMail> out;
    for (const QJsonObject& o : JsonLines(dir_.filePath(QStringLiteral("mails.jsonl")))) {
        RealSmtpMail m;
        m.from = o["from"].toString();
        for (const auto& r : o["rcpts"].toArray()) m.recipients << r.toString();
        m.data = o["data"].toString();
        m.tls = o["tls"].toBool();
        m.user = o["user"].toString();
        out << m;
    }
    return out;
}

QList<RealSmtpEvent> RealSmtpServer::Events() const {
    QList<RealSmtpEvent> out;
    for (const QJsonObject& o : JsonLines(dir_.filePath(QStringLiteral("events.jsonl"))))
        out << RealSmtpEvent{o["event"].toString(), o["tls"].toBool(), o["address"].toString(), o["reply"].toInt()};
    return out;
}

} // namespace testsupport
