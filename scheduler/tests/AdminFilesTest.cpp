// The administrator's files and the partners' policy data on PostgreSQL and the SQLite
// file: the partner list in one transaction, the installation data, the policy data parked
// and imported.
#include "Globals.h"
#include "InstalledDb.h"
#include "EndorsementImport.h"
#include "InstallationData.h"
#include "PartnerList.h"
#include "PolicyData.h"
#include "ReceivedFixture.h"

#include <QFileInfo>

namespace {

using Kind = dbtest::InstalledDb::Kind;

class AdminFiles : public ReceivedFolders, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ReceivedFolders::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        IsAccess = GetParam() == Kind::Access;
        IsPostgreSql = !IsAccess;
    }
    void TearDown() override {
        MainConnection.Close();
        db_.reset();
        ReceivedFolders::TearDown();
    }
    db::Connection& Db() { return db_->Connection(); }
    QStringList Rows(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = Db().Execute(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i) fields << rs[i].ToString();
            out << fields.join('|');
        }
        return out;
    }
    bool Update(const QString& file) { return IsAccess ? UpdatePartnerListAccess(file) : UpdatePartnerList(file); }
    // A partner-list line: name, mailbox, flow, the two numbers, the action, insurer, branch.
    static QString Partner(const QString& name, const QString& mailbox, const QString& flow, const QString& sends,
                           const QString& receives, const QString& action, const QString& tail = "0012003") {
        return name.leftJustified(15) + mailbox.leftJustified(8) + flow.leftJustified(10) + sends.leftJustified(3) +
               receives.leftJustified(3) + action.leftJustified(1) + tail;
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(AdminFiles, PartnerListsReplaceChangeAndRemovePartners) {
    Db().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome) values ('OLD00001', 'VELHO')");
    Db().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome) values ('GONE0001', 'SAI')");
    Db().ExecuteNonQuery("insert into tabapolices (apo_cxpostal, apo_dest_tipo) values ('GONE0001', 'S')");
    Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia) values "
                         "('GONE0001', '111111111111111', 'SAI')");
    const QStringList lines = {Partner("O'BRIEN", "AAAA0001", "AMBOS", "050", "   ", "C"),
                               Partner("SEGUNDO", "BBBB0002", "ENVIA", "1", "2", "C"),  // a later C empties nothing
                               Partner("GONE", "GONE0001", "", "", "", "E"),
                               "   ", Partner("NOVO NOME", "AAAA0001", "ENVIA", "7", "8", "a")};
    Home().Write("INBOX/DEST.TXT", platform::ToCp1252(lines.join("\r\n")));
    EXPECT_TRUE(Update("DEST.TXT"));
    const QString flow = IsAccess ? "ENVIA" : "ENVIA     ";
    EXPECT_EQ(Rows("select de_cxpostal, de_nome, de_fluxo, de_envia, de_recebe from destinos order by de_cxpostal"),
              QStringList({"AAAA0001|NOVO NOME      |" + flow + "|7|8", "BBBB0002|SEGUNDO        |" + flow + "|1|2"}));
    EXPECT_EQ(Rows("select sg_cxpostal, sg_cgc_averbacao, sg_fantasia from segurados order by sg_cxpostal"),
              QStringList({"AAAA0001|111111111111111|O'BRIEN        ", "BBBB0002|111111111111111|SEGUNDO        ",
                           "GONE0001|111111111111111|SAI"}));
    // The line of blanks adds the blank mailbox's policy row.
    EXPECT_EQ(Rows("select apo_cxpostal, apo_dest_tipo from tabapolices order by apo_cxpostal"),
              QStringList({"        |S", "AAAA0001|S", "BBBB0002|S"}));
    EXPECT_EQ(Files("INBOX"), QStringList());
    if (!IsAccess) {
        EXPECT_EQ(Rows("select de_codseguradora, de_sucursal from destinos order by de_cxpostal"),
                  QStringList({"0012|003", "12|3"})); }  // changed: raw columns; added: plain numbers
}

TEST_P(AdminFiles, APartnerListFailingMidFileChangesNothing) {
    Db().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome) values ('OLD00001', 'VELHO')");
    // The second line's number does not fit the column: the statement fails after the list
    // was emptied and the first partner added.
    const QStringList lines = {Partner("PRIMEIRO", "AAAA0001", "AMBOS", "1", "1", "C"),
                               Partner("SEGUNDO", "BBBB0002", QString(10, 'X'), "1", "1", "", "99999999")};
    Home().Write("INBOX/DEST.TXT", platform::ToCp1252(lines.join("\r\n")));
    Db().ExecuteNonQuery("drop table tabapolices");
    EXPECT_FALSE(Update("DEST.TXT"));
    EXPECT_EQ(Rows("select de_cxpostal, de_nome from destinos"), QStringList({"OLD00001|VELHO"}));
    EXPECT_EQ(Files("INBOX"), QStringList({"DEST.TXT"}));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Erro na gravação dos destinos. Erro : ")));
    EXPECT_FALSE(Update("MISSING.TXT"));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Erro:O arquivo MISSING.TXTpara atualização de destinos não foi encontrado")));
}

TEST_P(AdminFiles, InstallationDataRegistersTheCompanyOnce) {
    Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia) values "
                         "('TERM0002', '111111111111111', '111111111111111', 'PROVISORIO')");
    Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia) values "
                         "('TERM0003', '000000000000789', '000000000000789', 'JA EXISTE')");
    struct Case {
        QByteArray content;
        QString subject;
        bool result;
        bool deleted;
        QString rows;  // the mailbox's segurados rows: company, insurer, name, since
    } cases[] = {
        {"terminal=TERM0001\r\n  cgc=123 \r\nfantasia=GRUPO ABC\r\ndata=01/02/2026\r\nhora=10:30\r\nlixo\r\n",
         "PROTINS", true, true, "TERM0001|000000000000123|000000000000123|G. ABC|01/02/2026 10:30"},
        {"terminal=TERM0002\r\ncgc=456\r\nfantasia=REAL\r\n", "PROTINS 2512XXXXXX", true, true,
         "TERM0002|000000000000456|000000000000456|REAL|25/12/2026"},
        {"terminal=TERM0003\r\ncgc=789\r\nfantasia=OUTRO\r\ndata=01/01/2026\r\n", "PROTINS", true, true,
         "TERM0003|000000000000789|000000000000789|JA EXISTE|01/01/2026"},
        {"terminal=TERM0004\r\ncgc=1\r\ndata=31/02/2026\r\n", "PROTINS 9999XXXXXX", false, false, ""},
        {"", "PROTINS", false, false, ""},
    };
    for (const Case& c : cases) {
        const QString mailbox = c.content.isEmpty() ? "TERM0005" : QString(c.content.mid(9, 8));
        Home().Write("INBOX/PROT.TXT", c.content);
        EXPECT_EQ(atualprotinst("PROT.TXT", c.subject), c.result) << mailbox.toStdString();
        EXPECT_EQ(QFileInfo::exists(Home().File("INBOX/PROT.TXT")), !c.deleted) << mailbox.toStdString();
        EXPECT_EQ(Rows("select sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, sg_averba_desde from segurados "
                       "where sg_cxpostal = '" + mailbox + "'")
                      .join(';'),
                  c.rows)
            << mailbox.toStdString();
        QFile::remove(Home().File("INBOX/PROT.TXT"));
    }
    EXPECT_EQ(Rows("select de_fluxo, de_envia, de_recebe from destinos where de_cxpostal = 'TERM0001'"),
              QStringList({"AMBOS|50|50"}));
    EXPECT_EQ(Rows("select apo_dest_tipo from tabapolices where apo_cxpostal = 'TERM0002'"), QStringList({"S"}));
    EXPECT_TRUE(Logged().contains("Erro em atualprotinst: "));
}

TEST_P(AdminFiles, PolicyDataIsParkedWithoutLossAndImported) {
    const ReceivedLine line = [] {
        ReceivedLine l;
        l.sender = "12345678";
        l.receivedName = l.sentName = "APO.ZIP";
        l.subject = "APOINFOS";
        return l;
    }();
    const QByteArray good = WritePolicyFile({{"APO_RCTRC", "POL-1"},
                                             {"apo_rctrc_vig_dt_ini", "01/02/2026"},
                                             {"apo_rctrc_limite", "1500.50"},
                                             {"apo_rr", ""},
                                             {"apo_outra", "x"}});
    const QByteArray bad = WritePolicyFile({{"apo_rcfdc", "P2"}, {"apo_rcfdc_vig_dt_fin", "2026-02-01"}});
    MakeZip(Home().File("INBOX/APO.ZIP"), {{"apo.txt", good}, {"bad.txt", bad}});
    EXPECT_TRUE(StoreReceivedPolicyData(line));
    EXPECT_EQ(Files("RecApolices"), QStringList({"12345678_apo.txt", "12345678_bad.txt"}));
    EXPECT_EQ(Files("INBOX"), QStringList());
    // The same names again before the import: nothing parked, the package stays.
    MakeZip(Home().File("INBOX/APO.ZIP"), {{"new.txt", good}, {"bad.txt", "other"}});
    EXPECT_FALSE(StoreReceivedPolicyData(line));
    EXPECT_EQ(Files("INBOX"), QStringList({"APO.ZIP"}));
    EXPECT_EQ(Files("RecApolices"), QStringList({"12345678_apo.txt", "12345678_bad.txt"}));
    EXPECT_TRUE(Logged().contains("Erro na atualização de arquivos de apolices. Erro : "));

    ImportReceivedPolicies();
    EXPECT_EQ(Files("RecApolices"), QStringList());
    EXPECT_EQ(Files("ErrRecAv"), QStringList({"12345678_bad.txt", "12345678_bad.txt.REJ"}));
    QString report;
    platform::ReadCp1252File(Home().File("ErrRecAv/12345678_bad.txt.REJ"), &report);
    EXPECT_TRUE(report.contains("linha 2, chave apo_rcfdc_vig_dt_fin")) << report.toStdString();
    const QStringList rows = Rows("select apo_rctrc, apo_rctrc_limite, apo_rr, apo_dest_tipo, apo_user_ult_atz, apo_rcfdc "
                                  "from tabapolices where apo_cxpostal = '12345678'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("POL-1|1500.5")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith("||S|SCHEDULER|")) << rows[0].toStdString();
    EXPECT_EQ(Db().Execute("select apo_rctrc_vig_dt_ini from tabapolices where apo_cxpostal = '12345678'")[0].ToDateTime(),
              QDate(2026, 2, 1).startOfDay());
    EXPECT_TRUE(Logged().contains("chave desconhecida ignorada na linha 5: apo_outra"));
    // A name whose mailbox part is not a mailbox id is refused.
    Home().Write("RecApolices/bad-box!_x.txt", good);
    ImportReceivedPolicies();
    EXPECT_TRUE(QFileInfo::exists(Home().File("ErrRecAv/bad-box!_x.txt")));
    QDir(Home().File("RecApolices")).removeRecursively();
    QDir(Home().Path()).mkdir("RecApolices");
    ImportReceivedPolicies();
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Nenhum arquivo de apólices recebido.")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdminFiles, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
