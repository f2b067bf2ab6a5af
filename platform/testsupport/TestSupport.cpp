/*
 * Gives tests their shared tools: scope objects that swap process-wide state, and free functions
 * that read PDFs, record a started program's arguments, check crash points and make signing keys.
 * A scope object takes effect in its constructor and undoes it in its destructor, so nested scopes
 * must end in reverse order. The PDF path runs from pdftotext through ReadPdfWords to
 * PdfLayoutFaults, which works on the parsed words alone. WriteArgumentRecorder and
 * StandInArguments share one file format, and CrashAt and DiedAt share one variable name, so
 * either half of a pair changes only with the other.
 */
#include "TestSupport.h"

#include "Clock.h"
#include "CrashPoint.h"
#include "Digest.h"
#include "Signature.h"
#include "SignedManifest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testsupport {

// The handler holds this object's address, so the object must stay in place until its destructor
// puts the earlier handler back. Answers are used up in the order they were queued: with one
// queued and two boxes shown, the second box gets DefaultAnswer.
ScriptedMsgBoxes::ScriptedMsgBoxes() {
    previous_ = platform::SetMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
        shown_.append(r);
        if (answers_.empty()) return platform::DefaultAnswer(r);
        const platform::MsgAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ScriptedMsgBoxes::~ScriptedMsgBoxes() { platform::SetMsgBoxHandler(previous_); }

QStringList ScriptedMsgBoxes::Texts() const {
    QStringList t;
    for (const auto& r : shown_) t << r.text;
    return t;
}

QByteArray NewEd25519KeyPem() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO* bio = BIO_new(BIO_s_mem());
    // With no cipher and no passphrase the PEM is written unencrypted, so it can be used without a
    // password.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data pointer leads into the BIO's own buffer, so the bytes are copied out before
    // BIO_free releases it.
    QByteArray pem(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

QByteArray SignedManifestOf(const QByteArray& pem, const QString& name, const QByteArray& bytes, const QString& version,
                            const QString& downgradeOf) {
    // The manifest carries the digest of the bytes, not the bytes, so content changed after this
    // call no longer matches it.
    return platform::SignManifest(pem, {name, version, platform::Sha256Hex(bytes), downgradeOf});
}

QString TrustedKeyOf(const QByteArray& pem) { return QString::fromLatin1(platform::Ed25519PublicKey(pem).toBase64()); }

QString PdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList PdfWords::Texts() const {
    QStringList out;
    for (const PdfWord& w : words) out << w.text;
    return out;
}

PdfWords ReadPdfWords(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // A page tag fills groups 1 and 2, a word tag groups 3 to 7, so a filled group 1 tells the two
    // apart. New groups must keep this numbering or the reads below change with it.
    static const QRegularExpression re(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
        R"re(yMax="([\d.]+)">([^<]*)</word>)re");
    PdfWords out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        QString text = m.captured(7);
        // The ampersand is decoded last: "&amp;lt;" must end as the text "&lt;", and decoding it
        // first would turn it into "<".
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        // Matches come in document order and a page tag precedes its words, so the number of pages
        // seen so far is the word's page, counted from 1.
        out.words.append({int(out.pages.size()),
                          QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                 QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                          text});
    }
    return out;
}

QStringList PdfLayoutFaults(const PdfWords& drawn) {
    static const QRegularExpression anAmount(R"(\d,\d\d)");
    // At most three digits may stand before the first dot or the comma: "1.234,56" passes, while
    // "4891.710,00" and "1234,56" contain an amount but fail here and are reported.
    static const QRegularExpression wholeAmount(R"(^-?\d{1,3}(\.\d{3})*,\d\d$)");
    QStringList faults;
    const QList<PdfWord>& words = drawn.words;
    const auto name = [](const PdfWord& w) { return QString("page %1 \"%2\"").arg(w.page).arg(w.text); };
    // A word is compared only with later ones, so a pair is looked at once. The inner loop ends at
    // the first word of another page, which relies on the list being grouped by page, as
    // ReadPdfWords builds it.
    for (int i = 0; i < words.size(); ++i) {
        const PdfWord& w = words[i];
        if (w.text.contains(anAmount) && !wholeAmount.match(w.text).hasMatch())
            faults << name(w) + " is not one whole amount";
        // A word whose page has no recorded size skips the edge check, which also keeps the index
        // in range.
        if (w.page >= 1 && w.page <= drawn.pages.size()) {
            const QSizeF page = drawn.pages[w.page - 1];
            if (w.box.left() < 0 || w.box.top() < 0 || w.box.right() > page.width() || w.box.bottom() > page.height())
                faults << name(w) + " reaches past the page's edge";
        }
        // Words overlap by half a point at most (rounding); two words of one line stand at
        // least a point and a half apart, as a blank keeps them, not run together.
        for (int j = i + 1; j < words.size() && words[j].page == w.page; ++j) {
            const QRectF& v = words[j].box;
            const QRectF both = w.box.intersected(v);
            const bool oneLine = both.height() > 0.5 * std::min(w.box.height(), v.height());
            const double gap = std::max(v.left() - w.box.right(), w.box.left() - v.right());
            if (both.width() > 0.5 && both.height() > 0.5) faults << name(w) + " and \"" + words[j].text + "\" overlap";
            else if (oneLine && gap < 1.5) faults << name(w) + " and \"" + words[j].text + "\" run together";
        }
    }
    return faults;
}

TempAppFolder::TempAppFolder() {
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is kept apart.
    hadPrevious_ = qEnvironmentVariableIsSet("MERVAN_HOME");
    previous_ = qgetenv("MERVAN_HOME");
    qputenv("MERVAN_HOME", dir_.path().toLocal8Bit());
}

// The variable is put back before dir_, a member, is destroyed and deletes the folder.
TempAppFolder::~TempAppFolder() {
    if (hadPrevious_) qputenv("MERVAN_HOME", previous_);
    else qunsetenv("MERVAN_HOME");
}

void TempAppFolder::Write(const QString& name, const QByteArray& bytes) const {
    // Opening for writing replaces earlier content. QFile creates no folders, so a name with a
    // subfolder needs that folder to exist already.
    QFile f(File(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    // The installation's settings may hold passwords: owner-only, as an installation keeps
    // them (the programs refuse them readable by others).
    if (QFileInfo(name).fileName().compare(QLatin1String("instalacao.ini"), Qt::CaseInsensitive) == 0)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray TempAppFolder::Read(const QString& name) const {
    QFile f(File(name));
    // A file that cannot be opened and an empty one give the same empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteArgumentRecorder(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    // The script empties its record first, so a run without arguments leaves an empty file,
    // distinct from no run at all. A NUL cannot occur inside an argument, so blanks and line
    // breaks in one survive.
    f.write("#!/bin/sh\n: > \"$0.args\"\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$0.args\"; done\n");
    // Closing flushes the script and ends the write access; Linux refuses to execute a file that
    // is still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

std::optional<QStringList> StandInArguments(const QString& path) {
    QFile f(path + ".args");
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringList args;
    for (const QByteArray& a : f.readAll().split('\0')) args << QString::fromUtf8(a);
    // "a", NUL, "b", NUL splits into "a", "b" and an empty piece. An empty file splits into one
    // empty piece, so the list is never empty here and a run without arguments gives an empty
    // list.
    args.removeLast();  // after the last NUL
    return args;
}

QString CrashAt(const QString& point) { return QString::fromLatin1(platform::kCrashAtVariable) + '=' + point; }

::testing::AssertionResult DiedAt(QProcess& process, const QString& point) {
    if (process.state() != QProcess::NotRunning) return ::testing::AssertionFailure() << "still running";
    const QByteArray err = process.readAllStandardError();
    const QByteArray line = QByteArray(platform::kCrashAtVariable) + ' ' + point.toLatin1();
    // Whole lines are compared, so a point whose name merely begins with this one does not count.
    if (!err.split('\n').contains(line))
        return ::testing::AssertionFailure() << "never reached crash point " << point.toStdString()
                                             << " (exit code " << process.exitCode() << ")";
    // Reaching the point is not enough: Qt reports CrashExit for a process killed by a signal, and
    // a process that printed the line and then exited by itself fails here.
    if (process.exitStatus() != QProcess::CrashExit)
        return ::testing::AssertionFailure() << "reached " << point.toStdString() << " but ended normally";
    return ::testing::AssertionSuccess();
}

// The lambda keeps its own copy of the moment, so time stands still until the destructor
// reinstates the clock that SetClock returned.
ClockScope::ClockScope(const QDateTime& now) : previous_(platform::SetClock([now] { return now; })) {}
ClockScope::~ClockScope() { platform::SetClock(previous_); }

// No earlier override is remembered: the destructor clears the override whatever stood before.
RegionalScope::RegionalScope(const platform::RegionalSettings& s) { platform::SetRegionalOverride(s); }
RegionalScope::~RegionalScope() { platform::SetRegionalOverride(std::nullopt); }

} // namespace testsupport
