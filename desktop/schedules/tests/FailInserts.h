#pragma once
// A failure injected part way through a save: every insert into the table raises, on
// PostgreSQL through a trigger function, on the file database through a trigger.

#include "Connection.h"
#include "InstalledDb.h"

inline void FailInserts(db::Connection& cn, dbtest::InstalledDb::Kind kind, const QString& table) {
    if (kind == dbtest::InstalledDb::Kind::PostgreSql) {
        cn.ExecuteNonQuery("create or replace function falha_injetada() returns trigger as $$ begin "
                           "raise exception 'falha injetada'; end; $$ language plpgsql");
        cn.ExecuteNonQuery("create trigger falha_" + table + " before insert on " + table +
                           " for each row execute function falha_injetada()");
    } else {
        cn.ExecuteNonQuery("create trigger falha_" + table + " before insert on " + table +
                           " begin select raise(abort, 'falha injetada'); end");
    }
}

inline void StopFailing(db::Connection& cn, dbtest::InstalledDb::Kind kind, const QString& table) {
    cn.ExecuteNonQuery(kind == dbtest::InstalledDb::Kind::PostgreSql ? "drop trigger falha_" + table + " on " + table
                                                                     : "drop trigger falha_" + table);
}
