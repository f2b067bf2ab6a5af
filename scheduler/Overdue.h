#pragma once
// The day's missed runs: the overdue check lists them, the overdue dialog (frmAtrasada)
// lets the operator choose which still run, and the chosen ones go into the monitor's
// overdue list, which the carriers' next-run display serves before any computed run.

#include "NextRun.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

// One missed run: the programme code, the time "HH:MM" and the choice ("S" run, "N" not).
struct OverdueRow {
    QString program;
    QString time;
    QString choice;
    bool operator==(const OverdueRow& o) const = default;
};

// The overdue list (grdAtrasados): three columns "Código", "Hora" and "OK"; no rows at
// start.
class OverdueList : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<OverdueRow>& Rows() const { return rows_; }
    bool IsEmpty() const { return rows_.isEmpty(); }
    void SetRows(const QList<OverdueRow>& rows);
    void Append(const OverdueRow& row);
    void Clear();
    void RemoveFirst();
    // The grid's row event: the row's choice "N" becomes "S", anything else "N".
    void Toggle(int row);

private:
    QList<OverdueRow> rows_;
};

// The next run a computation gives from a shown run.
using NextRunComputation = std::function<std::optional<NextRun>(const ShownNextRun&)>;

// The overdue check's rows: from the shown run, each computed run that lies before now
// is one row (its programme, its "HH:MM", "N"), and the next computation starts from it,
// until a run is not before now (or a computation gives the same run again, or none).
QList<OverdueRow> MissedRuns(const ShownNextRun& shown, const QDateTime& now, const NextRunComputation& compute);

// The carriers' next-run display (ShowNextRun) without the window: while the overdue list
// has no rows, or fewer than two with update false, the computation from the run shown;
// otherwise the list's first row today at its time (the operation shown is kept), and with
// update the row leaves the list. Returns the text to publish before "  " + sHorarioAtual.
QString ShowNextRun(ShownNextRun& shown, OverdueList& overdue, bool update, const QDate& today,
                    const NextRunComputation& compute);

// The dialog's Iniciar: when it has rows, the monitor's list is emptied and takes the
// rows chosen "S" in order; when none was chosen and the parameters row exists,
// pa_dt_ultscheduler becomes now (to the minute), so the runs missed until now no longer
// count. Raises on a database error (the dialog reports it and stays open).
void TakeOverdueChoices(db::Connection& cn, const QList<OverdueRow>& dialogRows, OverdueList& monitorList,
                        const QDateTime& now);
