// The diagnostics package on both kinds of database: what goes in (and what never does),
// the archive checked by unzip, the queued rows, and nothing at all without ADMINMAILBOX.
#include "MervanWinFixture.h"

#include "AdminBulletin.h"
#include "ConnectionSettings.h"
#include "Cp1252.h"
#include "Diagnostics.h"
#include "Propriedadesfrm.h"
#include "Scramble.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using mainwin::DiagnosticsResult;
using mainwin::Propriedadesfrm;
using mainwin::QueueDiagnostics;
using mainwin::WriteProxyValues;

using dbtest::InstalledDb;

namespace {

// Adds to the base fixture an open MainConnection on the installed database and the LOG and ENVIA
// folders, which QueueDiagnostics reads from and writes to.
class Diagnostics : public MervanWinTest {
protected:
    void SetUp() override
    {
        MervanWinTest::SetUp();
        // A skip in the base SetUp returns from that function only. db_ and home_ are still null
        // then, so going on would dereference them.
        if (IsSkipped()) return;
        MainConnection.Open(db_->ConnectionString());
        QDir().mkpath(home_->File("LOG"));
        QDir().mkpath(home_->File("ENVIA"));
    }
    // Writes the file first and sets its modification time afterwards, since writing would reset
    // it. The file is opened again because setFileTime works only on an open file.
    void Touch(const QString& name, const QByteArray& bytes, const QDateTime& when)
    {
        home_->Write(name, bytes);
        QFile f(home_->File(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Runs the unzip program found on the path, waits up to 30 seconds and returns its output read
    // as Latin-1. The exit code is handed out only when asked for.
    static QString Unzip(const QStringList& args, int* exitCode = nullptr)
    {
        QProcess p;
        p.start("unzip", args);
        p.waitForFinished(30000);
        if (exitCode) *exitCode = p.exitCode();
        return QString::fromLatin1(p.readAllStandardOutput());
    }
    qint64 Count(const QString& sql) { return cn().Execute(sql)[0].ToInt64(); }
};

TEST_P(Diagnostics, PackageHoldsTheRecentLogsBulletinAndReportAndNoSecret)
{
    const QString admin = "99990001";
    Settings({"ADMINMAILBOX = " + admin, "ALERTSENDERPASSWORD = alerta-secreta-9"});
    const QString mailPassword = "correio-secreto-7";
    Params("pa_email_senha = ?, pa_cliente = 'Cliente Teste'", {mailPassword});
    QString message;
    ASSERT_TRUE(WriteProxyValues({"proxy.local", "3128", "usuproxy", "proxy-secreto-5"}, &message));
    const QDateTime now = QDateTime::currentDateTime();
    // The byte e3 is "ã" in code page 1252; the "o" after it is no hex digit, so the escape ends
    // there. This log is two days old and goes in, the next is eight days old and stays out.
    Touch("LOG/LOG_SC_recente.PRN", "14:00:01 Conex\xe3o ok\r\n", now.addDays(-2));
    Touch("LOG/LOG_SC_antigo.PRN", "velho\r\n", now.addDays(-8));
    // The proxy file and the key get the current time, so it cannot be their age that keeps them
    // out of the package.
    Touch("LOG/proxy.ini", home_->Read("proxy.ini"), now);
    Touch("LOG/mervan_email.key", "chave", now);
    OpenAdminBulletin();
    WriteAdminBulletin("evento de teste");
    CloseAdminBulletin();

    // The instant that dated the files is passed in as well, so their ages are exactly two and
    // eight days however long the preparation took.
    const DiagnosticsResult r = QueueDiagnostics(cn(), now);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(QFileInfo(r.package).isFile());
    EXPECT_EQ(QFileInfo(r.package).absolutePath(), QFileInfo(home_->File("ENVIA")).absoluteFilePath());
    int code = -1;
    Unzip({"-t", r.package}, &code);
    EXPECT_EQ(code, 0);
    // Lists the entry names one per line. Both lists are sorted because the order in the archive
    // does not matter; the comparison is for equality, so an extra entry such as proxy.ini or the
    // old log fails too.
    const QString list = Unzip({"-Z1", r.package});
    QStringList entries = list.split('\n', Qt::SkipEmptyParts);
    entries.sort();
    QStringList expected{"diagnostico.txt", "LOG_SC_recente.PRN", QFileInfo(AdminBulletinPath()).fileName()};
    expected.sort();
    EXPECT_EQ(entries, expected);

    // Takes the contents of all entries as raw bytes, without the Latin-1 conversion of Unzip, so
    // the searches below compare bytes with bytes.
    const QByteArray all = [&] {
        QProcess p;
        p.start("unzip", {"-p", r.package});
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    }();
    EXPECT_TRUE(all.contains("pa_cliente=Cliente Teste"));
    EXPECT_TRUE(all.contains("evento de teste"));
    EXPECT_FALSE(all.contains("pa_email_senha"));
    const QStringList secrets{mailPassword, "proxy-secreto-5", "alerta-secreta-9", "chave",
                              IsPg() ? db_->Pg().Password() : QStringLiteral("pirnek")};
    for (const QString& secret : secrets) {
        // Each secret is looked for as typed and, on the next line, in its EncodeText form, so a
        // stored value copied unchanged would be found as well.
        EXPECT_FALSE(all.contains(secret.toLatin1())) << secret.toStdString();
        EXPECT_FALSE(all.contains(platform::ToCp1252(EncodeText(secret)))) << secret.toStdString();
    }

    // One row ready for the administrator, under a package reference.
    auto rs = cn().Execute("select sl_referencia, sl_arquivo, sl_status, sl_dest_count, sl_tamanho from selecionados");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToString(), r.reference);
    EXPECT_TRUE(r.reference.startsWith("DIAGNOSTICO@")) << r.reference.toStdString();
    EXPECT_EQ(rs[1].ToString(), r.package);
    EXPECT_EQ(rs[2].ToString(), "PRONTOS");
    EXPECT_EQ(rs[3].ToInt64(), 1);
    EXPECT_EQ(rs[4].ToInt64(), QFileInfo(r.package).size());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.Close();
    auto ds = cn().Execute("select se_referencia, se_cxpostal from destinos_selecionados");
    ASSERT_FALSE(ds.Eof());
    EXPECT_EQ(ds[0].ToString(), r.reference);
    EXPECT_EQ(ds[1].ToString().trimmed(), admin);
    ds.MoveNext();
    EXPECT_TRUE(ds.Eof());
}

TEST_P(Diagnostics, WithoutTheAdministratorMailboxNothingIsMadeOrWritten)
{
    Propriedadesfrm w;
    w.ShowForm();
    QTest::mouseClick(w.cmdDiagnostico, Qt::LeftButton);
    // Stops the test when there is no box, because the next line reads the first text.
    ASSERT_EQ(boxes_->Texts().size(), 1);
    EXPECT_TRUE(boxes_->Texts()[0].contains("ADMINMAILBOX"));
    EXPECT_TRUE(QDir(home_->File("ENVIA")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Count("select count(*) from selecionados"), 0);
    EXPECT_EQ(Count("select count(*) from destinos_selecionados"), 0);
    // Set, the button queues the package and tells so.
    Settings({"ADMINMAILBOX = 99990001"});
    // Drops the box of the first click, so the count of one below belongs to the second. The
    // window is the same one: the new setting takes effect without opening it again.
    boxes_->Clear();
    QTest::mouseClick(w.cmdDiagnostico, Qt::LeftButton);
    ASSERT_EQ(boxes_->Texts().size(), 1);
    EXPECT_EQ(QDir(home_->File("ENVIA")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Count("select count(*) from selecionados"), 1);
    w.Unload();
}

INSTANTIATE_TEST_SUITE_P(Kinds, Diagnostics, ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         KindParamName);

} // namespace
