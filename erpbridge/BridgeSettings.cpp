/*
 * Turns the command line and two INI files into plain structures, and those into ODBC connection
 * strings and log texts. Both readers load the whole file as Windows-1252 lines and pick values by
 * name; the local one completes them from the installation's settings. Expected failures come back
 * as a ready log line in the result instead of an exception, so the caller only has to test
 * whether settings is filled. The protocol name ties the two halves together: the readers set it,
 * and it later decides the driver and the form of the string.
 */
#include "BridgeSettings.h"

#include "Connection.h"
#include "Cp1252.h"
#include "InstallSettings.h"
#include "Paths.h"

#include <QFile>

namespace bridge {

namespace {

// Blanks and control characters at both ends.
QString TrimField(const QString& s) {
    // b and e bound a half-open range, so a text made only of blanks ends with b equal to e and
    // gives an empty result.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20) ++b;
    while (e > b && s[e - 1].unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

// The text before the first ";" (the text becomes what follows it); empty, leaving the
// text as it is, when there is no ";".
QString TakeField(QString& text) {
    // Without a ";" the text is left alone, so repeated calls on a short command line give empty
    // fields and keep the remainder for the eighth one.
    const qsizetype at = text.indexOf(';');
    if (at < 0) return {};
    const QString field = text.left(at);
    text = text.mid(at + 1);
    return field;
}

// failure is filled only when ok is false. An empty file is a success with no values in it.
struct Loaded {
    QStringList lines;
    QString failure;
    bool ok = false;
};

Loaded LoadLines(const QString& path) {
    Loaded l;
    QFile f(path);
    if (!f.exists()) {
        l.failure = "Arquivo não encontrado. " + path + ".";
        return l;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        l.failure = "Erro na leitura do arquivo " + path + " " + f.errorString() + ".";
        return l;
    }
    l.lines = platform::SplitLines(platform::FromCp1252(f.readAll()));
    l.ok = true;
    return l;
}

// Makes a missing name and an empty value look the same, for callers that treat both as not given.
QString Value(const QStringList& lines, const QString& name) { return NameValue(lines, name).value_or(QString()); }

} // namespace

QString BridgeArgument(const QStringList& argumentsAfterProgram) {
    if (argumentsAfterProgram.isEmpty()) return {};
    const QString& a = argumentsAfterProgram.first();
    if (a.startsWith('"')) {
        const qsizetype close = a.indexOf('"', 1);
        return close < 0 ? a.mid(1) : a.mid(1, close - 1);
    }
    const qsizetype tab = a.indexOf('\t');
    return tab < 0 ? a : a.left(tab);
}

RunParams ParseBridgeCommandLine(const QString& argument) {
    QString text = TrimField(argument);
    QString f[9];
    for (int i = 0; i < 7; ++i) f[i] = TakeField(text);
    // The ninth field is optional: a rest of "1;0" gives f[7] "1" and f[8] "0", while "1" alone
    // gives f[7] "1" and an empty f[8]. Any further ";" stays inside f[8].
    if (text.contains(';')) {
        f[7] = TakeField(text);
    } else {
        f[7] = text;
        text.clear();
    }
    f[8] = text;
    RunParams p;
    p.rawTipoData = f[8];
    p.tipoConv = TrimField(f[0]);
    p.dataIni = TrimField(f[1]);
    p.dataFim = TrimField(f[2]);
    p.transp = TrimField(f[3]);
    p.arqTxt = TrimField(f[4]);
    p.cxPostal = TrimField(f[5]);
    p.cgcAverba = TrimField(f[6]);
    p.emSilencio = TrimField(f[7]);
    p.tipoData = TrimField(f[8]);
    // The defaults come after trimming, so a field of blanks counts as empty.
    if (p.tipoConv.isEmpty()) p.tipoConv = "1";
    if (p.emSilencio == "1" && p.transp.isEmpty()) p.transp = "TODOS";
    // Any value other than empty or "0" selects the embarkation date.
    p.byEmission = p.tipoData.isEmpty() || p.tipoData == "0";
    return p;
}

QStringList ParameterLogLines(const RunParams& p) {
    QStringList l;
    l << "Paramêtro = " + p.rawTipoData + ".";
    if (!p.emSilencio.isEmpty()) l << "EmSilencio = " + p.emSilencio + ".";
    l << "TipoConv: " + p.tipoConv + ".";
    l << (p.byEmission ? "Por Data de Emissão (" : "Por Data de Embarque (") + p.tipoData + ").";
    // Pointers into p, used only within this call. Empty values are left out of the log.
    const std::pair<const char*, const QString*> named[] = {
        {"DataIni = ", &p.dataIni}, {"DataFim = ", &p.dataFim},   {"Transp = ", &p.transp},
        {"ArqTxt = ", &p.arqTxt},   {"CxPostal = ", &p.cxPostal}, {"CGCAverba = ", &p.cgcAverba}};
    for (const auto& [label, value] : named)
        if (!value->isEmpty()) l << QString::fromUtf8(label) + *value + ".";
    return l;
}

std::optional<QString> NameValue(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        // The name is compared with its blanks: "SERVER = db1" has the name "SERVER " and the
        // value " db1", so callers must ask for the exact spelling and trim the value themselves.
        if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return std::nullopt;
}

// Exact for "mssql" but by prefix for PostgreSQL, so "postgresql-7.4" and other suffixes are
// accepted.
Protocol ProtocolOf(const QString& protocolName) {
    const QString p = protocolName.trimmed().toLower();
    if (p == "mssql") return Protocol::Mssql;
    if (p.startsWith("postgresql")) return Protocol::PostgreSql;
    return Protocol::Other;
}

SettingsResult ReadLocalSettings() {
    const QString path = platform::AppPath("mervan.ini");
    const Loaded file = LoadLines(path);
    if (!file.ok) return {std::nullopt, file.failure};
    ConnectionSettings s;
    // Tries the spelling with a blank before "=" first, then the one without; SERVER is read the
    // same way below.
    s.kind = Value(file.lines, "TIPOSERVER ").trimmed();
    if (s.kind.isEmpty()) s.kind = Value(file.lines, "TIPOSERVER").trimmed();
    const QString upper = s.kind.toUpper();
    // The empty test is needed because every string contains the empty one; without it a missing
    // TIPOSERVER would choose SQL Server instead of PostgreSQL.
    const bool mssql = !upper.isEmpty() && QStringLiteral("|SQL|SQL2005|SQL2008").contains(upper);
    s.protocolName = mssql ? "mssql" : "postgresql-7.4";
    s.host = Value(file.lines, "SERVER ").trimmed();
    if (s.host.isEmpty()) s.host = Value(file.lines, "SERVER");
    try {
        s.database = BridgeDatabase();
        s.user = BridgeUser();
        s.password = DefaultDbPassword();
        // For SQL Server the port stays 0, which keeps it out of the connection string.
        if (!mssql) s.port = PgPort().toInt();
    } catch (const InstallSettingsError& e) {
        return {std::nullopt, e.Text()};
    }
    return {s, {}};
}

SettingsResult ReadErpSettings() {
    const QString path = platform::AppPath("Cnn_ConversorMervanBramo.ini");
    const Loaded file = LoadLines(path);
    if (!file.ok) return {std::nullopt, file.failure};
    ConnectionSettings s;
    // These values are taken exactly as they stand after "=", blanks included.
    s.protocolName = Value(file.lines, "Protocol");
    s.host = Value(file.lines, "HostName");
    s.database = Value(file.lines, "DataBase");
    s.user = Value(file.lines, "User");
    s.password = Value(file.lines, "Password");
    // The leading "0" lets a missing or empty port read as 0, the driver's default, and does not
    // change a real one: "05432" is 5432. Text such as "abc" or "-1" becomes "0abc" or "0-1" and
    // is refused.
    const QString portText = "0" + Value(file.lines, "Port");
    bool ok = false;
    s.port = portText.toInt(&ok, 10);
    if (!ok || s.port < 0)
        return {std::nullopt, "Erro na leitura do arquivo " + path + " '" + portText + "' não é um valor inteiro válido."};
    return {s, {}};
}

QString ErpDescription(const ConnectionSettings& s) {
    return "Protocolo:" + s.protocolName + ",Hostname:" + s.host + ",Port:" + QString::number(s.port) +
           ",Database:" + s.database + ",User:" + s.user;
}

QString LocalDescription(const ConnectionSettings& s) { return "TipoServer:" + s.kind + "," + ErpDescription(s); }

QString PasswordMask() { return QStringLiteral("********"); }

std::optional<QString> ConnectionStringOf(const ConnectionSettings& s) {
    using db::ConnValue;
    switch (ProtocolOf(s.protocolName)) {
    case Protocol::Mssql:
        // This driver takes the port inside the server value, as in "srv,1433", whereas the
        // PostgreSQL string below has a PORT key of its own. Both leave it out when it is 0.
        return "DRIVER={SQL Server};SERVER=" + ConnValue(s.port > 0 ? s.host + "," + QString::number(s.port) : s.host) +
               ";DATABASE=" + ConnValue(s.database) + ";UID=" + ConnValue(s.user) + ";PWD=" + ConnValue(s.password);
    case Protocol::PostgreSql:
        return "DRIVER={PostgreSQL};SERVER=" + ConnValue(s.host) +
               (s.port > 0 ? ";PORT=" + QString::number(s.port) : QString()) + ";DATABASE=" + ConnValue(s.database) +
               ";UID=" + ConnValue(s.user) + ";PWD=" + ConnValue(s.password);
    // Ends in nullopt, which OpenLogged reports as an unsupported protocol without trying to
    // connect.
    case Protocol::Other:
        break;
    }
    return std::nullopt;
}

} // namespace bridge
