// Packing a file into ENVIA and writing its envelope: the counter, the name collisions of
// both folders, wildcard sources, repeated destinations, the byte-exact envelope and the
// failures, on PostgreSQL and the SQLite file.
#include "OutboxEnvelope.h"
#include "SendFixture.h"

namespace {

class PackingTest : public SendTest {};

TEST_P(PackingTest, CounterGivesTheNumberAndStoresTheNext) {
    struct Case {
        platform::Value stored;
        const char* packed;
        const char* next;
    };
    const Case cases[] = {{platform::Value::Null(), "ARQ000CP.KVL", "1"},
                          {998, "ARQ998CP.KVL", "999"},
                          {999, "ARQ000CP.KVL", "1"},
                          {7, "ARQ007CP.KVL", "8"}};
    Write("dados/a.txt", "conteudo\r\n");
    for (const Case& c : cases) {
        Set("pa_sequencia=?", {c.stored});
        QDir(Path("ENVIA")).removeRecursively();
        QString packed;
        ASSERT_TRUE(Compacta(Path("dados/a.txt"), packed)) << c.packed;
        EXPECT_EQ(packed, c.packed) << c.packed;
        EXPECT_EQ(Column("pa_sequencia").trimmed(), c.next) << c.packed;
        QStringList entries;
        EXPECT_EQ(UnzipTest(Path("ENVIA/") + packed, &entries), 0);
        EXPECT_EQ(entries, QStringList{"a.txt"});
    }
    EXPECT_TRUE(LoggedLines().contains("Arquivo compactado/testado com sucesso. Arquivo : ARQ007CP.KVL."));
    EXPECT_TRUE(Names("TEMP").isEmpty() || !Names("TEMP").contains("ARQ007CP.KVL"));
}

TEST_P(PackingTest, PackedNameAvoidsEveryNameInEnviaWhateverItsCase) {
    struct Case {
        const char* what;
        QStringList present;
        const char* expected;
    };
    QStringList all{"ARQ005CP.KVL"};
    for (int n = 1; n <= 999; ++n) all << QString("ARQ005CP.%1").arg(n, 3, 10, QChar('0'));
    const QList<Case> cases = {{"free", {}, "ARQ005CP.KVL"},
                               {"taken", {"ARQ005CP.KVL", "ARQ005CP.001"}, "ARQ005CP.002"},
                               {"other case", {"arq005cp.kvl"}, "ARQ005CP.001"},
                               {"all taken", all, "ARQ005CP."}};
    Write("dados/a.txt", "x");
    for (const Case& c : cases) {
        QDir(Path("ENVIA")).removeRecursively();
        QDir().mkpath(Path("ENVIA"));
        for (const QString& n : c.present) Write("ENVIA/" + n, "old");
        Set("pa_sequencia='5'");
        QString packed;
        ASSERT_TRUE(Compacta(Path("dados/a.txt"), packed)) << c.what;
        EXPECT_EQ(packed, c.expected) << c.what;
        EXPECT_EQ(UnzipTest(Path("ENVIA/") + packed), 0) << c.what;
        for (const QString& n : c.present) EXPECT_EQ(Read("ENVIA/" + n), QByteArray("old")) << c.what;
    }
}

TEST_P(PackingTest, WildcardSourcePacksEveryMatchUnderBareNames) {
    Write("dados/um.txt", "1");
    Write("dados/DOIS.TXT", "2");
    Write(QString::fromUtf8("dados/relação.txt"), "3");
    Write("dados/fora.dat", "4");
    Write("TEMP/velho.txt", "resto de outra vez");
    QString packed;
    // "\" separators, as the selections store paths.
    ASSERT_TRUE(Compacta(platform::ToWindowsPath(Path("dados")) + "\\*.txt", packed));
    QStringList entries;
    EXPECT_EQ(UnzipTest(Path("ENVIA/") + packed, &entries), 0);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"DOIS.TXT", "relação.txt", "um.txt"}));
}

TEST_P(PackingTest, EnvelopeNamesTheArchiveAndEachMailboxOnce) {
    Select("DOC1@ABC", "x", {"12345678", "87654321", "12345678"});
    QString name;
    ASSERT_TRUE(CriaEnvelope("DOC1@ABC", "ARQ007CP.KVL", nullptr, &name));
    EXPECT_EQ(name, "ARQ007.OUT");
    EXPECT_EQ(Read("OUTBOX/ARQ007.OUT"),
              QByteArray("TO      12345678,87654321,\r\nFILE    .\\ENVIA\\ARQ007CP.KVL\r\nSUBJECT DOC1@ABC\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(Names("OUTBOX"), QStringList{"ARQ007.OUT"});

    // The names that follow, whatever the case of those taken.
    struct Case {
        const char* present;
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, "ARQ0070.OUT"}, Case{"arq0071.out", "ARQ0072.OUT"}}) {
        if (c.present) Write(QString("OUTBOX/") + c.present, "x");
        ASSERT_TRUE(CriaEnvelope("DOC1@ABC", "ARQ007CP.001", nullptr, &name));
        EXPECT_EQ(name, c.expected);
    }
    EXPECT_TRUE(Read("OUTBOX/ARQ0072.OUT").contains("FILE    .\\ENVIA\\ARQ007CP.001\r\n"));

    // Programme destinations: from the current row to the end.
    folder_->InsertRow("progdestino", {{"pd_cd_operacao", "010"}, {"pd_cxpostal", "11111111"}});
    folder_->InsertRow("progdestino", {{"pd_cd_operacao", "010"}, {"pd_cxpostal", "22222222"}});
    db::Recordset rows = MainConnection.Execute("select * from progdestino where pd_cd_operacao='010' order by pd_cxpostal");
    rows.MoveNext();
    ASSERT_TRUE(CriaEnvelope("PROG@X", "ARQ009CP.KVL", &rows, &name));
    EXPECT_TRUE(rows.Eof());
    EXPECT_TRUE(Read("OUTBOX/" + name).startsWith("TO      22222222,\r\n"));
    EXPECT_FALSE(CriaEnvelope("PROG@X", "ARQ009CP.KVL", &rows, &name));
}

TEST_P(PackingTest, FailuresAreLoggedAndLeaveNoEnvelope) {
    // A reference without destinations.
    Write("dados/a.txt", "x");
    QString packed;
    ASSERT_TRUE(Compacta(Path("dados/a.txt"), packed));
    EXPECT_FALSE(CriaEnvelope("SEM@DEST", packed));
    EXPECT_TRUE(LoggedLines().contains("Destinos não encontrados."));
    EXPECT_TRUE(Names("OUTBOX").isEmpty());
    EXPECT_TRUE(Names("ENVIA").contains(packed));

    // A source that cannot be copied: reported, nothing packed, the counter untouched.
    Set("pa_sequencia='3'");
    packed.clear();
    EXPECT_FALSE(Compacta(Path("dados/nada.txt"), packed));
    EXPECT_TRUE(packed.isEmpty());
    EXPECT_TRUE(LoggedJoined().contains("ERRO: Compacta-Compactando arquivo:nada.txt - ")) << Logged().toStdString();
    EXPECT_EQ(Column("pa_sequencia").trimmed(), "3");

    // A pattern that matches nothing: the number is used, the compress step fails.
    EXPECT_FALSE(Compacta(Path("dados/*.xyz"), packed));
    EXPECT_EQ(packed, "ARQ003CP.KVL");
    EXPECT_TRUE(LoggedLines().contains("Erro: Na compactação. Arquivo : ARQ003CP.KVL."));
    EXPECT_EQ(Column("pa_sequencia").trimmed(), "4");
    EXPECT_FALSE(Names("ENVIA").contains("ARQ003CP.KVL"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackingTest, ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
