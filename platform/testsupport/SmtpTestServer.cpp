#include "SmtpTestServer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace testsupport {

namespace {

QByteArray BioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

// A self-signed certificate for 127.0.0.1 and its key, PEM.
std::pair<QByteArray, QByteArray> MakeCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 30L * 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(x, key, EVP_sha256());
    BIO* certBio = BIO_new(BIO_s_mem());
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, x);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::pair<QByteArray, QByteArray> out{BioText(certBio), BioText(keyBio)};
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(x);
    EVP_PKEY_free(key);
    return out;
}

class SslServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        addPendingConnection(socket);
    }
};

QString Between(const QByteArray& line) {
    const qsizetype open = line.indexOf('<');
    const qsizetype close = line.lastIndexOf('>');
    if (open < 0 || close < open) return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    return QString::fromUtf8(line.mid(open + 1, close - open - 1));
}

} // namespace

QString SmtpTestMail::Header(const QString& name) const {
    const QString text = QString::fromUtf8(data);
    for (const QString& line : text.split("\r\n")) {
        if (line.isEmpty()) break;
        if (line.startsWith(name + ':', Qt::CaseInsensitive)) return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

QString SmtpTestMail::Body() const {
    const qsizetype at = data.indexOf("\r\n\r\n");
    return at < 0 ? QString() : QString::fromUtf8(data.mid(at + 4));
}

struct SmtpTestServer::Impl {
    SmtpTestOptions options;
    QThread thread;
    QObject* context = nullptr;  // lives in the thread; owns the server and the sockets
    SslServer* server = nullptr;
    quint16 port = 0;
    QTemporaryDir dir;
    QString caFile;
    QSslCertificate certificate;
    QSslKey key;

    mutable QMutex mutex;
    QStringList dialogue;
    QList<SmtpTestMail> mails;
    QByteArray received;
    int connections = 0;

    void Record(const QByteArray& line) {
        QMutexLocker lock(&mutex);
        dialogue << QString::fromUtf8(line);
    }

    void Serve(QSslSocket* socket);
    void ServeScript(QSslSocket* socket);
    // Runs start once the connection is ready: at once, or when TLS from the first byte
    // is up.
    void WhenReady(QSslSocket* socket, const std::function<void()>& start);
    // Hands each CR LF line the client sends to onLine, after recording the bytes.
    void ReadLines(QSslSocket* socket, const std::function<void(QByteArray)>& onLine) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer, onLine] {
            const QByteArray bytes = socket->readAll();
            {
                QMutexLocker lock(&mutex);
                received += bytes;
            }
            *buffer += bytes;
            qsizetype end;
            while ((end = buffer->indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 2);
                onLine(line);
            }
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
};

void SmtpTestServer::Impl::WhenReady(QSslSocket* socket, const std::function<void()>& start) {
    if (!options.implicitTls) {
        start();
        return;
    }
    QObject::connect(socket, &QSslSocket::encrypted, socket, start);
    socket->setLocalCertificate(certificate);
    socket->setPrivateKey(key);
    socket->startServerEncryption();
}

void SmtpTestServer::Impl::ServeScript(QSslSocket* socket) {
    {
        QMutexLocker lock(&mutex);
        ++connections;
    }
    struct Session {
        int turn = 0;
        bool data = false;
        QByteArray message;
    };
    auto session = std::make_shared<Session>();
    const auto play = [this, socket, session] {
        if (session->turn >= options.script.size()) return;
        const SmtpScriptTurn turn = options.script[session->turn++];
        int at = 0;
        for (const QByteArray& chunk : turn.chunks) {
            if (chunk.startsWith("354")) session->data = true;
            QTimer::singleShot(at, socket, [this, socket, chunk] {
                for (const QByteArray& line : chunk.split('\n'))
                    if (!line.isEmpty()) Record("S: " + line.chopped(line.endsWith('\r') ? 1 : 0));
                socket->write(chunk);
                socket->flush();
            });
            at += options.gapMs;
        }
        if (turn.close) QTimer::singleShot(at, socket, [socket] { socket->disconnectFromHost(); });
    };
    ReadLines(socket, [this, socket, session, play](const QByteArray& line) {
        if (session->data) {
            if (line != ".") {
                session->message += line + "\r\n";
                return;
            }
            SmtpTestMail mail;
            mail.data = session->message;
            mail.tls = socket->isEncrypted();
            {
                QMutexLocker lock(&mutex);
                mails << mail;
            }
            session->message.clear();
            session->data = false;
        } else {
            Record("C: " + line);
        }
        play();
    });
    WhenReady(socket, play);
}

void SmtpTestServer::Impl::Serve(QSslSocket* socket) {
    {
        QMutexLocker lock(&mutex);
        ++connections;
    }
    enum class State { Command, AuthPlain, AuthLoginUser, AuthLoginPassword, Data, Stalled };
    struct Session {
        State state = State::Command;
        QByteArray data;
        SmtpTestMail mail;
        QString user;
        QString loginUser;
    };
    auto session = std::make_shared<Session>();
    const auto send = [this, socket](const QByteArray& line) {
        Record("S: " + line);
        socket->write(line + "\r\n");
    };
    const auto checkLogin = [this, session, send](const QString& user, const QString& password) {
        if (options.user.isEmpty() || (user == options.user && password == options.password)) {
            session->user = user;
            send("235 2.7.0 Authentication successful");
        } else {
            send("535 5.7.8 Authentication credentials invalid");
        }
        session->state = State::Command;
    };
    const auto checkPlain = [checkLogin](const QByteArray& b64) {
        const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
        checkLogin(parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString(),
                   parts.size() > 2 ? QString::fromUtf8(parts[2]) : QString());
    };
    const auto onLine = [=, this](QByteArray line) {
        if (session->state == State::Stalled) return;
        if (session->state == State::Data) {
            if (line == ".") {
                session->mail.data = session->data;
                session->mail.user = session->user;
                session->mail.tls = socket->isEncrypted();
                {
                    QMutexLocker lock(&mutex);
                    mails << session->mail;
                }
                session->data.clear();
                session->state = State::Command;
                send("250 2.0.0 Ok: queued");
            } else {
                if (line.startsWith("..")) line.remove(0, 1);
                session->data += line + "\r\n";
            }
            return;
        }
        Record("C: " + line);
        switch (session->state) {
        case State::AuthPlain: checkPlain(line); return;
        case State::AuthLoginUser:
            session->loginUser = QString::fromUtf8(QByteArray::fromBase64(line));
            session->state = State::AuthLoginPassword;
            send("334 UGFzc3dvcmQ6");
            return;
        case State::AuthLoginPassword:
            checkLogin(session->loginUser, QString::fromUtf8(QByteArray::fromBase64(line)));
            return;
        default: break;
        }
        const QList<QByteArray> words = line.split(' ');
        const QString verb = QString::fromLatin1(words.value(0)).toUpper();
        if (!options.stallAt.isEmpty() && verb == options.stallAt.toUpper()) {
            session->state = State::Stalled;
            return;
        }
        if (!options.refuse.isEmpty() && verb == options.refuse.toUpper()) {
            send(verb == "AUTH" ? "535 5.7.8 Recusado" : "554 5.7.1 Recusado");
            return;
        }
        if (verb == "EHLO") {
            send("250-localhost");
            if (!options.auth.isEmpty()) send("250-AUTH " + options.auth.toLatin1());
            if (options.offerStartTls && !socket->isEncrypted()) send("250-STARTTLS");
            send("250 8BITMIME");
        } else if (verb == "HELO") {
            send("250 localhost");
        } else if (verb == "STARTTLS") {
            if (!options.offerStartTls || socket->isEncrypted()) {
                send("502 5.5.1 Not offered");
                return;
            }
            send("220 2.0.0 Ready to start TLS");
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
        } else if (verb == "AUTH") {
            const QString mechanism = QString::fromLatin1(words.value(1)).toUpper();
            if (!options.auth.split(' ').contains(mechanism, Qt::CaseInsensitive)) {
                send("502 5.5.1 Not offered");
            } else if (mechanism == "PLAIN") {
                if (words.size() > 2) checkPlain(words[2]);
                else { session->state = State::AuthPlain; send("334 "); }
            } else if (mechanism == "LOGIN") {
                if (words.size() > 2) {
                    session->loginUser = QString::fromUtf8(QByteArray::fromBase64(words[2]));
                    session->state = State::AuthLoginPassword;
                    send("334 UGFzc3dvcmQ6");
                } else {
                    session->state = State::AuthLoginUser;
                    send("334 VXNlcm5hbWU6");
                }
            } else {
                send("504 5.5.4 Unrecognized authentication type");
            }
        } else if (verb == "MAIL") {
            session->mail = SmtpTestMail{};
            session->mail.from = Between(line);
            send("250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            session->mail.recipients << Between(line);
            send("250 2.1.5 Ok");
        } else if (verb == "DATA") {
            session->state = State::Data;
            send("354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "RSET" || verb == "NOOP") {
            send("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            send("221 2.0.0 Bye");
            socket->disconnectFromHost();
        } else {
            send("502 5.5.2 Error: command not recognized");
        }
    };
    ReadLines(socket, onLine);
    if (options.stallAt.compare("GREETING", Qt::CaseInsensitive) == 0) session->state = State::Stalled;
    else WhenReady(socket, [send] { send("220 localhost ESMTP test"); });
}

SmtpTestServer::SmtpTestServer(SmtpTestOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    const auto [certPem, keyPem] = MakeCertificate();
    impl_->certificate = QSslCertificate(certPem, QSsl::Pem);
    impl_->key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    impl_->caFile = impl_->dir.filePath("smtp-test-ca.pem");
    QFile ca(impl_->caFile);
    if (!ca.open(QIODevice::WriteOnly) || ca.write(certPem) != certPem.size())
        throw std::runtime_error("SmtpTestServer: cannot write the certificate");
    ca.close();

    impl_->context = new QObject;
    impl_->context->moveToThread(&impl_->thread);
    impl_->thread.start();
    Impl* impl = impl_.get();
    QMetaObject::invokeMethod(impl->context, [impl] {
        impl->server = new SslServer(impl->context);
        QObject::connect(impl->server, &QTcpServer::newConnection, impl->server, [impl] {
            while (QTcpSocket* s = impl->server->nextPendingConnection()) {
                auto* socket = static_cast<QSslSocket*>(s);
                if (impl->options.script.isEmpty()) impl->Serve(socket);
                else impl->ServeScript(socket);
            }
        });
        if (impl->server->listen(QHostAddress::LocalHost, 0)) impl->port = impl->server->serverPort();
    }, Qt::BlockingQueuedConnection);
    if (impl_->port == 0) throw std::runtime_error("SmtpTestServer: cannot listen on 127.0.0.1");
}

SmtpTestServer::~SmtpTestServer() {
    Impl* impl = impl_.get();
    QMetaObject::invokeMethod(impl->context, [impl] { delete impl->context; }, Qt::BlockingQueuedConnection);
    impl_->thread.quit();
    impl_->thread.wait();
}

quint16 SmtpTestServer::Port() const { return impl_->port; }
QString SmtpTestServer::Address() const { return "127.0.0.1:" + QString::number(impl_->port); }
QString SmtpTestServer::CaFile() const { return impl_->caFile; }

QStringList SmtpTestServer::Dialogue() const {
    QMutexLocker lock(&impl_->mutex);
    return impl_->dialogue;
}

QStringList SmtpTestServer::Commands() const {
    QStringList out;
    for (const QString& line : Dialogue())
        if (line.startsWith("C: ")) out << line.mid(3);
    return out;
}

QList<SmtpTestMail> SmtpTestServer::Mails() const {
    QMutexLocker lock(&impl_->mutex);
    return impl_->mails;
}

QByteArray SmtpTestServer::Received() const {
    QMutexLocker lock(&impl_->mutex);
    return impl_->received;
}

int SmtpTestServer::Connections() const {
    QMutexLocker lock(&impl_->mutex);
    return impl_->connections;
}

} // namespace testsupport
