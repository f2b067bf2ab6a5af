/*
 * Takes a received package from INBOX through TEMP, moves its data files into RecAv, and keeps a
 * record on disk of how far the work got. That record is the marker file: UnpackReceivedPackage
 * writes it with the state "extraido", the caller then moves it on with MarkStoring ("colocado")
 * and MarkStored ("guardado"), and EndUnpacking removes it. The next unpacking reads the marker
 * before TEMP is emptied, and finishes or undoes what it describes. Standard exceptions raised on
 * the way are logged and come back as the outcome Failed.
 */
#include "Unpack.h"

#include "AdminBulletin.h"
#include "Decipher.h"
#include "FuncUtils.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Paths.h"
#include "ReceivedNames.h"
#include "SafeFiles.h"
#include "Statements.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {

// Shared by MoveDataFiles and HasDataFiles, so that the test for leftovers looks for the same
// files as the move takes. A new kind of data file needs its pattern here.
const char* const kDataPatterns[] = {"avc*.*", "avt*.*", "AVI*.*"};

QString TempFolder() { return platform::AppPath(QStringLiteral("Temp")); }
QString MarkerPath() { return TempFolder() + QStringLiteral("/.recebendo"); }

void BulletinLine(const QString& text) {
    OpenAdminBulletin();
    WriteAdminBulletin(text);
    CloseAdminBulletin();
}

// The data files of `sender` and `subject` in TEMP into RecAv.
bool MoveDataFiles(const QString& sender, const QString& subject, QStringList& moved) {
    for (const char* pattern : kDataPatterns) {
        bool stopped = false;
        // Added to the list before the stop is looked at, so the caller also gets the paths
        // reported by the call that stopped.
        moved += MoveDatsToRecAv(QString::fromLatin1(pattern), sender, subject, &stopped);
        if (stopped) return false;
    }
    return true;
}

bool HasDataFiles() {
    for (const char* pattern : kDataPatterns)
        if (FilesInDir(TempFolder() + '/' + QString::fromLatin1(pattern)) > 0) return true;
    return false;
}

// The marker's lines: sender, subject, package, state, then the paths placed.
struct Marker {
    bool present = false;
    QString sender, subject, package, state;
    QStringList placed;
};

Marker ReadMarker() {
    Marker m;
    // No marker, or one that cannot be opened, gives present = false with every field empty;
    // callers test present before they trust the rest.
    QFile f(MarkerPath());
    if (!f.open(QIODevice::ReadOnly)) return m;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    m.present = true;
    m.sender = lines.value(0).trimmed();
    m.subject = lines.value(1);
    m.package = lines.value(2);
    m.state = lines.value(3);
    m.placed = lines.mid(4);
    // The sender was read from a file, so it is checked again; one that fails becomes empty and
    // leftovers are then moved under an empty sender.
    if (!IsValidSender(m.sender)) m.sender.clear();
    return m;
}

// One value per line: a line break inside a value becomes a blank ("A\nB" is written "A B"), as it
// would otherwise split into two fields. A failed write throws error 75, so no step goes on
// without its marker.
void WriteMarkerLines(const QStringList& lines) {
    QString why;
    QStringList clean;
    for (const QString& l : lines) clean << QString(l).replace('\n', ' ');
    if (!platform::WriteFileDurably(MarkerPath(), (clean.join('\n') + '\n').toUtf8(), platform::DurableWrite::Replace,
                                    0600, &why))
        throw platform::NumberedError(75, why);
}

// Whether the rows of a storing whose marker still says "colocado" were committed: a crash
// between the commit and the marker's last rewrite leaves them in recebidos under the
// names the files took. Unknown (no database, a failing query) counts as not committed.
bool PlacedRowsCommitted(const Marker& m) {
    try {
        for (const QString& path : m.placed) {
            // The rows hold the bare file name, hence fileName() on the full path. One matching
            // row is enough to call the storing committed; an empty list of paths gives false.
            db::Recordset rs = QueryMain(QStringLiteral("select count(*) from recebidos where re_arq_gerado = ? and re_referencia = ?"),
                                         {QFileInfo(path).fileName(), m.subject});
            if (!rs.Eof() && rs[0].ToString().toLongLong() > 0) return true;
        }
    } catch (...) {
    }
    return false;
}

// What a storing that a crash cut short left: a package whose rows were committed leaves
// INBOX now; files placed for rows that were never committed are taken back (the package,
// still in INBOX, is stored again whole).
// Returns the package that it took out of INBOX, stored already (empty when none).
QString FinishInterrupted(const Marker& m) {
    const QString inbox = platform::AppPath(QStringLiteral("INBOX"));
    // "guardado" is taken at its word, while "colocado" may have been written just before or just
    // after the commit, so the database decides. With "extraido" neither branch below applies:
    // nothing had been placed yet.
    const bool stored = m.state == QLatin1String("guardado") ||
                        (m.state == QLatin1String("colocado") && PlacedRowsCommitted(m));
    // The name comes from the marker and ends in a deletion, so it must be a plain file name that
    // cannot lead out of INBOX. A package already gone leaves nothing to do.
    if (stored && IsPlainFileName(m.package) && QFile::exists(inbox + '/' + m.package)) {
        if (!QFile::remove(inbox + '/' + m.package)) {
            WriteProcessLog(QStringLiteral("Erro : 75-Path/File access error: ") + m.package);
            return {};
        }
        platform::SyncFolder(inbox);
        WriteProcessLog(QString::fromUtf8("Pacote já armazenado retirado da INBOX: ") + m.package);
        return m.package;
    } else if (!stored && m.state == QLatin1String("colocado")) {
        const QString home = platform::AppFolder() + '/';
        int removed = 0;
        // Deletes only paths under the program folder and without "/../", because the list was
        // read from a file. A path that is already gone is simply not counted.
        for (const QString& path : m.placed)
            if (path.startsWith(home) && !path.contains(QLatin1String("/../")) && QFile::remove(path)) ++removed;
        WriteProcessLog(QString::fromUtf8("Armazenamento interrompido desfeito: %1 arquivo(s) retirados. Arquivo : ")
                            .arg(removed) +
                        m.package);
    }
    return {};
}

// Step 1: what a crash left, under the sender of the marker; *settled names the package
// that a storing cut short had stored.
bool MoveLeftovers(QStringList& moved, QString* settled) {
    // The marker has to be read and acted on before EmptyTemp, which deletes both it and the
    // leftover data files.
    const Marker m = ReadMarker();
    if (m.present) *settled = FinishInterrupted(m);
    if (!HasDataFiles()) return true;
    if (!m.present)
        WriteProcessLog(QString::fromUtf8("Arquivos de averbação deixados em TEMP sem remetente conhecido."));
    return MoveDataFiles(m.sender, m.subject, moved);
}

// Element 0 of the list is skipped, not taken as a file name. A file that cannot be deleted raises
// error 75 before the marker is removed, so the marker still names the sender of what remains.
void EmptyTemp() {
    const QString temp = TempFolder();
    const QStringList files = GetDirList(temp + QStringLiteral("/*.*"));
    for (qsizetype i = 1; i < files.size(); ++i)
        if (!QFile::remove(temp + '/' + files[i]))
            throw platform::NumberedError(75, QStringLiteral("Path/File access error: ") + files[i]);
    QFile::remove(MarkerPath());
}

} // namespace

// The result is ignored: removing a marker that does not exist does no harm, so a second call is
// allowed.
void EndUnpacking() { QFile::remove(MarkerPath()); }

// Only reads. The database is asked just for a marker that names this package and says "colocado";
// "guardado" answers without it and "extraido" gives false.
bool PackageSettled(const QString& name) {
    const Marker m = ReadMarker();
    return m.present && m.package == name &&
           (m.state == QLatin1String("guardado") || (m.state == QLatin1String("colocado") && PlacedRowsCommitted(m)));
}

// Rewrites the marker with its first three values kept, so it must run after the unpacking wrote
// it and before EndUnpacking. Two placed files give six lines, the paths from the fifth on.
void MarkStoring(const QStringList& placed) {
    const Marker m = ReadMarker();
    WriteMarkerLines(QStringList{m.sender, m.subject, m.package, QStringLiteral("colocado")} + placed);
}

// The placed paths are dropped on purpose: once the rows are committed those files must stay, and
// only the package in INBOX may still have to go.
void MarkStored() {
    const Marker m = ReadMarker();
    WriteMarkerLines({m.sender, m.subject, m.package, QStringLiteral("guardado")});
}

UnpackResult UnpackReceivedPackage(const QString& file, const QString& /*sentName*/, const QString& sender,
                                   const QString& subject) {
    // The outcome starts as Failed, so the early returns below that do not set it report a
    // failure.
    UnpackResult result;
    QStringList extracted;
    try {
        QString settled;
        if (!MoveLeftovers(result.recAvFiles, &settled)) {
            result.outcome = UnpackOutcome::Stopped;
            return result;
        }
        // The catch below deletes every path in this list; an error in this package must not
        // delete the files of the earlier one.
        result.recAvFiles.clear();  // the leftovers are an earlier package's
        if (!settled.isEmpty() && settled == file) {
            // This very package was stored before the crash: it is done.
            EmptyTemp();
            result.outcome = UnpackOutcome::Settled;
            return result;
        }
        WriteProcessLog("Descompactando o arquivo : " + file);
        // Comes after MoveLeftovers, which has by now taken the data files worth keeping out of
        // TEMP.
        EmptyTemp();
        if (file.toUpper().contains(QLatin1String("CR")) && !DecipherReceivedFile(file)) {
            WriteProcessLog("Erro: Na decriptografia. Arquivo : " + file + ".");
            BulletinLine("Erro: Na decriptografia. Arquivo : " + file + " From:" + sender);
            return result;
        }
        const QString package = platform::AppPath(QStringLiteral("INBOX")) + '/' + file;
        const qint64 cap = MaxUnpackBytes();
        const platform::ZipResult first = platform::TestZipForExtraction(package, cap);
        if (!first.ok()) {
            WriteProcessLog(QString::fromUtf8("ERRO. FORMATO DE COMPACTAÇÃO COM ERRO. AVISE O SUPORTE."));
            WriteErrorLog(file + ": " + first.reason);
            BulletinLine(QString::fromUtf8("ERRO. FORMATO DE COMPACTAÇÃO COM ERRO. Arq:") + file + " From:" + sender);
            result.outcome = UnpackOutcome::Damaged;
            return result;
        }
        CurrentReceivedFile = file;
        // The same test once more, but with another result: a failure here stays Failed, for which
        // UnpackReceivedFiles returns false, while a failure of the first test is Damaged and
        // returns true.
        const platform::ZipResult second = platform::TestZipForExtraction(package, cap);
        if (!second.ok()) {
            WriteProcessLog(QString::fromUtf8("Erro: No teste para descompactação. Arquivo : ") + file + ".");
            BulletinLine(QString::fromUtf8("Erro: No teste para descompactação. Arquivo : ") + file + " From:" + sender);
            return result;
        }
        // Written before the first file is extracted, so that data files left by a crash during
        // extraction can still be given their sender.
        WriteMarkerLines({sender, subject, file, QStringLiteral("extraido")});
        const platform::ZipResult out = platform::ExtractZipFlat(package, TempFolder(), cap);
        if (!out.ok()) {
            WriteErrorLog(file + ": " + out.reason);
            WriteProcessLog(QString::fromUtf8("Erro: Na descompactação. Arquivo : ") + file + ".");
            BulletinLine(QString::fromUtf8("Erro: Na descompactação. Arquivo : ") + file + " From:" + sender);
            EndUnpacking();
            return result;
        }
        // From here on the catch knows which files to delete from TEMP.
        extracted = out.created;
        if (!MoveDataFiles(sender, subject, result.recAvFiles)) {
            // The marker stays: data files still in TEMP are moved at the next unpacking under the
            // same sender.
            result.outcome = UnpackOutcome::Stopped;
            return result;
        }
        result.outcome = UnpackOutcome::Unpacked;
        return result;
    } catch (const std::exception& e) {
        const QString description = platform::ErrorText(e);
        WriteProcessLog(QString::fromUtf8("Erro na Descompactação do arquivo : ") + file + " Erro : " + description);
        WriteErrorLog(QString::fromUtf8("Erro na Descompactação do arquivo : ") + file + " Erro : " + description);
        // Guarded on its own so that a bulletin that cannot be written does not skip the clean-up
        // below.
        try {
            BulletinLine(QString::fromUtf8("Erro na Descompactação do arquivo. Arquivo : ") + file + " From:" + sender +
                         " Erro : " + description);
        } catch (...) {
        }
        // Nothing of this package stays behind: what it put in TEMP and in RecAv goes.
        for (const QString& name : extracted) QFile::remove(TempFolder() + '/' + name);
        for (const QString& path : result.recAvFiles) QFile::remove(path);
        result.recAvFiles.clear();
        EndUnpacking();
        result.outcome = UnpackOutcome::Failed;
        return result;
    }
}

// Drops the list of RecAv paths; a caller that needs it must use UnpackReceivedPackage.
bool UnpackReceivedFiles(const QString& file, const QString& sentName, const QString& sender, const QString& subject) {
    const UnpackOutcome o = UnpackReceivedPackage(file, sentName, sender, subject).outcome;
    return o == UnpackOutcome::Unpacked || o == UnpackOutcome::Damaged || o == UnpackOutcome::Settled;
}
