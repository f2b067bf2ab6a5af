/*
 * Checks what the getters for instalacao.ini return, and when they throw InstallSettingsError
 * instead. A getter goes by the file as it stands at the call: the tests change its text or its
 * mode between calls and expect the new outcome. The mode is judged together with the content, and
 * a refusal covers the whole file, so even asking for the port can throw. The warning handler is
 * set apart from the file and stays until it is replaced.
 */
#include "InstallSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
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
    // The key is found in lower case, and the value runs from the first "=" on, so the "=" inside
    // it is kept.
    EXPECT_EQ(DefaultDbPassword(), "s3cr=t");
    EXPECT_EQ(AccessDbPassword(), "mdb");
    // An entry with nothing after the "=" counts as not set, so the built-in value still applies.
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

// A file that holds a password is refused while every account can read it; the message
// names the file, the setting and the chmod that mends it, never the value.
TEST(InstallSettings, AFileHoldingAPasswordIsRefusedWhenOthersCanReadIt) {
    testsupport::TempAppFolder home;
    const QString path = home.File("instalacao.ini");
    struct Case {
        QByteArray lines;
        // Qt's flags are hex, with one digit each for user, group and others. 0x0604 is refused
        // because others can read, though the group cannot; 0x0640 is accepted.
        QFile::Permissions mode;
        QString refused;  // the settings the message names; empty: read
    } cases[] = {
        {"DBPASSWORD = s3gredo-db\r\n", QFile::Permissions(0x0644), "DBPASSWORD"},
        {"PGSUPERPASSWORD = s3gredo-pg\r\nbasepassword = s3gredo-base\r\n", QFile::Permissions(0x0604),
         "PGSUPERPASSWORD, BASEPASSWORD"},
        {"ALERTSENDERPASSWORD = s3gredo-smtp\r\n", QFile::Permissions(0x0644), "ALERTSENDERPASSWORD"},
        {"ACCESSPASSWORD = s3gredo-mdb\r\nDECIPHERKEY = s3gredo-key\r\nSERVICEACCESSCODE = s3gredo-code\r\n",
         QFile::Permissions(0x0644), "ACCESSPASSWORD, DECIPHERKEY, SERVICEACCESSCODE"},
        {"DBPASSWORD = s3gredo-db\r\n", QFile::Permissions(0x0640), ""},  // a group may share it
        {"DBPASSWORD = s3gredo-db\r\n", QFile::Permissions(0x0600), ""},
        {"DBPASSWORD =\r\nPGPORT = 5433\r\n", QFile::Permissions(0x0644), ""},  // no password held
        {"DBPASSWORD = s3gredo-db\r\n", QFile::Permissions(0x0660), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        home.Write("instalacao.ini", c.lines);
        // The mode is set again after each write, so no case depends on what the round before left
        // behind.
        ASSERT_TRUE(QFile::setPermissions(path, c.mode | QFile::ReadUser | QFile::WriteUser));
        try {
            // The port is no secret. It is asked for to show that the refusal does not depend on
            // which setting is wanted.
            PgPort();
            // Reached only if nothing was thrown. With the opposite check in the handler, a case
            // fails whichever way it goes wrong.
            EXPECT_TRUE(c.refused.isEmpty()) << "read while others can read it";
        } catch (const InstallSettingsError& e) {
            EXPECT_FALSE(c.refused.isEmpty()) << e.Text().toStdString();
            EXPECT_EQ(e.Number(), EACCES);
            // The words before the names and the space after them pin the whole list: a setting
            // missing from it or added to it would break the match. The file's "basepassword" is
            // named in upper case.
            EXPECT_TRUE(e.Text().contains(path + " guarda " + c.refused + " ")) << e.Text().toStdString();
            EXPECT_TRUE(e.Text().contains("chmod o-rwx " + path)) << e.Text().toStdString();
            // Each secret in the table contains this text, so one search covers them all.
            EXPECT_FALSE(e.Text().contains("s3gredo"));
        }
    }
}

// Whatever it holds, a file that others can change is refused (it names the keys trusted to
// sign received programs); a group of the suite's users may share it.
TEST(InstallSettings, AFileThatOthersCanChangeIsRefused) {
    testsupport::TempAppFolder home;
    const QString path = home.File("instalacao.ini");
    home.Write("instalacao.ini", "TRUSTEDKEYS = chave\r\nPGPORT = 5433\r\n");
    // 0x0602 lets others write but not read, which shows that the right to write is enough for a
    // refusal, even with no password in the file.
    for (const QFile::Permissions mode : {QFile::Permissions(0x0602), QFile::Permissions(0x0666)}) {
        ASSERT_TRUE(QFile::setPermissions(path, mode | QFile::ReadUser | QFile::WriteUser));
        try {
            PgPort();
            ADD_FAILURE() << "read while others can change it";
        } catch (const InstallSettingsError& e) {
            EXPECT_EQ(e.Number(), EACCES);
            EXPECT_TRUE(e.Text().contains("O arquivo " + path + " pode ser alterado por outros")) << e.Text().toStdString();
            EXPECT_TRUE(e.Text().contains("chmod o-w " + path)) << e.Text().toStdString();
        }
    }
    // Here others may read and the group may write. That passes because the file holds no
    // password; with one, the read right of others would be refused.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::Permissions(0x0664) | QFile::ReadUser | QFile::WriteUser));
    EXPECT_EQ(PgPort(), "5433");
}

// Running on a built-in default secret is said once, naming the setting and never the
// value; a secret the installation set is not mentioned.
TEST(InstallSettings, ABuiltInDefaultSecretIsWarnedOfOnce) {
    testsupport::TempAppFolder home;
    QStringList warnings;
    SetBuiltInDefaultWarning([&](const QString& text) { warnings << text; });
    home.Write("instalacao.ini", "ACCESSPASSWORD = propria\r\n");
    // The second round must add nothing: eight calls give three warnings, in the order of first
    // use. ACCESSPASSWORD is set in the file and gives none.
    for (int i = 0; i < 2; ++i) {
        DefaultDbPassword();
        AccessDbPassword();
        PgSuperuserPassword();
        ServiceAccessCode();
    }
    // The handler refers to the local list, so it has to be removed before that list goes out of
    // scope.
    SetBuiltInDefaultWarning({});
    EXPECT_EQ(warnings, (QStringList{QString::fromUtf8("Aviso: DBPASSWORD usa o valor padrão de fábrica; defina outro em instalacao.ini."),
                                     QString::fromUtf8("Aviso: PGSUPERPASSWORD usa o valor padrão de fábrica; defina outro em instalacao.ini."),
                                     QString::fromUtf8("Aviso: SERVICEACCESSCODE usa o valor padrão de fábrica; defina outro em instalacao.ini.")}));
    for (const char* value : {"pirnek", "vantrice", "QVR584"}) EXPECT_FALSE(warnings.join(' ').contains(value));
}
