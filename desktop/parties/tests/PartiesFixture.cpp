/*
 * Gives each test a newly installed database of the kind under test, with the program's globals
 * reset before and after. The code under test works on MainConnection, while the helpers insert
 * and read through Db(), so a check sees what that code has committed. Logging on only sets the
 * user and restriction globals; SetUp does it as BASE without restriction, and a test may change
 * it later.
 */
#include "PartiesFixture.h"

#include "Globals.h"
#include "PartyRows.h"

using mainwin::InsuredRestriction;
using mainwin::ResetProgramState;

using browser::ResetBrowserGlobals;
using browser::SharedRecordset;

void PartiesTest::SetUp() {
    MERVAN_REQUIRE_KIND(GetParam());
    ResetProgramState();
    ResetBrowserGlobals();
    db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
    MainConnection.Open(db_->ConnectionString());
    LogOn("BASE", "N");
}

void PartiesTest::TearDown() {
    // The order matters: the shared recordset goes before the connections, and these before the
    // database they are open on.
    SharedRecordset.Close();
    MainConnection.Close();
    SecondConnection.Close();
    db_.reset();
    ResetBrowserGlobals();
    ResetProgramState();
}

void PartiesTest::AddParty(const QString& mailbox, const QString& company, const QString& fantasia,
                           const QString& kvl, const QString& razao) {
    // A null kvl takes the fantasia; an empty text that is not null is stored as it is.
    Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_fantasia_kvl, sg_razao) "
                         "values (?, ?, ?, ?, ?)",
                         {mailbox, company, fantasia, kvl.isNull() ? fantasia : kvl, razao});
}

void PartiesTest::Grant(const QString& user, const QString& mailbox, const QString& company) {
    dbtest::GrantParty(Db(), user, mailbox, company);
}

void PartiesTest::AddGroup(const QString& code, const QString& name, const QString& user,
                           const QList<QPair<QString, QString>>& members) {
    dbtest::AddGroupRows(Db(), code, name, user, members);
}

qint64 PartiesTest::Count(const QString& sql, const QList<platform::Value>& params) {
    return Db().Execute(sql, params)[0].ToInt64();
}

QStringList PartiesTest::Strings(const QString& sql, const QList<platform::Value>& params) {
    QStringList out;
    // Null becomes "<null>", so that a test can tell it from an empty text.
    for (db::Recordset rs = Db().Execute(sql, params); !rs.Eof(); rs.MoveNext())
        out << (rs[0].IsNull() ? QString("<null>") : rs[0].ToString());
    return out;
}

void PartiesTest::LogOn(const QString& user, const QString& restriction) {
    CurrentUser = user;
    InsuredRestriction = restriction;
}

// The name comes from table and event, as in fail_tabapolices_delete, so a database takes one such
// trigger for each pair. A delete has only the old row, hence the switch between old and new;
// returning that row lets the others through.
void PartiesTest::FailOn(const QString& table, const QString& when, const QString& column, const QString& value) {
    const QString fn = "fail_" + table + "_" + when;
    Db().ExecuteNonQuery("create function " + fn + "() returns trigger language plpgsql as $$ begin if " +
                         (when == "delete" ? "old." : "new.") + column + " = " + db::Connection::Quote(value) +
                         " then raise exception 'falha de teste'; end if; return " +
                         (when == "delete" ? "old" : "new") + "; end $$");
    Db().ExecuteNonQuery("create trigger " + fn + " before " + when + " on " + table + " for each row execute function " +
                         fn + "()");
}
