/*
 * Builds a program folder and two databases, fills them with documents, parties and divisions,
 * runs the bridge inside the test process and reads back what it left behind. The constructor
 * writes settings files that name the same two databases Local and Erp reach, so rows inserted
 * through the helpers are the ones a run works on. A test normally inserts first, calls Run, then
 * looks at Status, Staged and LogLines. Run fixes the clock, which ties the log's day to the
 * default day of the log readers.
 */
#include "BridgeDb.h"

#include "Cp1252.h"
#include "AverbacaoRows.h"
#include "ErpMovement.h"

#include <QDir>
#include <QFile>

namespace bridgetest {

using platform::Value;

// The column names come from ErpColumns, so the table follows the insert by itself. The types do
// not: a new column becomes varchar(100) unless its name is added to one of the lists here.
QString StagingTableSql() {
    const QStringList numbers{"mvtmp_tipo_doc", "mvtmp_numero",       "mvtmp_ramo",          "mvtmp_tp_mercadoria",
                              "mvtmp_valor_merc", "mvtmp_tipo_transp", "mvtmp_vl_container", "mvtmp_vl_acessorios",
                              "mvtmp_despesas", "mvtmp_frete",         "mvtmp_impostos",      "mvtmp_lucros"};
    const QStringList dates{"mvtmp_data_chancela", "mvtmp_data_emissao", "mvtmp_data_embarque"};
    QStringList columns;
    for (const QString& c : bridge::ErpColumns()) {
        const char* type = numbers.contains(c) ? "numeric" : dates.contains(c) ? "date"
                           : c == "mvtmp_hora_chancela"                      ? "timestamp"
                                                                              : "varchar(100)";
        columns << c + ' ' + type;
    }
    return "CREATE TABLE tr_movimentostmp (" + columns.join(", ") + ")";
}

BridgeDb::BridgeDb() {
    QDir(home_.Path()).mkdir("LOG");
    {
        // These scripted message boxes last only for this block, while the local database is being
        // installed.
        testsupport::ScriptedMsgBoxes boxes;
        local_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::PostgreSql);
    }
    erp_ = std::make_unique<dbtest::PgTestDatabase>();
    Erp().ExecuteNonQuery("CREATE TABLE clidivisao (cdi_cd_cliente varchar(20), cdi_cd_clidivisao varchar(5))");
    Erp().ExecuteNonQuery(StagingTableSql());
    const dbtest::PgTestDatabase& pg = local_->Pg();
    home_.Write("mervan.ini", ("SERVER = " + dbtest::PgHost() + "\r\nTIPOSERVER = POSTGRESQL\r\n").toLatin1());
    home_.Write("instalacao.ini", ("PGPORT = " + QString::number(dbtest::PgPort()) + "\r\nBRIDGEDATABASE = " +
                                   pg.Name() + "\r\nBRIDGEUSER = " + pg.User() + "\r\nDBPASSWORD = " + pg.Password() +
                                   "\r\n").toLatin1());
    home_.Write("Cnn_ConversorMervanBramo.ini", ErpIni());
}

BridgeDb::~BridgeDb() {
    // Releases the local database before the ERP one; left to the members' own destruction, erp_
    // would go first. The program folder home_ outlives both.
    local_.reset();
    erp_.reset();
}

QByteArray BridgeDb::ErpIni() const {
    return ("Protocol=postgresql-7.4\r\nHostName=" + dbtest::PgHost() + "\r\nPort=" + QString::number(dbtest::PgPort()) +
            "\r\nDataBase=" + erp_->Name() + "\r\nUser=" + erp_->User() + "\r\nPassword=" + erp_->Password() + "\r\n")
        .toLatin1();
}

void BridgeDb::Insert(const Doc& d) {
    // Starts from a complete road document and overwrites the columns a test may vary. The value,
    // goods type and CPF are fixed for all documents; the empty CPF passes the bridge's numeric
    // check as a blank.
    dbtest::EndorsementColumns row = dbtest::RoadDocument(d.cxpostal, d.cgc, d.numero);
    row["av_serie"] = d.serie;
    row["av_filial"] = d.filial;
    row["av_data_emissao"] = d.emissao;
    row["av_dt_emb"] = Value(d.embarque);
    row["av_status"] = d.status;
    row["av_tipo_docto"] = d.tipoDocto;
    row["av_valor"] = Value::Decimal("100.5");
    row["av_tipo_merc"] = "1";
    row["av_cpf"] = "";
    dbtest::InsertEndorsement(Local(), row);
}

void BridgeDb::InsertParty(const QString& cxpostal, const QString& cgc, const QString& fantasy,
                           const QString& insurer, const Value& division) {
    // The division is stored in sg_cgc_seguradora_ext and is null unless given. Every party gets
    // the same sg_codigo, '1'.
    Local().ExecuteNonQuery("INSERT INTO segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora, "
                            "sg_cgc_seguradora_ext, sg_codigo) VALUES (?, ?, ?, ?, ?, '1')",
                            {cxpostal, cgc, fantasy, insurer, division});
}

void BridgeDb::InsertGroupMember(const QString& group, const QString& cxpostal, const QString& cgc) {
    Local().ExecuteNonQuery("INSERT INTO grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) VALUES (?, ?, ?)",
                            {group, cxpostal, cgc});
}

void BridgeDb::AddDivision(const QString& cliente, const QString& divisao) {
    Erp().ExecuteNonQuery("INSERT INTO clidivisao (cdi_cd_cliente, cdi_cd_clidivisao) VALUES (?, ?)", {cliente, divisao});
}

QString BridgeDb::Status(const QString& numero) {
    // Reads just the first row found, so documents whose status is to be told apart need different
    // numbers.
    db::Recordset rs = Local().Execute("SELECT av_status FROM averbacao WHERE av_numero = ?", {numero});
    if (rs.Eof()) return "<none>";
    return rs[0].IsNull() ? QStringLiteral("<null>") : rs[0].ToString();
}

QStringList BridgeDb::Staged() {
    QStringList out;
    // mvtmp_numero is a numeric column, so the order is by value: 2 comes before 10.
    for (db::Recordset rs = Erp().Execute("SELECT mvtmp_numero FROM tr_movimentostmp ORDER BY mvtmp_numero"); !rs.Eof();
         rs.MoveNext())
        out << rs[0].ToString();
    return out;
}

bridge::RunOutcome BridgeDb::Run(const QString& argument, platform::Progress* progress) {
    platform::NoProgress none;
    bridge::ResetEndAsked();
    // Must stay in scope until RunBridge returns, since the log's day is taken from this moment.
    testsupport::ClockScope clock(kRunNow);
    return bridge::RunBridge({argument}, progress ? *progress : none);
}

QByteArray BridgeDb::LogBytes(const QDate& day) const {
    QFile f(bridge::ConversionLog::PathFor(day));
    // A log that is missing or cannot be opened reads as empty, so callers cannot tell it from an
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList EventLines(const QByteArray& log) {
    QStringList lines = platform::FromCp1252(log).split("\r\n");
    // The last start line wins, which leaves only the latest run when several share a day's log.
    // With no start line at all, the whole text is returned.
    int start = 0;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].endsWith(" - INÍCIO DE EXPORTAÇÃO")) start = i + 1;
    QStringList out;
    for (int i = start; i < lines.size(); ++i) {
        // Also drops the empty piece that the split leaves after a closing line break.
        if (lines[i].isEmpty()) continue;
        // The stamp takes 19 characters and " - " the next three, so the message begins at 22. A
        // line of another form fails the test but is still cut and returned.
        EXPECT_EQ(lines[i].mid(19, 3), " - ") << lines[i].toStdString();
        out << lines[i].mid(22);
    }
    return out;
}

QStringList BridgeDb::LogLines(const QDate& day) const { return EventLines(LogBytes(day)); }

} // namespace bridgetest
