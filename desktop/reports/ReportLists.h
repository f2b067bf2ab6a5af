#pragma once
// What the report selection window loads: the default period (the previous month), the
// insured parties in its three parallel lists, the groups in its two, and the customs
// brokers or importers of the international kind. A limited user (UserRestricted) gets
// only his own insured parties and the groups he last changed; his name is bound.

#include "Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// First and last day of the month before today's, as "dd/mm/yyyy".
struct Period {
    QString start;
    QString end;
};
Period DefaultPeriod(const QDate& today);

// One insured party as the three lists hold it: cbxCliente ("name 15-mailbox"),
// cbxCliente2 (name 15) and cbxCGC ("company,mailbox,insurer's company").
struct InsuredEntry {
    QString cliente;
    QString cliente2;
    QString cgc;
};
QList<InsuredEntry> LoadInsuredEntries(db::Connection& cn, bool restricted, const QString& user);

struct GroupEntry {
    QString name;
    QString code;
};
QList<GroupEntry> LoadGroupEntries(db::Connection& cn, bool restricted, const QString& user);

// carregaCombo: "number-name" per broker (despachante) or importer, by number.
QStringList LoadBrokersOrImporters(db::Connection& cn, bool brokers);

// The message of a limited user without insured parties.
inline const QString kNoInsuredForUser = QStringLiteral(
    "Nenhum segurado selecionado para o seu usuário. Contate o Administrador do sistema na sua empresa.");
inline const QString kNoGroups =
    QStringLiteral("Nenhum Grupo criado. Crie grupos utilizando a opção Grupo no menu da Averbação.");

} // namespace reports
