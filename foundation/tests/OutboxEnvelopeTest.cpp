/*
 * Writes envelopes and compares their bytes, then gives hand-made texts to ReadEnvelopeFile to fix
 * its parsing rules. Both functions report failure by returning false.
 */
#include "OutboxEnvelope.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(OutboxEnvelope, WrittenInWindows1252WithCrLfAndReadBackByItsRules) {
    testsupport::TempAppFolder home;
    const OutboxEnvelope e{"12345678,", ".\\envia\\ADM1220.OK", QString::fromUtf8("REF ção")};
    ASSERT_TRUE(WriteEnvelopeFile(home.File("ADM1220.out"), e, false));
    // Tags are padded to eight columns: six spaces after TO, four after FILE, one after SUBJECT.
    EXPECT_EQ(home.Read("ADM1220.out"), QByteArray("TO      12345678,\r\nFILE    .\\envia\\ADM1220.OK\r\nSUBJECT REF \xE7\xE3o\r\n"));
    // A name taken in any letter case is not replaced unless asked.
    QString error;
    EXPECT_FALSE(WriteEnvelopeFile(home.File("ADM1220.OUT"), OutboxEnvelope{"x", "y", "z"}, false, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(WriteEnvelopeFile(home.File("ADM1220.out"), OutboxEnvelope{"9,", "f", "s"}, true));
    // The single name left shows that the refused write made no second file and that no temporary
    // one remains.
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ADM1220.out"});

    struct Case {
        QByteArray text;
        OutboxEnvelope expected;
    };
    // A tag needs no space after it: "TOTAL" is read as TO with the value "TAL". "nada" matches no
    // tag and is passed over.
    const QList<Case> cases = {
        {"TO      1,2,\r\nFILE    .\\ENVIA\\A.KVL \r\nSUBJECT  R@1 \r\n", {"1,2,", ".\\ENVIA\\A.KVL", "R@1"}},
        {"FILE a\nFILE b\nSUBJECT x\nsubject y\n", {"", "b", "x"}},  // later line replaces; case exact
        {"TOTAL\r\nnada\r\n", {"TAL", "", ""}},
    };
    for (const Case& c : cases) {
        home.Write("e.OUT", c.text);
        OutboxEnvelope read;
        ASSERT_TRUE(ReadEnvelopeFile(home.File("e.OUT"), &read));
        EXPECT_EQ(read.to, c.expected.to);
        EXPECT_EQ(read.file, c.expected.file);
        EXPECT_EQ(read.subject, c.expected.subject);
    }
    OutboxEnvelope none;
    EXPECT_FALSE(ReadEnvelopeFile(home.File("missing.OUT"), &none));
}
