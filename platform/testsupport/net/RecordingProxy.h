#pragma once
// A proxy for tests that asks for credentials (407 with Basic), records the ones it gets and
// answers in the origin's place with "via proxy: " and the target it was asked for. Header
// only, on LocalHttpServer; its caller links Qt (QByteArray).

#include "LocalHttpServer.h"

#include <QByteArray>
#include <vector>

namespace testsupport {

class RecordingProxy {
public:
    RecordingProxy()
        : server_([](const HttpRequest& r) {
              const std::string auth = r.Header("proxy-authorization");
              if (auth.empty())
                  return HttpReply{HttpReply::Kind::Answer, 407, "proxy pede senha",
                                   {"Proxy-Authenticate: Basic realm=\"teste\""}, 0};
              return HttpReply{HttpReply::Kind::Answer, 200, "via proxy: " + r.target, {}, 0};
          }) {}

    uint16_t Port() const { return server_.Port(); }
    int RequestCount() const { return static_cast<int>(server_.Requests().size()); }
    // The user:password pairs of the Basic credentials received, in order.
    std::vector<QByteArray> Credentials() const {
        std::vector<QByteArray> pairs;
        for (const auto& r : server_.Requests()) {
            const QByteArray auth = QByteArray::fromStdString(r.Header("proxy-authorization"));
            if (auth.startsWith("Basic ")) pairs.push_back(QByteArray::fromBase64(auth.mid(6)));
        }
        return pairs;
    }

private:
    LocalHttpServer server_;
};

} // namespace testsupport
