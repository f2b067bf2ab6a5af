#include "Overdue.h"

#include "SchedulerState.h"

int OverdueList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int OverdueList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant OverdueList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const OverdueRow& r = rows_[index.row()];
    switch (index.column()) {
    case 0: return r.program;
    case 1: return r.time;
    case 2: return r.choice;
    default: return {};
    }
}

QVariant OverdueList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QString::fromUtf8("Código");
    case 1: return QStringLiteral("Hora");
    case 2: return QStringLiteral("OK");
    default: return {};
    }
}

void OverdueList::SetRows(const QList<OverdueRow>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void OverdueList::Append(const OverdueRow& row) {
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append(row);
    endInsertRows();
}

void OverdueList::Clear() {
    if (rows_.isEmpty()) return;
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
}

void OverdueList::RemoveFirst() {
    if (rows_.isEmpty()) return;
    beginRemoveRows({}, 0, 0);
    rows_.removeFirst();
    endRemoveRows();
}

void OverdueList::Toggle(int row) {
    if (row < 0 || row >= rows_.size()) return;
    QString& c = rows_[row].choice;
    c = c == "N" ? QStringLiteral("S") : QStringLiteral("N");
    emit dataChanged(index(row, 2), index(row, 2));
}

QList<OverdueRow> MissedRuns(const ShownNextRun& shown, const QDateTime& now, const NextRunComputation& compute) {
    QList<OverdueRow> rows;
    std::optional<NextRun> run = compute(shown);
    while (run && run->when < now) {
        rows.append({run->program, run->when.toString(QStringLiteral("hh:mm")), QStringLiteral("N")});
        const auto next = compute(ShownNextRun::From(run));
        if (next && next->when <= run->when) break;  // no progress: the list would never end
        run = next;
    }
    return rows;
}

QString ShowNextRun(ShownNextRun& shown, OverdueList& overdue, bool update, const QDate& today,
                    const NextRunComputation& compute) {
    if (overdue.IsEmpty() || (overdue.rowCount() < 2 && !update)) {
        const auto run = compute(shown);
        shown = ShownNextRun::From(run);
        return NextRunText(run);
    }
    const OverdueRow first = overdue.Rows().first();
    const QString operation = shown.LblCdOperacao();
    shown.state = ShownNextRun::State::Run;
    shown.run = NextRun{QDateTime(today, QTime::fromString(first.time.trimmed(), QStringLiteral("H:mm"))),
                        first.program, operation};
    if (update) overdue.RemoveFirst();
    return shown.LblProx() + ' ' + shown.LblCod();
}

void TakeOverdueChoices(db::Connection& cn, const QList<OverdueRow>& dialogRows, OverdueList& monitorList,
                        const QDateTime& now) {
    if (dialogRows.isEmpty()) return;
    monitorList.Clear();
    for (const OverdueRow& row : dialogRows)
        if (row.choice == "S") monitorList.Append(row);
    if (!monitorList.IsEmpty()) return;
    LastSqlText = QStringLiteral("Select * From parametros");
    if (cn.Execute(LastSqlText).Eof()) return;
    LastSqlText = QStringLiteral("update parametros set pa_dt_ultscheduler = ?");
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    cn.ExecuteNonQuery(LastSqlText, {minute});
}
