#pragma once
// What the international record view shows of one endorsement: the texts of its labels
// and the "Exportado" option, from a row of the international query alone; and its two
// lists, the taxes and the goods of the endorsement, as the cell texts of their grids,
// read from the database at every display.

#include "Connection.h"
#include "BlockCache.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace endorsements {

struct InternationalRecordState {
    QHash<QString, QString> labels;  // label texts by control name (lblImportador, ...)
    bool exported = false;           // optExportado: avi_status is "S"
};

// The state of the view for a row of the international query (fields by name, letter
// case ignored; a missing field reads as no value). Amounts "#,##0.00" with the regional
// separators, dates "dd/mm/yyyy", the time "hh:mm:ss", texts trimmed; no value gives an
// empty label; an empty destination country shows "BRASIL".
InternationalRecordState InternationalRecordView(const db::ValueRow& row, const QStringList& fieldNames);

// One column of a list grid.
struct ListColumn {
    QString header;
    int width = 10;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString field;
    enum Kind { Text, Number, Amount } kind = Text;
};
// The tax grid's 3 columns and the goods grid's 22.
const QList<ListColumn>& TaxColumns();
const QList<ListColumn>& GoodsColumns();

// The cell texts of an endorsement's taxes (by aim_cd) and goods (as the database returns
// them), one list per row; an amount or quantity without value gives an empty cell; a
// quantity shows as a plain regional number (2.50000 gives "2,5").
QList<QStringList> TaxRows(db::Connection& connection, const QString& aviId);
QList<QStringList> GoodsRows(db::Connection& connection, const QString& aviId);

} // namespace endorsements
