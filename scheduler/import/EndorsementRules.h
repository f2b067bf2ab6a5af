#pragma once
// How a received national document becomes an averbacao row: the one place of the
// storing rules.
//
//   av_serie        trimmed; every "'", "/", "*" and "\" replaced by "0"
//   av_numero       trimmed, left-filled with "0" to 12 characters
//   av_cgc          trimmed, left-filled with "0" to 15 characters (as the registry does)
//   av_filial       trimmed; every "'", "/", "\" and "*" replaced by "1"; "N.Inf" when none
//   av_ocd/ic/ri    their first character
//   av_origem/destino  upper case
//   av_transportadora  the document's name, else the header's trade name, else "não informado"
//   av_cxpostal     the file's sender; av_cxpostalcgc the sender followed by av_cgc
//   av_tipo         "W" for a file of kind W, else "N"; av_nomeout the file's name cut to 20
//   from the document's header: av_cd_ident_cli and the seven policy numbers; from the
//   file's first header: av_data_envio, av_hora_envio (seconds "00") and av_ver_averba
//   (the document's own version when the first header gives none)
//
// A document without number, company number, issue date or document type is refused, as
// is a file without sender. av_status, the audit columns and av_status_can are the
// import's statements' own.

#include "EndorsementFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a file gives every document besides its records.
struct EndorsementFileContext {
    QString sender;    // mailbox id from the RecAv name
    QString kind;      // "W" or "L" from the RecAv name
    QString fileName;  // the name in RecAv
};

// The averbacao columns a document fills (in the table's order); the values of
// NormaliseDocument come in this order.
const QStringList& DocumentColumns();
// Positions in DocumentColumns() of the columns the import compares on.
int DocumentColumn(const QString& name);

// The row of a document under its header, after the file's first header; false with the
// refusal (naming the document's line, field and value) when it lacks a required value.
bool NormaliseDocument(const avfile::Record& document, const avfile::Record& header, const avfile::Record& firstHeader,
                       const EndorsementFileContext& file, QList<platform::Value>* row, avfile::Refusal* refusal);

// The trimmed company number of an insured-party header filled to 15 characters; empty
// when the header gives none.
QString HeaderCompanyNumber(const avfile::Record& header);
