#include "WebFetchText.h"

#include "Cp1252.h"
#include "Http.h"
#include "Paths.h"

QString WebFetchText(const QString& url) {
    platform::HttpRequest request;
    request.url = url;
    request.proxy = platform::ReadProxySettings(platform::AppPath(QStringLiteral("proxy.ini")));
    request.connectTimeoutS = 5;
    request.stallTimeoutS = 5;
    platform::HttpClient client;
    const platform::HttpResponse response = client.Perform(request);
    if (!response.ok) return {};
    return platform::FromCp1252(response.body);
}
