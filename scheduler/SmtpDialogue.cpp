#include "SmtpDialogue.h"

#include "Clock.h"
#include "Cp1252.h"
#include "HostInfo.h"
#include "InstallSettings.h"
#include "LineLog.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "SmtpMail.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSslConfiguration>
#include <QSslSocket>

namespace smtptext {

namespace {

// The parts of the text at the first of `first` in the rest, else at its first ";".
QStringList SplitItems(const QString& text, QChar first) {
    QStringList out;
    QString rest = text;
    do {
        qsizetype at = first.isNull() ? -1 : rest.indexOf(first);
        if (at < 0) at = rest.indexOf(';');
        if (at < 0) at = rest.size();
        out << rest.left(at).trimmed();
        rest = rest.mid(at + 1);
    } while (!rest.isEmpty());
    return out;
}

} // namespace

QStringList FillDestinations(const QString& text) { return SplitItems(text, '/'); }
QStringList FillAttachments(const QString& text) { return SplitItems(text, QChar()); }

int CharCodeOrZero(const QString& ch) {
    if (ch.isEmpty()) return 0;
    const int code = platform::Cp1252Byte(ch[0]);
    return code < 0 ? int('?') : code;
}

QString EncodeBase64String(const QString& text) {
    return QString::fromLatin1(platform::ToCp1252(text).toBase64());
}

QString ExtractFileName(const QString& fileName) {
    QString name = fileName.mid(std::max(fileName.lastIndexOf('\\'), fileName.lastIndexOf('/')) + 1);
    return name.mid(name.indexOf(':') + 1);
}

QByteArray EncodeBase64(const QByteArray& bytes) {
    QByteArray out = "\r\n";
    QByteArray line;
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        // Only a full group breaks the line: the last, short one goes on it as it is.
        if (line.size() > 64 && at + 3 <= bytes.size()) {
            out += line + "\r\n";
            line.clear();
        }
        line += bytes.mid(at, 3).toBase64();
    }
    if (!line.isEmpty()) out += line + "\r\n";
    return out;
}

QString DiaDaSemanaAbreviado(const QDateTime& when) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(days[when.date().dayOfWeek() - 1]);
}

QString MesAbreviado(const QDateTime& when) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(months[when.date().month() - 1]);
}

QString DateTimeForEmail(const QDateTime& when) {
    return DiaDaSemanaAbreviado(when) + ", " + when.toString(QStringLiteral("dd")) + ' ' + MesAbreviado(when) + ' ' +
           when.toString(QStringLiteral("yyyy HH:mm:ss")) + " -0000";
}

QString PlainMailDate(const QDateTime& when) {
    QString month = QLocale().monthName(when.date().month(), QLocale::ShortFormat);
    if (month.endsWith('.')) month.chop(1);
    return when.toString(QStringLiteral("dd")) + ' ' + month + ' ' + when.toString(QStringLiteral("yy HH:mm:ss"));
}

QString CrLfLines(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    return out.replace('\n', QStringLiteral("\r\n"));
}

QString DotStuff(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        if (line.startsWith('.')) line.prepend('.');
    return lines.join(QStringLiteral("\r\n"));
}

QString QuotedPrintable(const QString& text) {
    QStringList out;
    for (const QString& line : CrLfLines(text).split(QStringLiteral("\r\n"))) {
        const QByteArray bytes = platform::ToCp1252(line);
        QString encoded;
        qsizetype width = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool last = i == bytes.size() - 1;
            const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last);
            const QString token =
                literal ? QString(QChar(b)) : QStringLiteral("=%1").arg(int(b), 2, 16, QChar('0')).toUpper();
            if (width + token.size() > 75) {
                encoded += QStringLiteral("=\r\n");
                width = 0;
            }
            encoded += token;
            width += token.size();
        }
        out << encoded;
    }
    return out.join(QStringLiteral("\r\n"));
}

QString RecipientLines(const QStringList& recipients) {
    QString out;
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        if (i > 0) out += QStringLiteral(",\r\n    ");
        out += '<' + recipients[i] + '>';
    }
    return out;
}

} // namespace smtptext

SmtpTransport MailTransport() {
    SmtpTransport t;
    t.tls = SmtpTlsFromStart();
    t.plainAuthAllowed = SmtpPlainAuthAllowed();
    t.caFile = AlertMailCaFile;
    return t;
}

// ---------------------------------------------------------------------------------------

SmtpDialogue::SmtpDialogue(QString logStem, int timeout, QObject* parent)
    : QObject(parent), timeoutMs(timeout), logStem_(std::move(logStem)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SmtpDialogue::OnTimeout);
}

SmtpDialogue::~SmtpDialogue() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

QString SmtpDialogue::LogFile() const {
    return platform::AppPath(logStem_ + platform::Now().toString(QStringLiteral("yyMMdd")) + ".LOG");
}

void SmtpDialogue::FileLog(const QString& linha) {
    QString text = linha;
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    platform::AppendLine(LogFile(), platform::Now().toString(QStringLiteral("HH:mm:ss")) + ' ' + text);
}

void SmtpDialogue::Log(const QString& linha) {
    FileLog(' ' + linha);
    emit Status(linha);
}

void SmtpDialogue::StartConnection() {
    // Outside text never forges a line of the dialogue (a command or a header).
    input.from = platform::OneLine(input.from);
    input.subject = platform::OneLine(input.subject);
    for (QString& d : input.destinations) d = platform::OneLine(d);
    recipientPosition_ = 0;
    bodyAccepted_ = false;
    running_ = true;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    socket_ = new QSslSocket(this);
    connect(socket_, &QSslSocket::connected, this, [this] {
        if (!transport.tls) OnConnected();
    });
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        if (!startTlsPending_) {
            OnConnected();
            return;
        }
        // STARTTLS done: the dialogue starts again inside TLS.
        startTlsPending_ = false;
        SendCommand("EHLO " + platform::ComputerName() + "\r\n");
        ArmTimer();
    });
    connect(socket_, &QSslSocket::readyRead, this, &SmtpDialogue::OnReadyRead);
    connect(socket_, &QSslSocket::disconnected, this, &SmtpDialogue::OnDisconnected);
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { OnError(int(e)); });
    closing_ = false;
    startTlsPending_ = false;
    const platform::HostPort hp = platform::SplitSmtpAddress(input.smtp);
    Log("Conectando " + input.smtp);
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!transport.caFile.isEmpty()) conf.addCaCertificates(transport.caFile);
    socket_->setSslConfiguration(conf);
    if (transport.tls) {
        socket_->connectToHostEncrypted(hp.host, quint16(hp.port));
    } else {
        socket_->connectToHost(hp.host, quint16(hp.port));
    }
    ArmTimer();
}

void SmtpDialogue::Cancel() {
    timer_.stop();
    CloseSocket();
    running_ = false;
}

bool SmtpDialogue::Encrypted() const { return socket_ && socket_->isEncrypted(); }

void SmtpDialogue::ArmTimer() {
    if (running_) timer_.start(timeoutMs);
}

void SmtpDialogue::SendCommand(const QString& text, bool secret) {
    lastCommand_ = text.trimmed().left(4);
    if (upperCaseCommand_) lastCommand_ = lastCommand_.toUpper();
    if (socket_) socket_->write(platform::ToCp1252(text));
    if (!secret) FileLog('>' + text);
}

void SmtpDialogue::CloseSocket() {
    if (!socket_) return;
    closing_ = true;
    socket_->abort();
}

void SmtpDialogue::End() {
    timer_.stop();
    CloseSocket();
    if (!running_) return;
    running_ = false;
    emit Ended();
}

int SmtpDialogue::ReplyCode(const QString& reply) {
    // The numeric value of the first three characters (their leading digits).
    int code = 0;
    for (QChar c : reply.left(3)) {
        if (!c.isDigit()) break;
        code = code * 10 + c.digitValue();
    }
    return code;
}

QString SmtpDialogue::MailFromLine(bool brackets) const {
    return brackets ? "MAIL FROM: <" + input.from + ">\r\n" : "MAIL FROM: " + input.from + "\r\n";
}

namespace {

// The EHLO reply names STARTTLS among the server's extensions.
bool OffersStartTls(const QString& reply) {
    for (const QString& line : reply.split(QStringLiteral("\r\n")))
        if (line.size() >= 4 && line.mid(4).trimmed().compare(QStringLiteral("STARTTLS"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void SmtpDialogue::LogTransport() {
    if (transport.tls) Log(QString::fromUtf8("Conexão TLS desde o início"));
    else if (Encrypted()) Log(QString::fromUtf8("Conexão protegida por STARTTLS"));
    else Log(QString::fromUtf8("Conexão sem TLS (o servidor não ofereceu STARTTLS)"));
}

bool SmtpDialogue::HandleCommonReply(int code, bool brackets, const QString& reply) {
    const QString last = LastCommand();
    if (code == 220) {
        if (!greetingSent_) {
            // EHLO, so that the server can offer STARTTLS; an old server that refuses it
            // gets HELO (below).
            greetingSent_ = true;
            SendCommand("EHLO " + platform::ComputerName() + "\r\n");
        } else if (last == "STAR" && socket_ && !Encrypted()) {
            StopTimer();
            startTlsPending_ = true;
            socket_->startClientEncryption();
            ArmTimer();
        }
        return true;
    }
    if (last == "EHLO" && code >= 500) {
        SendCommand("HELO " + platform::ComputerName() + "\r\n");
        return true;
    }
    if (code == 250 && last == "EHLO" && !Encrypted() && OffersStartTls(reply)) {
        Log(QStringLiteral("Iniciando TLS (STARTTLS)"));
        SendCommand(QStringLiteral("STARTTLS\r\n"));
        return true;
    }
    if (code == 221) {
        Log(QStringLiteral("E-mail enviado corretamente"));
        greetingSent_ = false;
        End();
        return true;
    }
    if (code == 250) {
        if (last == "HELO" || last == "EHLO") {
            LogTransport();
            Log(QStringLiteral("Enviando email do remetente"));
            SendCommand(MailFromLine(brackets));
        } else if (last == "MAIL" || last == "RCPT") {
            if (recipientPosition_ < input.destinations.size()) {
                currentRecipient_ = input.destinations[recipientPosition_++];
                Log(QString::fromUtf8("Enviando o endereco do destinatário: ") + currentRecipient_);
                SendCommand("RCPT TO: <" + currentRecipient_ + ">\r\n");
            } else {
                Log(QStringLiteral("Preparando para enviar a mensagem"));
                SendCommand(QStringLiteral("DATA\r\n"));
            }
        } else if (last == "DATE") {
            bodyAccepted_ = true;
            Log(QStringLiteral("Fechando conexao"));
            SendCommand(QStringLiteral("QUIT\r\n"));
        }
        return true;
    }
    if (code == 251) {
        if (last == "RCPT") {
            SendCommand(QStringLiteral("DATA\r\n"));
            Log("Email enviado para :" + currentRecipient_);
        }
        return true;
    }
    return false;
}

void SmtpDialogue::OnConnected() { Log(QStringLiteral("Conectado ao servidor")); }

void SmtpDialogue::OnReadyRead() {
    if (!socket_ || !running_) return;
    DataArrived(socket_->readAll());
}

void SmtpDialogue::OnDisconnected() {
    if (closing_ || !running_) return;
    // The server went away. Before it took the message that is a failure, not a mail sent.
    if (errorMsg.isEmpty() && !bodyAccepted_) {
        errorMsg = QString::fromUtf8("Conexão encerrada pelo servidor");
        Log(errorMsg);
    }
    End();
}

void SmtpDialogue::OnError(int error) {
    if (closing_ || !running_) return;
    if (error == QAbstractSocket::RemoteHostClosedError) return;  // the close that follows ends it
    errorMsg = "Ocorreu um erro [" + QString::number(error) + "] : " + (socket_ ? socket_->errorString() : QString());
    Log(errorMsg);
    greetingSent_ = false;
    End();
}

void SmtpDialogue::OnTimeout() {
    if (!running_) return;
    errorMsg = QStringLiteral("Erro de Timeout (15 segundos sem atividade)");
    Log(errorMsg);
    greetingSent_ = false;
    End();
}

// ---------------------------------------------------------------------------------------

EnviaEmailDialogue::EnviaEmailDialogue(QObject* parent) : SmtpDialogue(QStringLiteral("ZidUdod_"), 10000, parent) {}

void EnviaEmailDialogue::StartConnection() {
    buffer_.clear();
    SmtpDialogue::StartConnection();
}

QString EnviaEmailDialogue::Body() const {
    return "DATE: " + smtptext::PlainMailDate(platform::Now()) + "\r\nFROM: " + input.from +
           "\r\nTO: " + smtptext::RecipientLines(input.destinations) + "\r\nSUBJECT: " + input.subject + "\r\n\r\n" +
           smtptext::DotStuff(smtptext::CrLfLines(input.message)) + "\r\n.\r\n";
}

void EnviaEmailDialogue::DataArrived(const QByteArray& data) {
    StopTimer();
    buffer_ += data;
    // A reply is taken once it is whole: its last line ends with CR LF and is no
    // continuation line ("250-...").
    for (;;) {
        qsizetype from = 0, end = -1;
        for (qsizetype nl; (nl = buffer_.indexOf("\r\n", from)) >= 0; from = nl + 2) {
            if (nl - from < 4 || buffer_[from + 3] != '-') {
                end = nl + 2;
                break;
            }
        }
        if (end < 0) break;
        const QString reply = platform::FromCp1252(buffer_.left(end - 2));
        buffer_.remove(0, end);
        FileLog('<' + reply);
        HandleReply(reply);
        if (!Running()) return;
    }
    if (LastCommand() != "QUIT") ArmTimer();
}

void EnviaEmailDialogue::HandleReply(const QString& reply) {
    const int code = ReplyCode(reply);
    if (HandleCommonReply(code, true, reply)) return;
    const QString last = LastCommand();
    if (code == 235) {
        Log(QStringLiteral("Enviando email do remetente"));
        SendCommand(MailFromLine(true));
    } else if (code == 354) {
        if (last == "DATA") {
            Log(QStringLiteral("Enviando o corpo da mensagem"));
            SendCommand(Body());
        }
    } else if (code == 550 && (Encrypted() || transport.plainAuthAllowed)) {
        Log(QStringLiteral("Autenticando"));
        SendCommand(QStringLiteral("AUTH LOGIN\r\n"));
        loginSent_ = false;
    } else if (code == 334) {
        if (!loginSent_) {
            Log(QStringLiteral("Enviando Login"));
            SendCommand(smtptext::EncodeBase64String(userName) + "\r\n");
            loginSent_ = true;
        } else {
            Log(QStringLiteral("Enviando Senha"));
            SendCommand(smtptext::EncodeBase64String(password) + "\r\n", true);
        }
    } else if (code >= 400) {
        // The window stays until the time-out ends the dialogue.
        errorMsg = "Erro na transação do email: " + reply;
        Log(errorMsg);
        CloseSocket();
    }
}

// ---------------------------------------------------------------------------------------

EnviaEmailAnexoDialogue::EnviaEmailAnexoDialogue(QObject* parent)
    : SmtpDialogue(QStringLiteral("EnviaEmailAnexo_"), 30000, parent) {
    upperCaseCommand_ = true;
}

void EnviaEmailAnexoDialogue::StartConnection() {
    buffer_.clear();
    SmtpDialogue::StartConnection();
}

QString EnviaEmailAnexoDialogue::GenerateBoundary() {
    ++boundaryCount_;
    return "------=_ZIDUDOD_" + platform::Now().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QString::number(boundaryCount_);
}

namespace {

bool HasAttachments(const QStringList& attachments) { return !attachments.isEmpty() && !attachments[0].isEmpty(); }

std::optional<QByteArray> ReadAttachment(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QString> EnviaEmailAnexoDialogue::UnreadableAttachment(const QStringList& attachments) {
    if (!HasAttachments(attachments)) return std::nullopt;
    for (const QString& path : attachments)
        if (!QFileInfo(path).isFile() || !QFile(path).open(QIODevice::ReadOnly)) return path;
    return std::nullopt;
}

std::optional<QString> EnviaEmailAnexoDialogue::MimeBody(QString* unreadable) {
    const QString b1 = GenerateBoundary();
    QStringList l;
    l << "Date: " + smtptext::DateTimeForEmail(platform::Now()) << "From: " + input.from
      << "To: " + smtptext::RecipientLines(input.destinations) << "Subject: " + input.subject << "MIME-Version: 1.0"
      << "Content-Type: multipart/mixed;" << "\tboundary=\"" + b1 + '"' << "X-Priority: 3"
      << "X-MSMail-Priority: Normal" << QString() << "This is a multi-part message in MIME format." << QString()
      << "--" + b1;
    const QString b2 = GenerateBoundary();
    const QString text = smtptext::DotStuff(smtptext::QuotedPrintable(input.message));
    const QString charset = QStringLiteral("\tcharset=\"iso-8859-1\"");
    l << "Content-Type: multipart/alternative;" << "\tboundary=\"" + b2 + '"' << QString() << QString() << "--" + b2
      << "Content-Type: text/plain;" << charset << "Content-Transfer-Encoding: quoted-printable" << QString() << text
      << QString() << "--" + b2 << "Content-Type: text/html;" << charset
      << "Content-Transfer-Encoding: quoted-printable" << QString() << "<HTML>" << "<BODY>" << "<PRE>" << text
      << "</PRE>" << "</BODY>" << "</HTML>" << QString() << "--" + b2 + "--" << QString();
    QString body = l.join(QStringLiteral("\r\n")) + "\r\n";
    if (HasAttachments(input.attachments)) {
        for (const QString& path : input.attachments) {
            const std::optional<QByteArray> bytes = ReadAttachment(path);
            if (!bytes) {
                if (unreadable) *unreadable = path;
                return std::nullopt;
            }
            const QString name = smtptext::ExtractFileName(path);
            body += "--" + b1 + "\r\nContent-Type: application/x-msdownload;\r\n\tname=\"" + name +
                    "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n\tfilename=\"" +
                    name + "\"\r\n" + QString::fromLatin1(smtptext::EncodeBase64(*bytes)) + "\r\n";
        }
    }
    body += "--" + b1 + "--\r\n\r\n\r\n.\r\n";
    return body;
}

void EnviaEmailAnexoDialogue::DataArrived(const QByteArray& data) {
    StopTimer();
    buffer_ += data;
    // A multi-line reply (the answer to EHLO: "250-..." lines, then "250 ...") is taken
    // whole once its last line is in.
    if (buffer_.size() >= 4 && buffer_[3] == '-') {
        qsizetype from = 0, end = -1;
        for (qsizetype nl; (nl = buffer_.indexOf("\r\n", from)) >= 0; from = nl + 2) {
            if (nl - from < 4 || buffer_[from + 3] != '-') {
                end = nl + 2;
                break;
            }
        }
        if (end >= 0) {
            const QString reply = platform::FromCp1252(buffer_.left(end - 2));
            buffer_.remove(0, end);
            FileLog('<' + reply);
            HandleReply(reply);
        }
        if (Running() && LastCommand() != "QUIT") ArmTimer();
        return;
    }
    QString line;
    bool complete = false;
    const qsizetype cr = buffer_.indexOf('\r');
    if (cr >= 0) {
        line = platform::FromCp1252(buffer_.left(cr));
        buffer_.remove(0, cr + 1);
        complete = true;
    }
    if (buffer_.startsWith('\n')) buffer_.remove(0, 1);
    FileLog('<' + line);
    if (complete) HandleReply(line);
    if (Running() && LastCommand() != "QUIT") ArmTimer();
}

void EnviaEmailAnexoDialogue::HandleReply(const QString& reply) {
    const int code = ReplyCode(reply);
    if (HandleCommonReply(code, false, reply)) return;
    if (code == 354) {
        if (LastCommand() == "DATA") {
            Log(QStringLiteral("Enviando o corpo da mensagem"));
            QString unreadable;
            const std::optional<QString> body = MimeBody(&unreadable);
            if (!body) {
                errorMsg = "Erro ao ler o anexo: " + unreadable;
                Log(errorMsg);
                End();
                return;
            }
            SendCommand(*body);
        }
        return;
    }
    errorMsg = "Erro na transação do email: " + reply;
    Log(errorMsg);
    End();
}
