#pragma once
// The suite's mailbox protocol (docs/mailbox-protocol.md), client side: every request
// names its operation in `operacao`; every answer starts with a three-character status,
// "000" for success. The session token of `abrir` goes in the X-Sessao header.

#include "Http.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace jex {

struct Answer {
    bool reached = false;   // an HTTP answer came
    QString failure;        // why not (transport)
    QByteArray code;        // the service's status, or the HTTP status when not 200
    QString text;           // the rest of the first line, or the HTTP reason phrase
    QByteArray rest;        // what follows the first line
    bool refusedByHttp = false;  // a status other than 200 (a proxy's refusal)
    bool Ok() const { return reached && code == "000"; }
};

struct WaitingItem {
    QString id, from, name, description, sha256;
    QDateTime sent;
    qint64 size = 0;
};

struct PickUpNotice {
    QString id, partner, name, reference;
    QDateTime when;
};

class MailboxClient {
public:
    struct Options {
        QString url, caFile;
        platform::ProxySettings proxy;
        int stallTimeoutS = 120;
    };
    // `moved` hears the session's running total of body bytes moved.
    MailboxClient(Options options, std::function<void(qint64)> moved);

    Answer Open(const QString& mailbox, const QString& client, const QString& password);
    // With `data` the bytes after a "000" answer's first line go there as they arrive
    // instead of into Answer::rest; false from it stops the transfer.
    using DataSink = std::function<bool(const char*, qint64)>;
    Answer Call(const QByteArray& operation, const QList<QPair<QString, QString>>& query, const QByteArray& body = {},
                const DataSink& data = {});
    // A POST of `size` bytes read from `source` as they are sent (see HttpRequest::source).
    Answer Upload(const QByteArray& operation, const QList<QPair<QString, QString>>& query, qint64 size,
                  std::function<qint64(char*, qint64)> source, std::function<bool(qint64)> seek);
    void Close();

    static QList<WaitingItem> ParseItems(const QByteArray& rest);
    static QList<PickUpNotice> ParseNotices(const QByteArray& rest);

private:
    Answer Send(platform::HttpRequest request, const DataSink& data = {});
    Options options_;
    std::function<void(qint64)> moved_;
    platform::HttpClient http_;
    QByteArray token_;
    qint64 total_ = 0;
};

} // namespace jex
