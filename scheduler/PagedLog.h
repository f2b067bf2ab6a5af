#pragma once
// The scheduler's four paged logs in the LOG folder: the scheduler log (start, stop,
// programme runs), the processing log (every step of a run), the error log (every error
// line) and the connection-program log (what the connection program logged during one
// connection). Files are paged like a printer listing, 150 columns, in Windows-1252 with
// CR LF:
//
//   a page header of seven lines (blanks, "Log do Mervan - Scheduler Versão: 13.0.1 LOG
//   TIPO: OK - 07/03/2026", blanks, " Pg.: 000", blanks, "Hora     Evento", the rule),
//   up to 46 data lines "hh:mm:ss text" filled to 150 columns, a form-feed line before the
//   next header, and the closing rule with a form-feed line when the log is closed.
//
// Each line is appended on its own (open, append, close: platform::AppendLine), so every
// line is on disk at once and the main program's log viewer can read the file meanwhile.
// A line that cannot be written is tried again a few times and then goes to standard
// error: the writer never hangs. Every data line is also mirrored into the log mirror
// (LogMirrorModel) that the monitor window shows.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

struct PagedLog {
    QString prefix;      // start of the file name ("LOG_SC_")
    QString title;       // the log's kind in the page header ("SCHEDULER")
    bool open = false;   // while set the four writers write
    QString path;        // the file of the last opening
    qint32 page = 0;     // printed in the next page header; never reset while the process runs
    qint32 lineCount = 0;  // lines counted on the current page; 4 after a header
};

// The mirror of every data line written: a list of at most 1001 lines (the first goes when
// more than 1000 are held and a line comes), for the monitor window's list.
class LogMirrorModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void Append(const QString& line);
    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
};

// The model the data lines go to (none by default; the monitor window attaches its own).
void AttachLogMirror(LogMirrorModel* model);
LogMirrorModel* AttachedLogMirror();

// The file name of a log opened on the date: prefix + "MM_DD.PRN", preceded by the
// executable name in upper case and "_" unless that is INICIAR or QUORL.
QString LogFileName(const QString& prefix, const QDate& date);
// "major.minor.revision" of the scheduler's version.
QString SchedulerVersionText();

// Opens (or creates) today's file of the log and writes a page header; true when it is
// open. After 200 failed tries 100 ms apart: false when silent, otherwise the message box
// "Não foi possivel abrir o arquivo de Log, o programa será encerrado." and the end of
// the program.
bool LogOpen(PagedLog& log, bool silent);
void LogPageHeader(PagedLog& log);
// Writes the text as data lines of 141 characters (an empty text: one line), whether or
// not the log's open flag is set, then lets pending events run once.
void LogWrite(PagedLog& log, const QString& text);
void LogLine(PagedLog& log, const QString& piece);
// Writes the closing rule and the form-feed line; false when that failed. The caller sets
// the open flag to the negation of the result.
bool LogClose(PagedLog& log);

// The writers: LogWrite on their log while its open flag is set; otherwise nothing.
void WriteSchedulerLog(const QString& text);
void WriteErrorLog(const QString& text);
void WriteProcessLog(const QString& text);
void WriteConnectionLog(const QString& text);

// The openers, with their messages.
void OpenSchedulerLog();
void OpenErrorLog();
void OpenProcessLog(const QString& suffix);
void OpenConnectionLog();

// Copies the connection program's jexnet.log and jexstatus.log of the program folder into
// the connection-program log.
void CaptureConnectionLogs();

// The sink of message boxes while the scheduler runs unattended (for
// platform::SetUnattendedSink): the box's text goes to the error log while it is open,
// otherwise to standard error.
void BoxToErrorLog(const QString& line);
