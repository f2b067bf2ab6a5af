#pragma once
// The connection settings of frmConfModem: the proxy settings file proxy.ini of the program
// folder, and the connection kind of the parameters row (pa_internet, "H" the only kind).
//
// proxy.ini holds four lines, Windows-1252, each ended by CR LF:
//     SERVER=<host>   PORT=<port>   USER=<user, EncodeText>   PASS=<password, EncodeText>
// The scramble is the form the download library and the connection program read; it
// protects nothing, so the file is owner-only (mode 0600). It is written under a
// temporary name and renamed over the old file, so a failed write leaves the old one.

#include "Connection.h"

#include <QString>

namespace mainwin {

struct ProxyValues {
    QString server, port, user, password;
};

// The file's path (proxy.ini in the program folder).
QString ProxyIniPath();
// Its values, unscrambled; empty ones when it is missing.
ProxyValues ReadProxyValues();
// The refusal of values that cannot be written (a control character, a character
// Windows-1252 lacks, a port that is not 1 to 65535); empty when they may be.
QString CheckProxyValues(const ProxyValues& values);
// The file's bytes for the values.
QByteArray ProxyIniBytes(const ProxyValues& values);
// Checks and writes the file; false with the message to show.
bool WriteProxyValues(const ProxyValues& values, QString* message);

// pa_internet, an empty (or missing) value read as "H".
QString ReadConnectionKind(db::Connection& cn);
// The kind saved ("update PARAMETROS set PA_INTERNET='H'").
void SaveConnectionKind(db::Connection& cn);
// The installation's mailbox id, unscrambled from pa_cxpostal (empty without a row).
QString ReadMailboxId(db::Connection& cn);

} // namespace mainwin
