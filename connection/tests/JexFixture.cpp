#include "JexFixture.h"

#include "Cp1252.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

QString Scramble(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) out += QChar(text[i].unicode() + (i + 1) % 26);
    return out;
}

void JexFixture::SetUp() {
    service_.AddMailbox(kMailbox.toStdString(), "segredo");
    service_.AddMailbox(kPartner.toStdString(), "outra");
    for (const char* f : {"INBOX", "OUTBOX", "OUTLOG", "ENVIA"}) QDir(Home()).mkpath(QString::fromLatin1(f));
    WriteSettings();
}

void JexFixture::Write(const QString& relative, const QByteArray& bytes) const {
    QFile f(PathOf(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray JexFixture::Read(const QString& relative) const {
    QFile f(PathOf(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void JexFixture::WriteSettings(const QStringList& extra, const QString& url, const QString& caFile) const {
    QStringList lines{QStringLiteral("URL=") + (url.isEmpty() ? QString::fromStdString(service_.Url()) : url),
                      QStringLiteral("CAFILE=") + (caFile.isEmpty() ? QString::fromStdString(service_.CaFile()) : caFile),
                      QStringLiteral("SENHA=") + Scramble(QStringLiteral("segredo")), QStringLiteral("FECHAR=0"),
                      QStringLiteral("BLOCO=65536"), QStringLiteral("TEMPO_LIMITE=5")};
    lines += extra;
    Write(QStringLiteral("jex3.ini"), platform::ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    QFile::setPermissions(PathOf(QStringLiteral("jex3.ini")), QFile::ReadOwner | QFile::WriteOwner);
}

void JexFixture::Envelope(const QString& name, const QString& to, const QString& file, const QString& subject) const {
    Write(QStringLiteral("OUTBOX/") + name,
          platform::ToCp1252(QStringLiteral("TO      %1\r\nFILE    %2\r\nSUBJECT %3\r\n").arg(to, file, subject)));
}

QProcess* JexFixture::Start(const QStringList& args, const QStringList& env) const {
    auto* p = new QProcess;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MERVAN_HOME"), Home());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& kv : env) e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p->setProcessEnvironment(e);
    p->setWorkingDirectory(Home());
    p->start(QStringLiteral(JEX3_PROGRAM), args);
    p->waitForStarted();
    return p;
}

namespace {
bool Finish(QProcess& p) {
    if (p.waitForFinished(60000)) return true;
    ADD_FAILURE() << "Jex3_50 did not end within a minute";
    p.kill();
    p.waitForFinished();
    return false;
}
} // namespace

int JexFixture::Run(const QStringList& args, const QStringList& env) const {
    std::unique_ptr<QProcess> p(Start(args, env));
    Finish(*p);
    return p->exitCode();
}

::testing::AssertionResult JexFixture::RunDyingAt(const QString& point) const {
    std::unique_ptr<QProcess> p(Start({QStringLiteral("CLI00001"), kMailbox}, {testsupport::CrashAt(point)}));
    if (!Finish(*p)) return ::testing::AssertionFailure() << "still running";
    return testsupport::DiedAt(*p, point);
}

QStringList JexFixture::Lines(const QString& relative) const {
    return platform::SplitLines(platform::FromCp1252(Read(relative)));
}

QStringList JexFixture::NetLines() const {
    QStringList out;
    for (const QString& l : Lines(QStringLiteral("jexnet.log")))
        if (!l.isEmpty()) out << l.mid(18);
    return out;
}

QStringList JexFixture::Files(const QString& folder) const {
    return QDir(PathOf(folder)).entryList(QDir::Files, QDir::Name);
}
