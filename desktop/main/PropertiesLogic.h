#pragma once
// The system properties of the parameters row: four options, each "S" or "N", ticked
// unless the stored value is "N". Saving updates the row, or inserts the four into an
// empty table, and sets InsuredRestriction again. Raises db::Error on a database failure.

#include "Connection.h"

#include <QString>

namespace mainwin {

struct SystemProperties {
    bool averba = true;       // pa_averba: "Mervan com Averbação"
    bool verCxPostal = true;  // pa_vercxpostal: "Verifica caixa postal sempre ao iniciar"
    bool enviaLogs = true;    // pa_envialogs: "Enviar Logs para o administrador na próxima conexão"
    bool userSeg = true;      // pa_userseg: "Usuário x Segurado (Ativa permissão de acesso ao segurado por login)"
};

// Whether the logged-on user may open the window: "BASE", or a user with the right "U"
// (the restriction box would otherwise let a restricted user lift his own restriction).
bool MayOpenProperties();

SystemProperties ReadProperties(db::Connection& cn);
// The parameters row written, or inserted when the table has none: the look at the table
// and the write in one transaction under the table's lock, so two workstations saving at
// once on an empty table leave one row.
void StoreProperties(db::Connection& cn, const SystemProperties& p);
// StoreProperties, then the program's InsuredRestriction.
void SaveProperties(db::Connection& cn, const SystemProperties& p);

} // namespace mainwin
