#pragma once
// Rules that every writer of the insured-party tables keeps: the placeholder company
// number, stored trade names, the policy statuses and the field rules of TabTomador.

#include "Connection.h"

#include <QString>

namespace schema {

// sg_cgc_averbacao of an insured party known only by its mailbox.
inline const QString kPlaceholderCompanyNumber = QStringLiteral("111111111111111");

// PolicyStatus, the values of tabapolices.apo_status.
namespace policy_status {
inline const QString kChangedNotToSend = QStringLiteral("ALTERADO SEM ENVIAR");
inline const QString kChangedToSend = QStringLiteral("ALTERADO P/ ENVIO");
inline const QString kReadyToSend = QStringLiteral("PRONTO PARA ENVIO");
inline const QString kSent = QStringLiteral("ENVIADO");
inline const QString kNoSuchMailbox = QStringLiteral("ERRO CxPostal Inexiste");
} // namespace policy_status

// A trade name as it is stored: one that begins with "GRUPO" (any letter case) becomes
// "G." followed by the name from its sixth character, so that no insured party's name
// reads like a group selection.
QString StoredTradeName(const QString& name);

// A company number as the registry stores it: left-filled with "0" to 15 characters.
QString PaddedCompanyNumber(const QString& number);

// The insured-party key as endorsement rows carry it (av_cxpostalcgc).
QString PartyKey(const QString& mailbox, const QString& companyNumber);

// A field rule of TabTomador: the value that an endorsement field takes for a company
// number ("AV_SERIE" or "AV_FILIAL").
struct TomadorRule {
    QString tradeName;      // tom_fantasia, stored in upper case
    QString companyNumber;  // tom_cnpj_cpf
    QString field;          // tom_campo
    QString value;          // tom_valor
};

// Saves a rule as the current one of its company number and field. The rule in force is
// looked for under the company number as given (a stored number may be shorter than 15):
// when it exists it becomes history (tom_status "N", tom_historico the largest of that
// number and field plus one, the last change by `user` now). The new rule is inserted in
// force (tom_status "S", tom_historico 0) under the number left-filled to 15, its name and
// value in upper case, inclusion and last change by `user` now. Runs in one transaction
// (the caller's when it has one open). Raises db::Error on a database failure; nothing is
// changed then.
void SaveTomadorRule(db::Connection& cn, const TomadorRule& rule, const QString& user);

} // namespace schema
