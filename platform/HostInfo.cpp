#include "HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

namespace platform {

QString ComputerName() {
    QString name = QSysInfo::machineHostName();
    name.remove(QChar(0));
    return name.trimmed();
}

QString GetLocalIpAddress() {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    // A host name that resolves only to loopback (127.0.1.1 on many Linux systems) would
    // make every computer look like every other: no address then.
    return {};
}

} // namespace platform
