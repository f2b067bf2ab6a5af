#pragma once
// The bridge's two logs and its small utility routines:
//  - the conversion log, one file per day, LOG/LogConvMervanERP_DDMMYYYY.log under the
//    program folder, named once when the run starts; every run appends its block (an
//    empty line, 87 "=", the start line) and then one line per event, each line appended
//    and flushed by itself, Windows-1252 with CR LF: "DD/MM/YYYY HH:MM:SS - <text>";
//  - the error log of the utility routines, log/<computer>-YYYYMMDD_<tag>.log, lines
//    "HH:MM:SS <message>", which never reports its own failures.

#include <QDateTime>
#include <QString>
#include <functional>

namespace bridge {

// The clock of the logs (tests replace it); the suite's (platform::Now()) when empty.
using Clock = std::function<QDateTime()>;

class ConversionLog {
public:
    explicit ConversionLog(Clock clock = {});

    // The file of the day the run starts on.
    static QString PathFor(const QDate& day);

    // Names the file after today and appends the start block. False, with the system's
    // text in *error, when it cannot be written (the LOG folder is the suite's and is not
    // created here).
    bool Start(QString* error = nullptr);
    // Appends one event line (control characters in the text become blanks). A line that
    // cannot be written goes to the error output instead.
    void Write(const QString& text);

    const QString& Path() const { return path_; }

private:
    QDateTime Now() const;

    Clock clock_;
    QString path_;
};

// Appends "HH:MM:SS <message>" to log/<ComputerName>-YYYYMMDD_<tag>.log under the program
// folder, creating the folder; failures are swallowed.
void LogError(const QString& message, const QString& tag = QStringLiteral("ERRO"));

// The host name's first label in upper case, at most 15 characters; "#Error#" (and a line
// in the error log) when the system gives none.
QString ComputerName();
// The same rule on a given host name (tests).
QString ComputerNameOf(const QString& hostName);

// True when the text is a date in the regional short-date format, optionally followed by
// a blank and a time (hh:mm or hh:mm:ss); false otherwise, the empty text included.
bool IsDateTimeText(const QString& text);
// The date part of such a text (invalid when IsDateTimeText is false).
QDate DateOfDateTimeText(const QString& text);

} // namespace bridge
