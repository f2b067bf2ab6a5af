#pragma once
// jex3.ini beside the program: the service's addresses and the mailbox's password.
//
//   URL=https://caixa.exemplo/jex     one line per address, tried in order; every one must
//                                     be https:// (otherwise the file is refused)
//   CAFILE=/caminho/ca.pem            authorities to trust (the system's when absent)
//   SENHA=<password, scrambled>       the suite's position-shift scramble
//   FECHAR=4                          seconds the window stays after the session
//   TEMPO_LIMITE=120                  seconds without a byte moving before a transfer fails
//   BLOCO=4194304                     bytes per upload or download request
//
// The file holds a secret: it must be readable by its owner only (mode 0600).

#include <QString>
#include <QStringList>
#include <optional>

namespace jex {

struct JexSettings {
    QStringList urls;
    QString caFile;
    QString password;
    int closeDelayS = 4;
    int stallTimeoutS = 120;
    qint64 chunkBytes = 4 << 20;
};

struct SettingsRead {
    std::optional<JexSettings> settings;
    QString refusal;  // why the file cannot be used
};
SettingsRead ReadJexSettings(const QString& programFolder);

// An address as the logs show it: without a user and password written into it.
QString UrlForLog(const QString& url);

// The dial-up client file's terminal (jexwcli.cnf in the program folder): the text after
// "TERMINAL" on the first line that holds it; nullopt when there is no file.
std::optional<QString> ReadTerminal(const QString& programFolder);

} // namespace jex
