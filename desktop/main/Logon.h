#pragma once
// The log-on of MervanWin as a plain routine: the log-on window reads its boxes, calls
// RunLogon and shows the outcome. It opens the database of mervan.ini, brings its schema
// up to date, makes the built-in first user on an empty users table, checks the user and
// password, makes sure the administrator's mailbox is a destination, runs the received SQL
// files, records the program's version, drops placeholder insured parties, reads the
// parameters row and sets the program-wide state (ProgramState.h).
//
// The typed password reaches the database only as a bound value: no message, bulletin,
// error output or statement text holds it.

#include "DbKind.h"
#include "Progress.h"

#include <QString>

namespace mainwin {

struct LogonInput {
    QString user;      // as typed
    QString password;  // as typed
};

struct LogonOutcome {
    bool ok = false;
    // The message the window shows when the attempt failed (empty when a box was shown
    // already, by the opening of the database).
    QString message;
};

// The messages of the log-on.
namespace logonmsg {
inline const char* const kOpenFailed =
    "Erro ao conectar o banco de dados. Verifique a configuração ODBC no painel de controle do Windows.";
inline const char* const kNoSuchUser = "Usuário não Autorizado !";
inline const char* const kWrongPassword = "Senha inválida !";
inline const char* const kAccessRefused =
    "Tipo de instalação do sistema não é compativel com o Banco de Dados ACCESS, Favor verifique os tipos de SGbd's";
inline const char* const kNoBasePassword =
    "Não há usuários cadastrados e a senha inicial do usuário BASE não foi definida. "
    "Defina BASEPASSWORD no arquivo instalacao.ini.";
} // namespace logonmsg

// The whole attempt. progress is the main window's wait label while the received SQL
// files run. On a refusal the connection is closed and the state stays as it was before.
LogonOutcome RunLogon(const LogonInput& input, platform::Progress& progress);

// Whether the log-on window offers the server frame: SERVER of mervan.ini is empty.
bool ServerChoiceNeeded();
// The frame's answer: this computer ("localhost") or the named one, written as SERVER.
bool WriteServerChoice(bool thisComputer, const QString& otherComputer);

// The ODBC data source name when DSN of mervan.ini is empty, per database kind.
QString DefaultDataSourceName(DbKind kind);

// The log-on's further routine: the insured parties of the oldest mailboxes that have no
// start of endorsements get "Antes de maio/2003". Errors are passed over.
void MarkEarlyInsuredParties();

// The steps of the log-on one by one, for the tests and the benchmark (RunLogon runs
// them in this order after OpenDatabase).
namespace logonsteps {
// Step 2: the built-in first user, or the one-time right migration. False (with the
// message) when the users table is empty and BASEPASSWORD is not set.
bool EnsureUsers(QString* message);
// Step 3: the user and password; sets CurrentUser, UserRights and AdminUserFlag.
bool CheckUser(const LogonInput& input, QString* message);
// Step 4: the administrator's mailbox as a destination (nothing when ADMINMAILBOX is empty).
void EnsureAdminDestination();
// Steps 6 and 7.
void RecordVersion();
void DropPlaceholderParties();
// Step 8: false (with the message) when an Access database serves a mailbox that does
// not begin with "4".
bool ReadParameters(QString* message);
// Step 9.
void ReadRiskExports();
} // namespace logonsteps

} // namespace mainwin
