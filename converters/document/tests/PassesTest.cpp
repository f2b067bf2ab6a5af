// The scheduler's automatic run (kind "1", marker "AUTO") marks each written document
// by itself and selects again: a document that arrives meanwhile is written by a second
// pass into a second file; a document whose mark fails or finds no row is never written
// twice, so the passes always end. Triggers of the test database play the other programs.
#include "ConverterDb.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace cnvtest;

namespace {

class PassesTest : public KindTest {
protected:
    void SetUp() override {
        KindTest::SetUp();
        if (!db) return;
        for (const char* n : {"000000000001", "000000000002"}) {
            Doc d;
            d.numero = n;
            db->Insert(d);
        }
    }
    // When the mark of document `numero` comes: "arrive" inserts document 9, "ignore"
    // leaves the row unchanged without an error, "refuse" fails the statement. Document 9
    // waits in a table of averbacao's shape, from which the trigger copies it.
    void OnMark(const QString& numero, const QString& what, const QString& column = "av_status_auto") {
        const bool pg = GetParam() == Kind::PostgreSql;
        QString arrive;
        if (what == "arrive") {
            db->Db().ExecuteNonQuery(pg ? QStringLiteral("CREATE TABLE chegando (LIKE averbacao)")
                                        : QStringLiteral("CREATE TABLE chegando AS SELECT * FROM averbacao WHERE 0"));
            Doc late;
            late.numero = "000000000009";
            db->Insert(late, "chegando");
            const QString columns = ConverterDb::Row(late).keys().join(", ");
            arrive = "INSERT INTO averbacao (" + columns + ") SELECT " + columns + " FROM chegando";
        }
        if (pg) {
            const QString body = what == "arrive" ? arrive + "; RETURN NEW;"
                                 : what == "ignore" ? QStringLiteral("RETURN NULL;")
                                                    : QStringLiteral("RAISE EXCEPTION 'recusado';");
            db->Db().ExecuteNonQuery("CREATE FUNCTION on_mark() RETURNS trigger AS $f$ BEGIN IF NEW.av_numero = '" +
                                     numero + "' AND NEW." + column + " = 'S' THEN " + body +
                                     " END IF; RETURN NEW; END $f$ LANGUAGE plpgsql");
            db->Db().ExecuteNonQuery(QStringLiteral("CREATE TRIGGER on_mark %1 UPDATE ON averbacao FOR EACH ROW "
                                                    "EXECUTE FUNCTION on_mark()")
                                         .arg(what == "arrive" ? "AFTER" : "BEFORE"));
        } else {
            const QString body = what == "arrive" ? arrive
                                 : what == "ignore" ? QStringLiteral("SELECT RAISE(IGNORE)")
                                                    : QStringLiteral("SELECT RAISE(ABORT, 'recusado')");
            db->Db().ExecuteNonQuery(QStringLiteral("CREATE TRIGGER on_mark %1 UPDATE ON averbacao WHEN new.av_numero = "
                                                    "'%2' AND new.%4 = 'S' BEGIN %3; END")
                                         .arg(what == "arrive" ? "AFTER" : "BEFORE", numero, body, column));
        }
    }
    QStringList Numbers(const QString& dat) {
        QStringList n;
        for (const QString& l : db->DatLines(dat))
            if (l.startsWith("038")) n << l.mid(16, 6);
        return n;
    }
    QStringList Dats() const { return QDir(db->OutFolder()).entryList({"*.dat"}, QDir::Files, QDir::Name); }
    void RunAuto() { db->Run(Fields("1", db->OutFolder(), "", "AUTO")); }
};

} // namespace

TEST_P(PassesTest, ADocumentArrivingDuringTheRunGetsASecondFile) {
    OnMark("000000000001", "arrive");
    RunAuto();
    EXPECT_EQ(db->ErrLine(), "");
    const QStringList dats = Dats();
    ASSERT_EQ(dats.size(), 2);
    EXPECT_EQ(Numbers(dats[0]), (QStringList{"000001", "000002"}));
    EXPECT_EQ(Numbers(dats[1]), (QStringList{"000009"}));
    EXPECT_EQ(db->DatLines(dats[1]).first().left(3), "000");
    for (const char* n : {"000000000001", "000000000002", "000000000009"}) EXPECT_EQ(db->Status(n), "S/S") << n;
    EXPECT_EQ(db->LogLines().filter("Exportado com sucesso.").size(), 2);
}

TEST_P(PassesTest, AMarkThatFindsNoRowIsFailedAndTheDocumentIsNotWrittenAgain) {
    OnMark("000000000002", "ignore");  // marked first: the last one written
    RunAuto();
    EXPECT_EQ(db->ErrLine(), "");
    ASSERT_EQ(Dats().size(), 1);
    EXPECT_EQ(Numbers(Dats()[0]), (QStringList{"000001", "000002"}));
    EXPECT_EQ(db->Status("000000000001"), "S/S");
    EXPECT_EQ(db->Status("000000000002"), "T/T");  // the next run takes it again
    EXPECT_EQ(db->LogLines().last(), "Processo encerrado.");
}

TEST_P(PassesTest, DocumentsWithoutABranchOfficeAreMarkedByTheirNullKey) {
    // The pass's marks over the key columns of its claims leave out a null one: such a
    // document is marked by itself, whether written first, in between or last.
    db->Db().ExecuteNonQuery("UPDATE averbacao SET av_filial = NULL WHERE av_numero = '000000000001'");
    for (const char* n : {"000000000003", "000000000004"}) {
        Doc d;
        d.numero = n;
        d.filial = platform::Value::Null();
        db->Insert(d);
    }
    Doc last;
    last.numero = "000000000005";
    db->Insert(last);
    RunAuto();
    EXPECT_EQ(db->ErrLine(), "");
    ASSERT_EQ(Dats().size(), 1);
    EXPECT_EQ(Numbers(Dats()[0]), (QStringList{"000001", "000002", "000003", "000004", "000005"}));
    for (const char* n : {"000000000001", "000000000002", "000000000003", "000000000004", "000000000005"})
        EXPECT_EQ(db->Status(n), "S/S") << n;
    EXPECT_EQ(db->LogLines().last(), "Processo encerrado.");
}

TEST_P(PassesTest, AMarkThatFailsFailsTheRunAndLeavesNoFile) {
    // The marks of a pass are one transaction: whichever fails, none is kept, the file
    // goes and the documents are claimable again.
    for (const char* numero : {"000000000001", "000000000002"}) {
        SCOPED_TRACE(numero);
        OnMark(numero, "refuse");
        RunAuto();
        EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina:MarkDocumentExported . ")) << db->ErrLine().toStdString();
        EXPECT_TRUE(db->OutFiles().isEmpty());
        EXPECT_TRUE(db->Journals().isEmpty());
        EXPECT_EQ(db->Status("000000000001"), "N/<null>");
        EXPECT_EQ(db->Status("000000000002"), "N/<null>");
        db->Db().ExecuteNonQuery(GetParam() == Kind::PostgreSql ? "DROP TRIGGER on_mark ON averbacao" : "DROP TRIGGER on_mark");
        if (GetParam() == Kind::PostgreSql) db->Db().ExecuteNonQuery("DROP FUNCTION on_mark()");
    }
}

TEST_P(PassesTest, AFinalMarkThatFailsRemovesTheFileAndGivesTheClaimsBack) {
    OnMark("000000000002", "refuse", "av_status");
    db->Run(Fields("1", db->OutFolder()));  // the main program's run: one mark for all
    EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina:AcertaStatusMovimento . ")) << db->ErrLine().toStdString();
    EXPECT_TRUE(db->OutFiles().isEmpty());
    EXPECT_EQ(db->Status("000000000001"), "N/<null>");
    EXPECT_EQ(db->Status("000000000002"), "N/<null>");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassesTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(KindName(info.param)); });
