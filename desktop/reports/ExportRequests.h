#pragma once
// What the export-request query frmConsultaExportacao decides apart from its controls:
// the requests of TabSemaforoCNVBramo entered in the last 30 days (all, processed or not
// yet processed), each argument text split into the bridge's nine ";" fields and shown as
// the grid's twelve cells, and the search of a column. A restricted user sees only the
// requests whose mailbox id and company number (fields 6 and 7) name one of his parties.

#include "Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

enum class RequestFilter { All, Processed, NotProcessed };

// The twelve headers, and the five a search may take (columns 1 to 5).
const QStringList& RequestHeaders();
const QList<double>& RequestWidths();
QStringList SearchColumns();

// The argument text's first nine fields (each up to its ";", the last up to the end);
// missing fields, and a null text, read as empty.
QStringList SplitRequestArgument(const QString& text);

struct RequestsOutcome {
    QList<QStringList> rows;  // twelve cells each, oldest request first
    QString message;          // the restricted user without parties, else ""
};

// The requests entered on or after today minus 30 days.
RequestsOutcome LoadExportRequests(db::Connection& cn, RequestFilter filter, const QDate& today, const QString& user,
                                   const QString& restriction);

// The search of btnProximo: from the row after lastFound (from row 1 when lastFound is 0
// or the last row), the first row (1-based) whose cell of the column (1-based) holds the
// text, letter case kept; 0 when none does.
int FindRequest(const QList<QStringList>& rows, int column, const QString& text, int lastFound);
// The column a search column's name stands for (1 to 5); 0 for any other text.
int SearchColumnOf(const QString& name);

} // namespace reports
