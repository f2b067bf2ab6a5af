/*
 * Converts the proxy values to and from the settings file and reads or updates single fields of
 * the parameters row. A write goes through the check, then the byte builder, then a durable
 * replace, so the disk is not touched until the values are accepted. The database functions work
 * on the caller's connection and share nothing with the proxy part.
 */
#include "ConnectionSettings.h"

#include "Cp1252.h"
#include "Http.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "Scramble.h"

namespace mainwin {

namespace {

// CR and LF count too: inside a server name they would start a new line in the file and could pass
// for another setting.
bool HasControl(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

} // namespace

QString ProxyIniPath() { return platform::AppPath(QStringLiteral("proxy.ini")); }

ProxyValues ReadProxyValues()
{
    const platform::ProxySettings s = platform::ReadProxySettings(ProxyIniPath());
    return {s.server, s.port, s.user, s.password};
}

QString CheckProxyValues(const ProxyValues& v)
{
    for (const QString* text : {&v.server, &v.port, &v.user, &v.password}) {
        bool lossless = true;
        platform::ToCp1252(*text, &lossless);
        if (HasControl(*text) || !lossless)
            return QString::fromUtf8("Caracter inválido nas configurações do proxy. Nada foi gravado.");
    }
    // The results are dropped; the calls only find out whether scrambling throws, so that it does
    // not happen later while the file's bytes are built.
    try {
        EncodeText(v.user);
        EncodeText(v.password);
    } catch (const std::exception&) {
        return QString::fromUtf8("Caracter inválido nas configurações do proxy. Nada foi gravado.");
    }
    if (!v.port.isEmpty()) {
        bool ok = false;
        const int port = v.port.toInt(&ok);
        // Comparing with the number written back refuses spellings toInt accepts, such as "080" or
        // "+80".
        if (!ok || port < 1 || port > 65535 || v.port != QString::number(port))
            return QString::fromUtf8("Porta do proxy inválida: informe um número de 1 a 65535. Nada foi gravado.");
    }
    return {};
}

QByteArray ProxyIniBytes(const ProxyValues& v)
{
    const QString text = "SERVER=" + v.server + "\r\nPORT=" + v.port + "\r\nUSER=" + EncodeText(v.user) +
                         "\r\nPASS=" + EncodeText(v.password) + "\r\n";
    return platform::ToCp1252(text);
}

bool WriteProxyValues(const ProxyValues& values, QString* message)
{
    const QString refusal = CheckProxyValues(values);
    if (!refusal.isEmpty()) {
        *message = refusal;
        return false;
    }
    QString error;
    if (!platform::WriteFileDurably(ProxyIniPath(), ProxyIniBytes(values), platform::DurableWrite::Replace, 0600,
                                    &error)) {
        *message = QString::fromUtf8("Erro ao gravar o proxy.ini: ") + error;
        return false;
    }
    return true;
}

QString ReadConnectionKind(db::Connection& cn)
{
    auto rs = cn.Execute("select pa_internet from parametros");
    const QString kind = rs.Eof() ? QString() : rs[0].ToString().trimmed();
    return kind.isEmpty() ? QStringLiteral("H") : kind;
}

void SaveConnectionKind(db::Connection& cn) { cn.ExecuteNonQuery("update PARAMETROS set PA_INTERNET='H'"); }

QString ReadMailboxId(db::Connection& cn)
{
    auto rs = cn.Execute("select pa_cxpostal from parametros");
    if (rs.Eof()) return {};
    // A stored value that cannot be unscrambled reads as empty; an error of the query itself still
    // reaches the caller.
    try {
        return DecodeText(rs[0].ToString());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace mainwin
