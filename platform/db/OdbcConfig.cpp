// Data sources of the ODBC configuration, read through unixODBC's installer library.

#include "Backend.h"

#include <odbcinst.h>
#include <vector>

namespace db::detail {

namespace {

QString Profile(const QByteArray& section, const char* key) {
    std::vector<char> buffer(4096);
    const int n = SQLGetPrivateProfileString(section.constData(), key, "", buffer.data(),
                                             static_cast<int>(buffer.size()), "odbc.ini");
    return n > 0 ? QString::fromUtf8(buffer.data(), n) : QString();
}

} // namespace

DataSource ReadDataSource(const QString& name) {
    DataSource d;
    if (name.isEmpty()) return d;
    const QByteArray section = name.toUtf8();
    // With no key the answer is the section's keys, each ended by a NUL.
    std::vector<char> keys(8192);
    const int n = SQLGetPrivateProfileString(section.constData(), nullptr, "", keys.data(),
                                             static_cast<int>(keys.size()), "odbc.ini");
    for (int i = 0; i < n && keys[static_cast<size_t>(i)] != '\0';) {
        const QByteArray key(keys.data() + i);
        i += static_cast<int>(key.size()) + 1;
        const QString value = Profile(section, key.constData());
        if (key.compare("Driver", Qt::CaseInsensitive) == 0) d.driver = value;
        else d.attributes.append({QString::fromUtf8(key), value});
    }
    return d;
}

} // namespace db::detail
