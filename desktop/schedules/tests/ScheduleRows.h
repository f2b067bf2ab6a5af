#pragma once
// A schedule's rows written straight into the tables: one tabprogramacao row per operation
// and one tabhorario row per time.

#include "Connection.h"

#include <QStringList>

inline void InsertSchedule(db::Connection& cn, const QString& code, const QString& kind, const QString& day,
                           const QStringList& times, const QStringList& ops = {"001"}) {
    for (const QString& op : ops)
        cn.ExecuteNonQuery("insert into tabprogramacao (pg_cd_prog, pg_tp_prog, pg_dia, pg_cd_operacao) values (?, ?, ?, ?)",
                           {code, kind, day, op});
    for (const QString& t : times) cn.ExecuteNonQuery("insert into tabhorario (hr_cd_prog, hr_hora) values (?, ?)", {code, t});
}
