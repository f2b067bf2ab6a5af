/*
 * Builds and dismantles the global state that a report test runs on: the program variables, an
 * installed database of the parameter's kind, and MainConnection opened on it. SetUp leaves BASE
 * logged on without restriction, and a test that needs another user calls LogOn before it opens a
 * window or builds its input. The row and query helpers work through Db(), which is MainConnection
 * itself, so they need a completed SetUp.
 */
#include "ReportRunFixture.h"

#include "Globals.h"
#include "PartyRows.h"

using mainwin::InsuredRestriction;
using mainwin::ResetProgramState;

void ReportRunTest::SetUp() {
    MERVAN_REQUIRE_KIND(GetParam());
    ResetProgramState();
    db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
    MainConnection.Open(db_->ConnectionString());
    SetDbKindFlags(OnPg() ? DbKind::PostgreSql : DbKind::Access);
    LogOn("BASE", "N");
}

void ReportRunTest::TearDown() {
    // Closed before db_ is destroyed, so the database is not removed under an open connection.
    MainConnection.Close();
    db_.reset();
    ResetProgramState();
}

void ReportRunTest::AddParty(const QString& mailbox, const QString& company, const QString& fantasia,
                           const QString& insurerCompany) {
    // A null fantasia is stored as SQL null, while an empty but non-null string is bound as text.
    // A null insurerCompany falls back to company.
    Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora) "
                         "values (?, ?, ?, ?)",
                         {mailbox, company, fantasia.isNull() ? platform::Value::Null() : platform::Value(fantasia),
                          insurerCompany.isNull() ? platform::Value(company) : platform::Value(insurerCompany)});
}

void ReportRunTest::Grant(const QString& user, const QString& mailbox, const QString& company) {
    dbtest::GrantParty(Db(), user, mailbox, company);
}

void ReportRunTest::AddGroup(const QString& code, const QString& name, const QString& user,
                             const QList<QPair<QString, QString>>& members) {
    dbtest::AddGroupRows(Db(), code, name, user, members);
}

void ReportRunTest::Add(const Endorsement& e, const QString& table) {
    // The table name is joined into the text because a name cannot be bound as a parameter.
    // Shipment on 01/03/2027 gives the emission date 28/02/2027.
    Db().ExecuteNonQuery("insert into " + table +
                             " (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_dt_emb, av_data_emissao, "
                             "av_valor, av_transportadora, av_filial, av_tipo_movto, av_ramo, av_origem, av_destino, "
                             "av_data_chancela, av_hora_chancela) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'SP', 'RJ', "
                             "'05/11/26', '10:15')",
                         {e.mailbox, e.company, e.mailbox + e.company, e.serie, e.numero, e.shipped, e.shipped.addDays(-1),
                          e.value, e.carrier, e.filial, e.movement, e.ramo});
}

qint64 ReportRunTest::Count(const QString& sql, const QList<platform::Value>& params) {
    // Reads the first column of the first row, so the query has to return one, as count(*) does.
    return Db().Execute(sql, params)[0].ToInt64();
}

QStringList ReportRunTest::Rows(const QString& sql, const QList<platform::Value>& params) {
    QStringList out;
    for (db::Recordset rs = Db().Execute(sql, params); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        // Null gets a mark of its own, so an expected line can tell it from an empty text:
        // "Alfa|<null>|3" against "Alfa||3".
        for (int i = 0; i < rs.FieldCount(); ++i) cells << (rs[i].IsNull() ? QString("<null>") : rs[i].ToString());
        out << cells.join("|");
    }
    return out;
}

void ReportRunTest::LogOn(const QString& user, const QString& restriction) {
    CurrentUser = user;
    InsuredRestriction = restriction;
}
