#include "InstallSettings.h"
#include "TestSupport.h"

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
