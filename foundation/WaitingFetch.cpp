#include "WaitingFetch.h"

#include "Cp1252.h"
#include "Paths.h"
#include "WebFetchClient.h"

#include <QFile>

namespace {

WaitingFetchHandler& Handler() {
    static WaitingFetchHandler handler;
    return handler;
}

} // namespace

QString LibraryFetch(const QString& url) {
    const std::string answer = webfetch::FetchThroughLibrary(QFile::encodeName(platform::AppFolder()).toStdString(),
                                                             platform::ToCp1252(url).toStdString());
    if (answer.empty()) return {};
    return ' ' + platform::FromCp1252(QByteArray::fromStdString(answer));
}

WaitingFetchHandler SetWaitingFetch(WaitingFetchHandler handler) {
    WaitingFetchHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString WaitingFetch(const QString& url) { return Handler() ? Handler()(url) : LibraryFetch(url); }
