/*
 * Sets up and takes down what each operation test runs on, and gives the tests helpers to make
 * folders, read rows back as text and store a bare operation. SetUp opens the main connection
 * itself but only registers an opener for the second one. Connections, rights and user are
 * globals, so TearDown has to clear them or they would carry over into the next test.
 */
#include "OperationsFixture.h"

#include "BrowserGlobals.h"
#include "EditorConnection.h"
#include "ProgramState.h"

using mainwin::FullAccess;
using mainwin::UserRights;

using operations::SetEditorConnectionOpener;

using browser::ResetBrowserGlobals;
using browser::SharedRecordset;

void OperationsDb::SetUp() {
    MERVAN_REQUIRE_KIND(GetParam());
    db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
    ResetBrowserGlobals();
    UserRights = "A";
    CurrentUser = "ANA";
    MainConnection.Open(db_->ConnectionString());
    const QString cs = db_->ConnectionString();
    // The connection string is captured by value, so the opener does not depend on a local that is
    // gone when SetUp returns.
    SetEditorConnectionOpener([cs] { SecondConnection.Open(cs); });
    // Order by name differs from order by key, so tests can tell which one a list uses. The
    // apostrophes in 4004'444 and O'HARA would break any SQL that pastes values in as text.
    for (const auto& [box, name] : QList<QPair<QString, QString>>{
             {"40011111", "NORTE"}, {"40022222", "SUL"}, {"40033333", "CENTRO"}, {"4004'444", "O'HARA"}})
        Cn().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')", {box, name});
    for (const auto& [code, name] : QList<QPair<QString, QString>>{{"G1", "BETA"}, {"G2", "ALFA"}, {"G3", "GAMA"}})
        Cn().ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome) values (?, ?)", {code, name});
}

// The opener, the recordset and both connections go before db_.reset(), so that nothing still
// holds the database when it is removed.
void OperationsDb::TearDown() {
    SetEditorConnectionOpener({});
    SharedRecordset.Close();
    SecondConnection.Close();
    MainConnection.Close();
    db_.reset();
    ResetBrowserGlobals();
    UserRights.clear();
    CurrentUser.clear();
    FullAccess = false;
}

QString OperationsDb::Folder(const QString& name) const {
    const QString path = home_.Path() + '/' + name;
    QDir().mkpath(path);
    return path;
}

QStringList OperationsDb::Rows(const QString& sql, const QList<platform::Value>& params) {
    QStringList out;
    db::Recordset rs = Cn().Execute(sql, params);
    while (!rs.Eof()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const platform::Value v = rs.Field(i);
            // A null prints as "<null>", while an empty or blank text leaves nothing between the
            // bars.
            cells << (v.IsNull() ? QStringLiteral("<null>") : v.ToString().trimmed());
        }
        out << cells.join('|');
        rs.MoveNext();
    }
    return out;
}

void OperationsDb::StoreCode(const QString& code, const QString& kind) {
    Cn().ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo) values (?, '001', ?, ?)",
                         {code, "OP " + code, kind});
}
