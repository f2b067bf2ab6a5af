#pragma once
// The column sets of the endorsement grid: the national set (42 columns over averbacao,
// the insured party's name from segurados) and the international set (61 columns over
// avi_averba_internacional, the dispatcher's and the importer's names beside it), with the
// caption of the grid window and the six key columns that identify a row's record.
// Position k of every list describes grid column k (lists indexed from 0 here: column k is
// element k - 1).

#include <QList>
#include <QString>
#include <QStringList>

namespace endorsements {

struct EndorsementColumnSet {
    QString caption;
    QStringList ColumnTitles;
    QList<short> ColumnWidths;
    QStringList ColumnFields;
    QStringList ColumnTypes;
    QList<short> KeyColumns;  // six grid column numbers (1-based), in lookup order

    int Count() const { return static_cast<int>(ColumnTitles.size()); }
    // The field and the type code of a grid column (1-based); empty outside the set.
    QString Field(int column) const { return column >= 1 && column <= Count() ? ColumnFields[column - 1] : QString(); }
    QString Type(int column) const { return column >= 1 && column <= Count() ? ColumnTypes[column - 1] : QString(); }
};

// The set chosen by the search window's options: national when `national`, else the
// international one whose columns 2 and 3 (and the caption) follow `importer`.
EndorsementColumnSet DefineEndorsementColumns(bool national, bool importer);

} // namespace endorsements
