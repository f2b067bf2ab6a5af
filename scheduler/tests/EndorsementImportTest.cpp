// The import of received endorsement files on PostgreSQL and the SQLite file: documents
// with their insured parties, repeats, averbacao2 and cancellations, every cause of a
// refused file with its report in ErrRecAv, a file failing part way, the international
// tables, and the statement texts of SQL Server and Oracle.
#include "DialectForms.h"
#include "EndorsementFile.h"
#include "EndorsementImport.h"
#include "InstalledDb.h"
#include "NationalImport.h"
#include "ReceivedFixture.h"
#include "Recorder.h"

namespace {

using avfile::FileKind;
using avfile::Record;
using Kind = dbtest::InstalledDb::Kind;
using platform::Value;

const QString kBox = "12345678";
const QString kCgc = "11222333000144";

Record Header(const QString& cgc = kCgc, const QString& name = "TRANSP SUL") {
    return {"01", {{"sg_cgc_averbacao", cgc}, {"sg_fantasia", name}, {"av_data_envio", QDate(2026, 3, 5)},
                   {"av_hora_envio", "10:20:30"}, {"av_rctrc", "APO54"}},
            0};
}

Record Doc(const QString& number, QHash<QString, Value> extra = {}) {
    const QHash<QString, Value> base = {{"av_serie", "1"}, {"av_numero", number}, {"av_cgc", kCgc},
                                        {"av_data_emissao", QDate(2026, 3, 1)}, {"av_tipo_docto", "2"},
                                        {"av_valor", Value::Decimal("100.00")}, {"av_origem", "SP"}, {"av_destino", "RJ"},
                                        {"av_dt_emb", QDate(2026, 3, 2)}};
    for (auto it = base.begin(); it != base.end(); ++it)
        if (!extra.contains(it.key())) extra.insert(it.key(), it.value());
    return {"02", extra, 0};
}

QHash<QString, Value> Cancelled() {
    return {{"av_data_can_kvl", QDate(2026, 3, 6)}, {"av_hora_can_kvl", "09:15"}, {"av_data_can_sefaz", QDate(2026, 3, 6)},
            {"av_prot_can_sefaz", "PROT9"}, {"av_tipo_movto", "2"}, {"av_valor", Value::Decimal("0.01")}};
}

class EndorsementImportDb : public ReceivedFolders, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ReceivedFolders::SetUp();
        QDir(Home().Path()).mkdir("ErrRecAv");
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        ImportRun = {};
        ImportRun.folder = Home().File("RecAv");
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        ReceivedFolders::TearDown();
    }
    db::Connection& Db() { return db_->Connection(); }
    QString Put(const QString& name, const QList<Record>& records, FileKind kind = FileKind::National) {
        Home().Write("RecAv/" + name, avfile::WriteFile(kind, records));
        return Home().File("RecAv/" + name);
    }
    qint64 Count(const QString& table, const QString& where = "1=1") {
        return Db().Execute("select count(*) from " + table + " where " + where)[0].ToInt64();
    }
    QStringList Column(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = Db().Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i) row << rs[i].ToString();
            out << row.join('|');
        }
        return out;
    }
    QString Rej(const QString& name) {
        QString text;
        platform::ReadCp1252File(Home().File("ErrRecAv/" + name + ".rej"), &text);
        return text;
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(EndorsementImportDb, ANationalFileIsStoredWithItsInsuredParty) {
    Put("avc0001_12345678_W.txt", {Header(), Doc("77", {{"av_filial", ""}, {"av_transportadora", ""}}),
                                   Doc("78", {{"av_serie", "A/1"}, {"av_ocd", "SIM"}})});
    SendToTable("avc*.*");
    EXPECT_TRUE(ImportRun.success);
    EXPECT_EQ(ImportRun.fileCounter, 1);
    EXPECT_TRUE(Files("RecAv").isEmpty());
    EXPECT_EQ(Column("select av_serie, av_numero, av_cgc, av_filial, av_cxpostal, av_cxpostalcgc, av_tipo, av_status, "
                     "av_usu_inc, av_usu_ult_atz, av_transportadora, av_rctrc, av_hora_envio, av_ocd, av_nomeout "
                     "from averbacao order by av_numero"),
              (QStringList{"1|000000000077|011222333000144|N.Inf|12345678|12345678011222333000144|W|N|SCHEDULER|"
                           "SCHEDULER|TRANSP SUL|APO54|10:20:00||avc0001_12345678_W.t",
                           "A01|000000000078|011222333000144|N.Inf|12345678|12345678011222333000144|W|N|SCHEDULER|"
                           "SCHEDULER|TRANSP SUL|APO54|10:20:00|S|avc0001_12345678_W.t"}));
    EXPECT_EQ(Count("averbacao", "av_data_inc is not null and av_data_ult_atz is not null and av_status_can is null"), 2);
    EXPECT_EQ(Column("select sg_cxpostal, sg_cgc_averbacao, sg_fantasia from segurados where sg_cxpostal = '12345678'"),
              QStringList{"12345678|011222333000144|TRANSP SUL"});
    EXPECT_EQ(Count("destinos", "de_cxpostal = '12345678'"), 1);
    EXPECT_EQ(Count("tabapolices", "apo_cxpostal = '12345678'"), 1);
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("importado: 2 documentos: 2 incluídos, 0 em averbacao2, 0 cancelamentos, "
                                                    "0 repetidos ignorados.")))
        << Logged().toStdString();
}

TEST_P(EndorsementImportDb, AFileOfValidUtf8IsReadAsUtf8AndTheLogSaysSo) {
    const QString path = Put("avc0002_12345678_W.txt", {Header(), Doc("79", {{"av_obs", QString::fromUtf8("Demonstração ç")}})});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cp1252 = f.readAll();
    f.close();
    Home().Write("RecAv/avc0002_12345678_W.txt", platform::FromCp1252(cp1252).toUtf8());
    // A Windows-1252 file beside it: its "ç" is no UTF-8.
    Put("avc0003_12345678_W.txt", {Header(), Doc("80", {{"av_obs", QString::fromUtf8("Operação")}})});
    SendToTable("avc*.*");
    EXPECT_TRUE(ImportRun.success);
    EXPECT_EQ(Column("select av_obs from averbacao order by av_numero"),
              (QStringList{QString::fromUtf8("Demonstração ç"), QString::fromUtf8("Operação")}));
    EXPECT_TRUE(Logged().contains("Arquivo avc0002_12345678_W.txt lido como UTF-8.")) << Logged().toStdString();
    EXPECT_FALSE(Logged().contains("avc0003_12345678_W.txt lido como UTF-8."));
}

TEST_P(EndorsementImportDb, RepeatsAreComparedWithTheStoredRow) {
    ASSERT_EQ(ImportEndorsementFile(Put("avc0001_12345678_L.txt", {Header(), Doc("1"), Doc("2", {{"av_valor", Value::Decimal("200.00")}})}))
                  .outcome,
              ImportOutcome::Imported);
    const QList<Record> second = {Header(),
                                  Doc("1"),                                              // the same: skipped
                                  Doc("1", {{"av_valor", Value::Decimal("150.00")}}),    // another value: averbacao2
                                  Doc("1", {{"av_valor", Value::Decimal("150.00")}}),    // that version again: skipped
                                  Doc("2", Cancelled()),                                 // cancellation
                                  Doc("1", {{"av_tipo_docto", "3"}}),                    // another document type: new
                                  Doc("3"),                                              // new
                                  Doc("3", {{"av_destino", "MG"}})};                     // compared with the first: averbacao2
    const FileImportResult r = ImportEndorsementFile(Put("avc0002_12345678_L.txt", second));
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (r.refusals.isEmpty() ? "" : r.refusals.first().Text().toStdString());
    EXPECT_EQ(r.summary, QString::fromUtf8("7 documentos: 2 incluídos, 2 em averbacao2, 1 cancelamentos, 2 repetidos ignorados."));
    EXPECT_EQ(Column("select av_numero, av_tipo_docto, cast(av_valor * 100 as integer), av_destino from averbacao order by av_numero, av_tipo_docto"),
              (QStringList{"000000000001|2|10000|RJ", "000000000001|3|10000|RJ", "000000000002|2|1|RJ", "000000000003|2|10000|RJ"}));
    EXPECT_EQ(Column("select av_numero, cast(av_valor * 100 as integer), av_destino, av_status, av_usu_inc from averbacao2 order by av_numero"),
              (QStringList{"000000000001|15000|RJ|N|SCHEDULER", "000000000003|10000|MG|N|SCHEDULER"}));
    EXPECT_EQ(Column("select av_status_can, av_tipo_movto, av_prot_can_sefaz, av_hora_can_kvl, av_usu_ult_atz from averbacao "
                     "where av_numero = '000000000002'"),
              QStringList{"N|2|PROT9|09:15|SCHEDULER"});
    EXPECT_EQ(Count("averbacao", "av_data_can_kvl is not null"), 1);
    // The same file again: no second row anywhere, the cancellation written again.
    const FileImportResult again = ImportEndorsementFile(Put("avc0003_12345678_L.txt", second));
    EXPECT_EQ(again.summary, QString::fromUtf8("7 documentos: 0 incluídos, 0 em averbacao2, 1 cancelamentos, 6 repetidos ignorados."));
    EXPECT_EQ(Count("averbacao"), 4);
    EXPECT_EQ(Count("averbacao2"), 2);
    EXPECT_EQ(Count("segurados", "sg_cxpostal = '12345678'"), 1);
}

// The planner's figures of the document key are taken again once averbacao grew by a fifth
// since they were last taken, and then not again for every later file: an ANALYZE of chosen
// columns leaves the table's count of changes as it was, so that count says nothing of it.
TEST_P(EndorsementImportDb, TheKeyFiguresAreTakenAgainOnlyWhenTheTableGrew) {
    if (GetParam() == Kind::Access) GTEST_SKIP() << "the file database has no planner figures";
    Db().ExecuteNonQuery("alter table averbacao set (autovacuum_enabled = false)");
    int file = 0;
    const auto import = [&](int first, int count) {
        QList<Record> records = {Header()};
        for (int n = first; n < first + count; ++n) records << Doc(QString::number(n));
        const QString name = QStringLiteral("avc%1_12345678_L.txt").arg(++file, 4, 10, QChar('0'));
        ASSERT_EQ(ImportEndorsementFile(Put(name, records)).outcome, ImportOutcome::Imported) << name.toStdString();
        // The import's counts of rows into the server's statistics now, not within a second.
        MainConnection.ExecuteNonQuery("select pg_stat_force_next_flush()");
        MainConnection.ExecuteNonQuery("select 1");
    };
    const auto analyses = [&] {
        return Db().Execute("select analyze_count from pg_stat_user_tables where relname = 'averbacao'")[0].ToInt64();
    };
    import(1, 2000);  // into an empty table: nothing to take yet
    EXPECT_EQ(analyses(), 0);
    import(2001, 100);  // 2,000 rows more than the figures knew
    EXPECT_EQ(analyses(), 1);
    import(2101, 100);
    import(2201, 100);
    EXPECT_EQ(analyses(), 1);
    import(2301, 1000);  // 1,300 rows since the figures of 2,000: 1,300 of 3,300 is more than a fifth
    import(3301, 10);
    EXPECT_EQ(analyses(), 2);
    import(3311, 10);
    EXPECT_EQ(analyses(), 2);
    EXPECT_EQ(Count("averbacao"), 3320);
}

TEST_P(EndorsementImportDb, RefusedFilesGoToErrRecAvWithTheirReport) {
    const QString good = platform::FromCp1252(avfile::WriteFile(FileKind::National, {Header(), Doc("1")}));
    const QStringList lines = good.split("\r\n", Qt::SkipEmptyParts);
    const auto national = [](const QList<Record>& r) { return avfile::WriteFile(FileKind::National, r); };
    Record noDate = Doc("1");
    noDate.values.remove("av_data_emissao");
    struct Case {
        QString name;
        QByteArray bytes;
        QString report;  // the start of the report's first line
    };
    const QList<Case> cases = {
        {"avc01_12345678_L.txt", platform::ToCp1252(lines[0] + "\r\n08\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n"),
         "Linha 2, registro 08: tipo de registro desconhecido"},
        {"avc02_12345678_L.txt", platform::ToCp1252(lines[1] + "\r\n" + lines[0] + "\r\n" + lines[1] + "\r\n99          2\r\n"),
         "Linha 1, registro 02: documento antes do registro 01"},
        {"avc03_12345678_L.txt", platform::ToCp1252(lines[0] + "\r\n" + lines[1] + "\r\n"),
         "Linha 2: trailer 99 ausente (arquivo truncado)"},
        {"avc04_12345678_L.txt", platform::ToCp1252(lines[0] + "\r\n" + lines[1] + "\r\n99          3\r\n"),
         "Linha 3, registro 99, campo quantidade, valor \"3\""},
        {"avc05_12345678_L.txt", QByteArray(), "Linha 0: arquivo vazio"},
        {"avc06_12345678_L.txt", national({Header(), Doc("")}), "Linha 2, registro 02, campo av_numero, valor \"\""},
        {"avc07_12345678_L.txt", national({Header(), Doc("1", {{"av_cgc", Value::Null()}})}), "Linha 2, registro 02, campo av_cgc"},
        {"avc08_12345678_L.txt", national({Header(), noDate}), "Linha 2, registro 02, campo av_data_emissao"},
        {"avc09_12345678_L.txt", national({Header(), Doc("1", {{"av_tipo_docto", Value::Null()}})}),
         "Linha 2, registro 02, campo av_tipo_docto"},
        {"avc10_12345678_L.txt", national({Header(""), Doc("1")}), "Linha 1, registro 01, campo sg_cgc_averbacao"},
        {"avc11.txt", national({Header(), Doc("1")}), "Linha 0, campo remetente, valor \"avc11.txt\": arquivo sem remetente"},
        {"AVI12_12345678_L.txt",
         avfile::WriteFile(FileKind::International, {{"00", {{"des_terminal", "87654321"}}, 0}}),
         "Linha 1, registro 00, campo des_terminal, valor \"87654321\": caixa postal diferente do remetente 12345678"},
    };
    for (const Case& c : cases) Home().Write("RecAv/" + c.name, c.bytes);
    // A bad date and a bad number in the same file: both reported.
    Home().Write("RecAv/avc13_12345678_L.txt",
                 platform::ToCp1252(lines[0] + "\r\n" + QString(lines[1]).replace("2026/03/01", "2026/02/30") + "\r\n" +
                                    QString(lines[1]).replace("    100.00", "    100,00") + "\r\n99          2\r\n"));
    // More than a thousand refusals: the first thousand and a count.
    QString many = lines[0] + "\r\n";
    for (int i = 0; i < 1005; ++i) many += "0x\r\n";
    Home().Write("RecAv/avc14_12345678_L.txt", platform::ToCp1252(many + "99          0\r\n"));
    ImportRun.total = cases.size() + 2;
    for (const char* pattern : {"avt*.*", "avc*.*", "AVI*.*"}) SendToTable(pattern);

    EXPECT_FALSE(ImportRun.success);
    EXPECT_FALSE(ImportRun.stop);
    EXPECT_TRUE(Files("RecAv").isEmpty()) << Files("RecAv").join(',').toStdString();
    for (const Case& c : cases) {
        EXPECT_TRUE(QFile::exists(Home().File("ErrRecAv/" + c.name))) << c.name.toStdString();
        EXPECT_TRUE(Rej(c.name).startsWith(c.report)) << c.name.toStdString() << ": " << Rej(c.name).toStdString();
        EXPECT_TRUE(Logged().contains("Arquivo " + c.name + " recusado")) << c.name.toStdString();
    }
    const QStringList both = Rej("avc13_12345678_L.txt").split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].startsWith("Linha 2, registro 02, campo av_data_emissao, valor \"2026/02/30\": data inv"));
    EXPECT_TRUE(both[1].startsWith("Linha 3, registro 02, campo av_valor"));
    const QStringList thousand = Rej("avc14_12345678_L.txt").split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(thousand.size(), 1001);
    EXPECT_EQ(thousand.last(), "... e mais 5 recusas.");
    EXPECT_EQ(Count("averbacao"), 0);
    EXPECT_EQ(Count("segurados", "sg_cxpostal = '12345678'"), 0);
    EXPECT_EQ(ImportRun.fileCounter, cases.size() + 2);
}

TEST_P(EndorsementImportDb, AFileFailingPartWayLeavesNoRow) {
    if (GetParam() == Kind::PostgreSql) {
        Db().ExecuteNonQuery("create function falha_averba() returns trigger language plpgsql as $$ begin "
                             "if new.av_obs = 'FALHA' then raise exception 'documento recusado'; end if; return new; end $$");
        Db().ExecuteNonQuery("create trigger falha before insert on averbacao for each row execute function falha_averba()");
    } else {
        Db().ExecuteNonQuery("create trigger falha before insert on averbacao when new.av_obs = 'FALHA' "
                             "begin select raise(abort, 'documento recusado'); end");
    }
    Put("avc0001_12345678_L.txt", {Header(), Doc("1"), Doc("2"), Doc("3", {{"av_obs", "FALHA"}})});
    ImportRun.total = 1;
    SendToTable("avc*.*");
    EXPECT_FALSE(ImportRun.success);
    EXPECT_FALSE(ImportRun.stop);
    EXPECT_TRUE(QFile::exists(Home().File("ErrRecAv/avc0001_12345678_L.txt")));
    EXPECT_TRUE(Rej("avc0001_12345678_L.txt").contains("documento recusado")) << Rej("avc0001_12345678_L.txt").toStdString();
    EXPECT_EQ(Count("averbacao"), 0);
    for (const char* table : {"segurados where sg_cxpostal", "destinos where de_cxpostal", "tabapolices where apo_cxpostal"})
        EXPECT_EQ(Db().Execute(QString("select count(*) from ") + table + " = '12345678'")[0].ToInt64(), 0) << table;
    // Once the cause is gone the same file imports whole.
    Db().ExecuteNonQuery("drop trigger falha" + QString(GetParam() == Kind::PostgreSql ? " on averbacao" : ""));
    QFile::rename(Home().File("ErrRecAv/avc0001_12345678_L.txt"), Home().File("RecAv/avc0001_12345678_L.txt"));
    SendToTable("avc*.*");
    EXPECT_EQ(Count("averbacao"), 3);
}

TEST_P(EndorsementImportDb, InternationalDeclarationsReplaceTheirLines) {
    if (GetParam() == Kind::Access) GTEST_SKIP() << "the file database has no international tables";
    const auto file = [](const QString& broker, const QList<Record>& lines) {
        QList<Record> r = {{"00", {{"des_terminal", kBox}, {"avi_versao_layout", "001"}}, 0},
                           {"01", {{"des_cnpj_cpf", broker}, {"des_razao", "DESPACHOS LTDA"}, {"des_fantasia", "DESP"}}, 0},
                           {"10", {{"imp_cnpj_cpf", "99888777000166"}, {"imp_nome", "IMPORTA SA"}, {"avi_num_di", "2601234567"},
                                   {"avi_dt_chancela", QDate(2026, 3, 4)}, {"avi_hr_chancela", "08:30:00"},
                                   {"avi_val_frete", Value::Decimal("1234.56")}, {"avi_dt_saida", Value::Null()}},
                            0}};
        return r + lines;
    };
    const Record tax{"11", {{"aim_cd", "II"}, {"aim_desc", "IMPOSTO DE IMPORTACAO"}, {"aim_val", Value::Decimal("10.50")}}, 0};
    const Record goods{"20", {{"mer_ncm_cd", "84713012"}, {"mer_qtde", Value::Decimal("2.5")}, {"mer_val_uni", Value::Decimal("99.90")}}, 0};
    ASSERT_EQ(ImportEndorsementFile(Put("AVI0001_12345678_L.txt", file("11222333000144", {tax, tax, goods}), FileKind::International))
                  .outcome,
              ImportOutcome::Imported);
    const QStringList first = Column("select avi_id, avi_versao_layout, avi_num_di, avi_hr_chancela, avi_val_frete, avi_status, "
                                     "avi_us_inc from avi_averba_internacional");
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].endsWith("|001|2601234567|08:30:00|1234.56|N|SCHEDULER")) << first[0].toStdString();
    EXPECT_EQ(Count("avi_impostos"), 2);
    EXPECT_EQ(Count("avi_mercadorias"), 1);
    // The same declaration again: one header, only the new lines.
    const FileImportResult r = ImportEndorsementFile(Put("AVI0002_12345678_L.txt", file("11222333000144", {goods, goods}),
                                                         FileKind::International));
    EXPECT_EQ(r.summary, QString::fromUtf8("1 declarações, 0 impostos, 2 mercadorias."));
    EXPECT_EQ(Column("select avi_id from avi_averba_internacional"), QStringList{first[0].section('|', 0, 0)});
    EXPECT_EQ(Count("avi_impostos"), 0);
    EXPECT_EQ(Count("avi_mercadorias"), 2);
    EXPECT_EQ(Column("select des_terminal, des_cnpj_cpf, des_status from avi_despachante"),
              QStringList{"12345678|11222333000144|A"});
    EXPECT_EQ(Column("select imp_cnpj_cpf, imp_nome, imp_status from avi_importador"), QStringList{"99888777000166|IMPORTA SA|A"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndorsementImportDb, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// ---- SQL Server and Oracle: the texts the import sends. ----

class EndorsementImportTexts : public ReceivedFolders, public ::testing::WithParamInterface<DbKind> {};

TEST_P(EndorsementImportTexts, TheFileGoesThroughTheStagingTableInOneTransaction) {
    db::Recorder rec;
    SetDbKindFlags(GetParam());
    MainConnection.Open("Provider=SQLOLEDB;Data Source=x");
    Home().Write("RecAv/avc0001_12345678_L.txt",
                 avfile::WriteFile(FileKind::National, {Header(), Doc("1"), Doc("2"), Doc("2", Cancelled())}));
    const FileImportResult r = ImportEndorsementFile(Home().File("RecAv/avc0001_12345678_L.txt"));
    EXPECT_EQ(r.outcome, ImportOutcome::Imported);
    const QStringList sql = rec.Sql();
    const qsizetype begin = sql.indexOf("BEGIN TRANSACTION");
    ASSERT_GE(begin, 1);
    const bool oracle = GetParam() == DbKind::Oracle;
    const QString stg = oracle ? "averba_importacao" : "#averba_importacao";
    EXPECT_TRUE(sql[begin - 1].contains(oracle ? "create global temporary table averba_importacao (av_serie varchar(5)"
                                               : "if object_id('tempdb..#averba_importacao') is null create table "
                                                 "#averba_importacao (av_serie varchar(5)"))
        << sql[begin - 1].toStdString();
    EXPECT_TRUE(sql[begin - 1].contains(oracle ? "av_data_emissao date" : "av_data_emissao smalldatetime"));
    const auto at = [&](const QString& start) -> qsizetype {
        for (qsizetype i = begin; i < sql.size(); ++i)
            if (sql[i].startsWith(start)) return i;
        return -1;
    };
    const qsizetype staging = at("INSERT INTO " + QString(oracle ? "averba_importacao" : "\"#averba_importacao\"") + " (av_serie, ");
    const qsizetype marked = at("update " + stg + " set imp_papel = 'N' where imp_papel = 'F' and (select count(*) from averbacao a where ");
    const qsizetype inserted = at("insert into averbacao (av_serie, ");
    const qsizetype versions = at("insert into averbacao2 (av_serie, ");
    const qsizetype cancelled = at("update averbacao set av_data_can_sefaz = (select s.av_data_can_sefaz from " + stg);
    const qsizetype emptied = at("delete from " + stg);
    const qsizetype committed = sql.lastIndexOf("COMMIT");
    const QList<qsizetype> order = {begin, staging, marked, inserted, versions, cancelled, emptied, committed};
    for (qsizetype i = 1; i < order.size(); ++i) EXPECT_GT(order[i], order[i - 1]) << i << "\n" << sql.join("\n").toStdString();
    ASSERT_GT(staging, 0);
    EXPECT_EQ(rec.Statements()[staging].params.size(), 3 * (DocumentColumns().size() + 3));  // the rows at once
    ASSERT_GT(marked, 0);
    EXPECT_EQ(sql[marked].contains("(a.av_serie = " + stg + ".av_serie or (a.av_serie is null and " + stg + ".av_serie is null))"),
              oracle);
    ASSERT_GT(inserted, 0);
    EXPECT_TRUE(sql[inserted].contains(oracle ? "'SCHEDULER', sysdate" : "'SCHEDULER', getdate()"));
    // The insured party is registered inside the same transaction.
    EXPECT_TRUE(sql.mid(begin).filter("insert into segurados").size() == 1);
    EXPECT_EQ(dbtest::ForeignDialectForms(GetParam(), sql), QStringList());
    MainConnection.Close();
}

INSTANTIATE_TEST_SUITE_P(Servers, EndorsementImportTexts, ::testing::Values(DbKind::SqlServer, DbKind::Oracle),
                         [](const auto& info) { return std::string(info.param == DbKind::Oracle ? "Oracle" : "SqlServer"); });

} // namespace
