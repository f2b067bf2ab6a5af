#include "SchemaUpgrade.h"

#include "Globals.h"
#include "MsgBox.h"
#include "Views.h"

#include <QCoreApplication>
#include <QStringList>

namespace schema {

namespace {

// Counts what a run sends to the server; every statement goes through Send so that a
// failure of one never stops the next.
class StepRunner {
public:
    explicit StepRunner(db::Connection& cn) : cn_(cn) {}

    bool Send(const QString& sql) {
        ++run_.sent;
        try {
            cn_.ExecuteNonQuery(sql);
            return true;
        } catch (const std::exception&) {
            ++run_.failed;
            return false;
        }
    }
    // A query read whole into memory (the loops below update the rows they read).
    bool Query(const QString& sql, db::Recordset& rs) {
        ++run_.sent;
        try {
            rs = cn_.Execute(sql, {}, db::CursorKind::Static);
            return true;
        } catch (const std::exception&) {
            ++run_.failed;
            return false;
        }
    }
    const ListRun& Run() const { return run_; }

private:
    db::Connection& cn_;
    ListRun run_;
};

// "S" into the edition flag when the parameters row has none; also when the row cannot be
// read (the update then changes nothing or fails).
void EditionFix(StepRunner& run) {
    bool empty = true;
    db::Recordset rs;
    if (run.Query(kEditionQuery, rs)) {
        try {
            if (!rs.Eof()) empty = rs["pa_averba"].ToString().isEmpty();
        } catch (const std::exception&) {
        }
        rs.Close();
    }
    if (empty) run.Send(kEditionUpdate);
}

// The service's fantasy name of every insured party that has none, taken from its own
// fantasy name as it stands.
void FantasyNameFill(StepRunner& run, const QString& query) {
    db::Recordset rs;
    if (!run.Query(query, rs)) return;
    try {
        for (; !rs.Eof(); rs.MoveNext()) {
            QString fantasia, cxpostal, cgc;
            try {
                fantasia = rs["sg_fantasia"].ToString();
                cxpostal = rs["sg_cxpostal"].ToString();
                cgc = rs["sg_cgc_averbacao"].ToString();
            } catch (const std::exception&) {
                continue;
            }
            if (fantasia.trimmed().isEmpty()) continue;
            run.Send("update segurados set sg_fantasia_kvl = " + db::Connection::Quote(fantasia) + " " +
                     " where sg_cxpostal=" + db::Connection::Quote(cxpostal) + " " +
                     " and sg_cgc_averbacao=" + db::Connection::Quote(cgc));
        }
    } catch (const std::exception&) {
        // a failed move ends the loop
    }
}

} // namespace

ListRun RunUpgradeList(db::Connection& connection, const UpgradeList& list) {
    StepRunner run(connection);
    for (const UpgradeStep& step : list) {
        switch (step.kind) {
        case StepKind::Sql: run.Send(step.sql); break;
        case StepKind::EditionFix: EditionFix(run); break;
        case StepKind::FantasyNameFill: FantasyNameFill(run, step.sql); break;
        case StepKind::ClientCursors:
            // The db layer picks the cursor per statement; the reads of the upgrade and of
            // the programs that need a client-side cursor ask for a static one.
            break;
        }
    }
    return run.Run();
}

QString VersionDigits(const QString& version) {
    QString digits;
    for (const QString& part : version.split('.')) digits += QString::number(part.trimmed().toLongLong());
    return digits;
}

QString VersionDigits() {
    const QString own = QCoreApplication::applicationVersion();
    return VersionDigits(own.isEmpty() ? QStringLiteral(MERVAN_SUITE_VERSION) : own);
}

bool VersionChanged(db::Connection& connection) {
    const QString digits = VersionDigits();
    bool changed = true;
    try {
        db::Recordset rs = connection.Execute("select pa_versao from parametros");
        if (!rs.Eof()) changed = rs["pa_versao"].ToString().trimmed() != digits;
    } catch (const std::exception& e) {
        platform::MsgBox("Erro ao verificar versao do sistema : " + platform::ErrorText(e), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
    }
    return changed;
}

bool VersionChanged() { return VersionChanged(MainConnection); }

void FixGroupInsurerNames(db::Connection& connection) {
    try {
        db::Recordset rs = connection.Execute(
            "select sg_fantasia,sg_cgc_seguradora  from segurados where sg_fantasia LIKE 'GRUPO%'", {},
            db::CursorKind::Static);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString old = rs["sg_fantasia"].ToString();
            const QString insurer = rs["sg_cgc_seguradora"].ToString();
            connection.ExecuteNonQuery("Update segurados set sg_fantasia=" + db::Connection::Quote("G." + old.mid(5)) +
                                       "    where sg_fantasia=" + db::Connection::Quote(old) +
                                       "      and sg_cgc_seguradora=" + db::Connection::Quote(insurer));
        }
        rs.Close();
    } catch (const std::exception& e) {
        platform::MsgBox("Erro ao corrigir  none fantasia dos segurados: " + platform::ErrorText(e), platform::MsgButtons::OK,
                         platform::MsgIcon::Critical);
    }
}

void FixGroupInsurerNames() { FixGroupInsurerNames(MainConnection); }

namespace {
void Upgrade(db::Connection& connection, bool always) {
    StepRunner views(connection);
    for (const QString& drop : ViewDropStatements()) views.Send(drop);
    FixGroupInsurerNames(connection);
    if (always || VersionChanged(connection)) RunUpgradeList(connection, UpgradeListFor(CurrentDbKind()));
    for (const QString& create : ViewCreateStatements()) views.Send(create);
    // The list's statements that fail on every run (what exists already) are expected: none
    // of them is the connection's error for whatever runs next.
    connection.ClearErrors();
}
} // namespace

void UpgradeSchema(db::Connection& connection) { Upgrade(connection, false); }
void UpgradeSchemaAlways(db::Connection& connection) { Upgrade(connection, true); }

void UpgradeSchema() { UpgradeSchema(MainConnection); }

} // namespace schema
