#pragma once
// The international declarations of one file into avi_despachante, avi_importador,
// avi_averba_internacional, avi_impostos and avi_mercadorias, record by record in the
// caller's transaction:
//   "01" broker: found by company number and mailbox (the file's sender), its names
//        rewritten when they changed, or inserted with des_status "A";
//   "10" declaration: its importer found by company number (name rewritten when it
//        changed) or inserted with imp_status "A"; the header found by declaration
//        number, importer and broker is rewritten and loses its tax and goods lines, or
//        is inserted with avi_status "N";
//   "11" tax and "20" goods lines: inserted under the last declaration.
// Users "SCHEDULER" and the database's current time in the audit columns.

#include "EndorsementFile.h"
#include "EndorsementRules.h"

#include <QList>

struct InternationalCounts {
    qint64 declarations = 0;
    qint64 taxes = 0;
    qint64 goods = 0;
};

// The refusals of the file's content before anything is written: an "00" mailbox other
// than the sender, a broker or importer without company number, a declaration without
// number, a file without sender.
QList<avfile::Refusal> CheckInternationalFile(const QList<avfile::Record>& records, const EndorsementFileContext& file);

// Writes the records (checked) on the main connection inside the caller's transaction.
InternationalCounts StoreInternationalRecords(const QList<avfile::Record>& records, const EndorsementFileContext& file);
