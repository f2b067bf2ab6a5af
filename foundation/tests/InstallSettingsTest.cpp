#include "InstallSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

TEST(InstallSettings, DefaultsUnlessTheInstallationSetsThem) {
    testsupport::TempAppFolder home;
    EXPECT_EQ(DefaultDbPassword(), "pirnek");
    EXPECT_EQ(PgSuperuserPassword(), "vantrice");
    EXPECT_EQ(AccessDbPassword(), "pirnek");
    EXPECT_EQ(BridgeDatabase(), "mervan");
    EXPECT_EQ(BridgeUser(), "mervan");
    home.Write("instalacao.ini", "  dbpassword =  s3cr=t \r\nPGSUPERPASSWORD =\r\nACCESSPASSWORD = mdb\r\n"
                                 "bridgedatabase = loja\r\n");
    EXPECT_EQ(DefaultDbPassword(), "s3cr=t");
    EXPECT_EQ(AccessDbPassword(), "mdb");
    EXPECT_EQ(PgSuperuserPassword(), "vantrice");
    EXPECT_EQ(BridgeDatabase(), "loja");
    EXPECT_EQ(BridgeUser(), "mervan");
}

TEST(InstallSettings, AFileThatCannotBeReadIsAnErrorNotTheDefaults) {
    testsupport::TempAppFolder home;
    ASSERT_TRUE(QDir(home.Path()).mkdir("instalacao.ini"));  // unreadable whatever the account
    try {
        DefaultDbPassword();
        ADD_FAILURE() << "the defaults were taken";
    } catch (const InstallSettingsError& e) {
        EXPECT_EQ(e.Number(), EISDIR);
        EXPECT_EQ(e.Text(), QStringLiteral("Erro na leitura do instalacao.ini. Erro: %1-%2")
                                .arg(EISDIR)
                                .arg(QString::fromLocal8Bit(std::strerror(EISDIR))));
    }
}
