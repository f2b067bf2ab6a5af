#pragma once
// Received packages made by the tests themselves: zip archives of named entries (any
// name, a Unix mode, stored or deflated), the work folders of the received-files
// handling, and report lines in the connection program's columns.

#include "Cp1252.h"
#include "SchedulerFixture.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <zip.h>

struct ZipEntry {
    QString name;
    QByteArray bytes;
    unsigned mode = 0;  // Unix mode of the entry (S_IFLNK ...), 0: none recorded
    bool store = false;  // kept uncompressed
};

inline void MakeZip(const QString& path, const QList<ZipEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const ZipEntry& e : entries) {
        void* copy = malloc(static_cast<size_t>(std::max<qsizetype>(1, e.bytes.size())));
        memcpy(copy, e.bytes.constData(), static_cast<size_t>(e.bytes.size()));
        zip_source_t* src = zip_source_buffer(za, copy, static_cast<zip_uint64_t>(e.bytes.size()), 1);
        const QByteArray name = e.name.toUtf8();
        zip_int64_t i = e.name.endsWith('/') && e.bytes.isEmpty() ? zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8)
                                                                  : zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // libzip takes a name with control characters only as raw bytes.
        if (i < 0) i = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0) << e.name.toStdString();
        if (e.store) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        if (e.mode) zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

inline QByteArray ZipBytes(const QList<ZipEntry>& entries, const QString& scratch) {
    MakeZip(scratch, entries);
    QFile f(scratch);
    f.open(QIODevice::ReadOnly);
    QByteArray b = f.readAll();
    f.close();
    QFile::remove(scratch);
    return b;
}

// A report line: sender, dates, the sent and the received name, the subject.
inline QString ReportLine(const QString& sender, const QString& received, const QString& subject,
                          const QString& sent = QString(), const QString& sendAt = "05/03/26 10:20",
                          const QString& receiveAt = "07/03/26 14:00") {
    return sender.leftJustified(8, ' ', true) + ' ' + sendAt + ' ' + receiveAt + ' ' +
           (sent.isEmpty() ? received : sent).leftJustified(12, ' ', true) + "  " + received.leftJustified(12, ' ', true) +
           "  " + subject;
}

class ReceivedFolders : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        for (const char* f : {"INBOX", "TEMP", "RecAv", "RECEBE", "ERRLOG", "DADOS", "ENVIA", "OUTBOX", "LOG"})
            QDir(Home().Path()).mkdir(f);
        mirror_ = std::make_unique<LogMirrorModel>();
        AttachLogMirror(mirror_.get());
        OpenErrorLog();
        OpenProcessLog("");
    }
    void TearDown() override {
        AttachLogMirror(nullptr);
        SchedulerTest::TearDown();
    }
    QStringList Files(const QString& folder) {
        return QDir(Home().File(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QString Logged() const { return mirror_->Lines().join('\n'); }
    void Setting(const QString& lines) { Home().Write("instalacao.ini", lines.toUtf8()); }
    std::unique_ptr<LogMirrorModel> mirror_;
};
