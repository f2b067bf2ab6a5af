#include "Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <zip.h>

namespace platform {

namespace {

QString LibzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

ZipStatus Failure(int code, const QString& text) { return ZipStatus{code == 0 ? ZIP_ER_INTERNAL : code, text}; }

ZipStatus FromArchive(zip_t* za, const QString& what) {
    zip_error_t* error = zip_get_error(za);
    return Failure(zip_error_code_zip(error), what + ": " + QString::fromLocal8Bit(zip_error_strerror(error)));
}

} // namespace

ZipStatus ZipFiles(const QString& archivePath, const QList<ZipInput>& files, int level) {
    if (files.isEmpty()) return ZipStatus{kZipNothingToDo, QStringLiteral("Nenhum arquivo a compactar")};
    if (level < 1 || level > 9) level = kZipDefaultLevel;

    // Names first, so that a bad list leaves no archive behind.
    QStringList names;
    QSet<QString> seen;
    for (const ZipInput& in : files) {
        const QString name = in.entryName.isEmpty() ? QFileInfo(in.path).fileName() : in.entryName;
        if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
            return Failure(ZIP_ER_INVAL, QStringLiteral("Nome inválido no arquivo compactado: ") + name);
        if (seen.contains(name)) return Failure(ZIP_ER_EXISTS, QStringLiteral("Nome repetido no arquivo compactado: ") + name);
        seen.insert(name);
        names << name;
        const QFileInfo info(in.path);
        if (!info.isFile() || !info.isReadable())
            return Failure(ZIP_ER_OPEN, QStringLiteral("Arquivo não pode ser lido: ") + in.path);
    }

    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    zip_t* za = zip_open(archive.constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!za) return Failure(openError, archivePath + ": " + LibzipText(openError));

    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray path = QFile::encodeName(files[i].path);
        // The file is read in pieces when the archive is written (zip_close), not now.
        zip_source_t* source = zip_source_file(za, path.constData(), 0, -1);
        if (!source) {
            ZipStatus s = FromArchive(za, files[i].path);
            zip_discard(za);
            return s;
        }
        const QByteArray name = names[i].toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            ZipStatus s = FromArchive(za, names[i]);
            zip_discard(za);
            return s;
        }
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) < 0) {
            ZipStatus s = FromArchive(za, names[i]);
            zip_discard(za);
            return s;
        }
    }
    if (zip_close(za) < 0) {
        ZipStatus s = FromArchive(za, archivePath);
        zip_discard(za);
        QFile::remove(archivePath);
        return s;
    }
    return {};
}

ZipStatus ZipFiles(const QString& archivePath, const QStringList& files, int level) {
    QList<ZipInput> inputs;
    for (const QString& f : files) inputs.append(ZipInput{f, {}});
    return ZipFiles(archivePath, inputs, level);
}

ZipStatus TestZip(const QString& archivePath) {
    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    zip_t* za = zip_open(archive.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (!za) return Failure(openError, archivePath + ": " + LibzipText(openError));
    const zip_int64_t count = zip_get_num_entries(za, 0);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        // Reading an entry to its end through libzip checks its CRC: a mismatch is an error
        // of the last read.
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            ZipStatus s = FromArchive(za, name);
            zip_discard(za);
            return s;
        }
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
        }
        if (n < 0) {
            zip_error_t* error = zip_file_get_error(f);
            ZipStatus s = Failure(zip_error_code_zip(error), name + ": " + QString::fromLocal8Bit(zip_error_strerror(error)));
            zip_fclose(f);
            zip_discard(za);
            return s;
        }
        const int closeError = zip_fclose(f);
        if (closeError != 0) {
            zip_discard(za);
            return Failure(closeError, name + ": " + LibzipText(closeError));
        }
    }
    zip_discard(za);
    return {};
}

QStringList ZipEntryNames(const QString& archivePath) {
    QStringList names;
    int openError = 0;
    const QByteArray archive = QFile::encodeName(archivePath);
    zip_t* za = zip_open(archive.constData(), ZIP_RDONLY, &openError);
    if (!za) return names;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_discard(za);
    return names;
}

} // namespace platform
