#pragma once
// What the clean-up window frmAvLimpeza2 decides apart from its controls: the documents'
// delete (by shipment period, party and line of insurance) and the insured party's delete
// with its documents, each with its audit row in logdelecao. The deletes and the audit row are one transaction: a failure rolls all
// back and comes back as "Erro: <number>-<text>". Every value is a bound parameter.

#include "Connection.h"
#include "InsuredLists.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace reports {

struct DocumentCleanup {
    QDate from;
    QDate to;              // both days included
    QString company;       // "" with the mailbox: every insured party
    QString mailbox;
    QString ramo;          // txtRamo as typed; a blank text sets no condition
};

// "Deletou de: yyyy-mm-dd Até: yyyy-mm-dd[ CGC=<company> CxPostal= <mailbox>][ Ramo=<ramo>]".
QString DocumentCleanupText(const DocumentCleanup& c);
// "Deletou o segurado <entry> e todos os seus documentos".
QString PartyCleanupText(const QString& entry);

// Deletes from averbacao and averbacao2 and writes the audit row (the user, the text, now
// to the minute). "" on success.
QString DeleteDocuments(db::Connection& cn, const QString& user, const DocumentCleanup& c, const QDateTime& now);
// Deletes the party's documents of averbacao and averbacao2 and its segurados rows, and
// writes the audit row. "" on success.
QString DeleteParty(db::Connection& cn, const QString& user, const InsuredParty& party, const QDateTime& now);

} // namespace reports
