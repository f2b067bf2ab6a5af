#pragma once
// The SMTP dialogues of the scheduler's two mail windows, without the windows: each sends
// one mail over its own socket, driven by the server's replies, with an inactivity
// time-out and a daily dialogue log in the program folder. EnviaEmailDialogue sends plain
// text and authenticates with LOGIN when the server refuses with 550;
// EnviaEmailAnexoDialogue sends a MIME mail with a plain and an HTML copy of the text and
// the attachments in base64. A dialogue ends by emitting Ended() (the window hides);
// errorMsg then tells how it went (empty: sent).
//
// The connection follows the scheduler's mail transport settings (SMTPTLS: TLS from the
// first byte; SMTPALLOWPLAINAUTH: whether the user name and password may cross a plain
// connection). The greeting is EHLO, and STARTTLS is taken whenever the server offers it. The password reaches no log and no status line. Texts go on the wire as
// Windows-1252.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

class QSslSocket;

// The text routines of the two windows.
namespace smtptext {

// The recipient text split into addresses: at the first "/" of the rest, else at its first
// ";", each part trimmed; an empty part is kept, a trailing separator adds nothing, an
// empty text gives one empty item.
QStringList FillDestinations(const QString& text);
// The attachment text split the same way at ";" alone: "/" separates the folders of a path.
QStringList FillAttachments(const QString& text);
// The Windows-1252 code of a one-character text; 0 for an empty text.
int CharCodeOrZero(const QString& ch);
// The standard base64 form of the text's Windows-1252 bytes, one line.
QString EncodeBase64String(const QString& text);
// The file's name: the text after the last "\" or "/", then after its first ":".
QString ExtractFileName(const QString& fileName);
// The bytes in base64, as the attachments go: CR LF first, then lines of 68 characters (17
// groups) each ended by CR LF; a line breaks only before a full group, so the last line,
// with its final short group, can reach 72. No bytes give CR LF alone.
QByteArray EncodeBase64(const QByteArray& bytes);
// "Sun" to "Sat", "Jan" to "Dec".
QString DiaDaSemanaAbreviado(const QDateTime& when);
QString MesAbreviado(const QDateTime& when);
// "Tue, 05 Mar 2024 14:07:33 -0000" (local time, no zone declared).
QString DateTimeForEmail(const QDateTime& when);
// "05 mar 24 14:07:33": day, the month's abbreviation in the program's language, two-digit
// year, the long time.
QString PlainMailDate(const QDateTime& when);
// Every line that begins with "." gets one more in front (lines end with CR LF).
QString DotStuff(const QString& text);
// The text's line breaks as CR LF.
QString CrLfLines(const QString& text);
// Quoted-printable of the text's Windows-1252 bytes: its line breaks stay hard breaks
// (CR LF), longer lines get soft breaks at 76 characters.
QString QuotedPrintable(const QString& text);
// The recipients as the To line continues them: "<a>," CR LF "    <b>" ...
QString RecipientLines(const QStringList& recipients);

} // namespace smtptext

// What a dialogue reads of its window.
struct SmtpMailInput {
    QString smtp;       // "host" (port 25) or "host:port"
    QString from;
    QString subject;
    QStringList destinations;
    QString message;
    QStringList attachments;  // the window with attachments only
};

// How the connection is made (the scheduler's mail transport settings).
struct SmtpTransport {
    bool tls = false;                // TLS from the first byte
    bool plainAuthAllowed = false;   // credentials may cross a plain connection
    QString caFile;                  // certificates to trust besides the system's
};
// The transport of the installation: SMTPTLS, SMTPALLOWPLAINAUTH and the alert mail's
// certificate file.
SmtpTransport MailTransport();

class SmtpDialogue : public QObject {
    Q_OBJECT
public:
    SmtpDialogue(QString logStem, int timeoutMs, QObject* parent = nullptr);
    ~SmtpDialogue() override;

    SmtpMailInput input;
    SmtpTransport transport;
    // The inactivity time-out; tests shorten it.
    int timeoutMs;
    // Empty while all goes well, else the last failure.
    QString errorMsg;

    // Connects to input.smtp and lets the replies drive the rest.
    virtual void StartConnection();
    // Closes the connection without a word (the window went away).
    void Cancel();
    bool Running() const { return running_; }
    // The dialogue log of today: <program folder>/<stem><YYMMDD>.LOG.
    QString LogFile() const;

    // One dialogue-log line: the time, a blank and the line (one trailing CR LF dropped).
    void FileLog(const QString& linha);
    // A status line: logged with a blank marker and shown.
    void Log(const QString& linha);

signals:
    void Status(const QString& text);
    void Ended();

protected:
    // One reply (without its last CR LF) to act on.
    virtual void HandleReply(const QString& reply) = 0;
    // The data that arrived; the dialogue frames it into replies.
    virtual void DataArrived(const QByteArray& data) = 0;

    void SendCommand(const QString& text, bool secret = false);
    void CloseSocket();
    void End();
    void ArmTimer();
    void StopTimer() { timer_.stop(); }
    QString LastCommand() const { return lastCommand_; }
    bool Encrypted() const;
    static int ReplyCode(const QString& reply);
    QString MailFromLine(bool brackets) const;
    // 250 after HELO, MAIL, RCPT or the body, and 251, as both windows answer them; false
    // when the reply is none of these.
    // The greeting goes as EHLO (HELO to a server that refuses it); a server that offers
    // STARTTLS gets it before anything else, and the dialogue starts again inside TLS. The
    // dialogue log then says which protection the mail has.
    bool HandleCommonReply(int code, bool brackets, const QString& reply);
    void LogTransport();

    bool greetingSent_ = false;
    int recipientPosition_ = 0;
    QString currentRecipient_;
    bool upperCaseCommand_ = false;
    bool bodyAccepted_ = false;

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnError(int error);
    void OnTimeout();

    QString logStem_;
    QSslSocket* socket_ = nullptr;
    QTimer timer_;
    QString lastCommand_;
    bool running_ = false;
    bool closing_ = false;
    bool startTlsPending_ = false;
};

// The plain-text window's dialogue.
class EnviaEmailDialogue : public SmtpDialogue {
    Q_OBJECT
public:
    explicit EnviaEmailDialogue(QObject* parent = nullptr);

    // The account of the LOGIN mechanism.
    QString userName;
    QString password;

    void StartConnection() override;
    // The message as it goes after DATA, ended by "." alone.
    QString Body() const;

protected:
    void HandleReply(const QString& reply) override;
    void DataArrived(const QByteArray& data) override;

private:
    QByteArray buffer_;
    bool loginSent_ = false;
};

// The dialogue of the window with attachments.
class EnviaEmailAnexoDialogue : public SmtpDialogue {
    Q_OBJECT
public:
    explicit EnviaEmailAnexoDialogue(QObject* parent = nullptr);

    // "------=_ZIDUDOD_" + YYYYMMDDHHMMSS + the count of boundaries made by this dialogue.
    QString GenerateBoundary();
    // The first of the attachments that cannot be read (none: nullopt).
    static std::optional<QString> UnreadableAttachment(const QStringList& attachments);
    // The MIME message, ended by "." alone; an attachment that cannot be read gives
    // nullopt and its path in *unreadable.
    std::optional<QString> MimeBody(QString* unreadable);

    void StartConnection() override;

protected:
    void HandleReply(const QString& reply) override;
    void DataArrived(const QByteArray& data) override;

private:
    QByteArray buffer_;
    quint16 boundaryCount_ = 0;
};
