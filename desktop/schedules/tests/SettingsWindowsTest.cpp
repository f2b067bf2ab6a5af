// The alert-mail and send-folder clean-up settings on PostgreSQL and on the file
// database, through their windows offscreen: the server and recipient saves with their
// messages, the protected password's round trip, the key filters, the clean-up rules; and
// the scheduler's alert mail and send-folder clean-up on what the windows saved.

#include "Clicks.h"
#include "AlertMail.h"
#include "AlertMailSettings.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MailPassword.h"
#include "Monitor.h"
#include "ProgramState.h"
#include "Purges.h"
#include "SchedulerState.h"
#include "SendCleanup.h"
#include "SmtpTestServer.h"
#include "TestSupport.h"
#include "TwoWorkstations.h"
#include "WindowDbFixture.h"
#include "frmCadEmail.h"
#include "frmConfDtLimpezaEnvia.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using mainwin::UserRights;

using schedules::frmCadEmail;
using schedules::frmConfDtLimpezaEnvia;

using dbtest::InstalledDb;
using platform::Value;

namespace {

class SettingsWindows : public WindowDbFixture {
protected:
    QString One(const QString& sql, const QList<Value>& params = {}) {
        db::Recordset rs = cn().Execute(sql, params);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Field(0).ToString();
    }
    // Lists name, address and active flag as one string per recipient. The order by address, then
    // by name, makes the result fit for comparing as a whole.
    QStringList Recipients() {
        QStringList out;
        for (db::Recordset rs = cn().Execute("select bp_nome, bp_email, bp_ativo from tabbip order by bp_email, bp_nome");
             !rs.Eof(); rs.MoveNext())
            out << rs.Field(0).ToString() + '|' + rs.Field(1).ToString() + '|' + rs.Field(2).ToString();
        return out;
    }
    // Fills in the entry and presses the save button, so each recipient goes through the window's
    // own checks. When the address is already there, the window asks a question, and its answer
    // must be scripted beforehand.
    void Recipient(frmCadEmail& w, const QString& name, const QString& email, bool active) {
        w.txtNome->setText(name);
        w.txEmail->setText(email);
        w.chkAtivo->setChecked(active);
        Key(w, "Gravar");
    }
    // A toolbar button clicked as the user clicks it.
    static void Key(frmCadEmail& w, const char* key) {
        QTest::mouseClick(w.BarraOper->Button(QString::fromLatin1(key))->Widget(), Qt::LeftButton);
    }
};

// Typing as the keyboard does, accented letters included (the key code of a Latin-1
// character is its upper-case code).
void Type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // The key code is the upper-case character while the text keeps the typed one. For
        // example, "ã" (U+00E3) is sent with code 0xC3, which is Qt's code for that key, and with
        // the text "ã".
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        // sendEvent delivers the event before it returns, so the text can be checked directly
        // after the call and the event may live on the stack.
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsWindows,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace

TEST_P(SettingsWindows, WithoutRightARefused) {
    // "S" opens the send selection but neither of these two windows, which ask for "A".
    UserRights = "S";
    frmCadEmail mail;
    mail.LoadForm();
    EXPECT_FALSE(mail.IsLoaded());
    frmConfDtLimpezaEnvia cleanup;
    cleanup.LoadForm();
    EXPECT_FALSE(cleanup.IsLoaded());
    // One message for each window. The ASSERT also keeps the loop below from passing on an empty
    // list.
    ASSERT_EQ(boxes_.Texts().size(), 2);
    for (const QString& t : boxes_.Texts()) EXPECT_TRUE(t.startsWith(QString::fromUtf8("Usuário não autorizado"))) << t.toStdString();
}

TEST_P(SettingsWindows, ServerSettingsRefusalsAndSave) {
    frmCadEmail w;
    w.LoadForm();
    // The first case has both fields blank and expects the server's message, which fixes the order
    // of the checks: server before sender. In "smtp.\x01x.com" the escape ends at the second x,
    // which is no hexadecimal digit, so the name holds the control character 1.
    const struct { const char* smtp; const char* from; QString message; } refused[] = {
        {"   ", "", schedules::kServerMissing},
        {"smtp.x.com", " ", schedules::kSenderMissing},
        {"smtp .x.com", "eu@x.com", schedules::kServerInvalid},
        {"smtp.\x01x.com", "eu@x.com", schedules::kServerInvalid},
        {"smtp.x.com", "eu@x.com, outro@x.com", schedules::kSenderInvalid},
        {"smtp.x.com", "Eu <eu@x.com>", schedules::kSenderInvalid},
        {"smtp.x.com", "semarroba", schedules::kSenderInvalid},
        {"smtp.x.com", "a@b@c", schedules::kSenderInvalid}};
    // Read before the refused saves, so the test does not depend on what a new database has in
    // this column.
    const QString before = One("select pa_email_smtp from parametros");
    for (const auto& c : refused) {
        w.txtSMTP->setText(QString::fromUtf8(c.smtp));
        w.txtFROM->setText(QString::fromUtf8(c.from));
        // Cleared on each round, so that the count of 1 below refers to this case alone.
        boxes_.Clear();
        testsupport::Click(w.Command1);
        ASSERT_EQ(boxes_.Texts().size(), 1) << c.smtp;
        EXPECT_EQ(boxes_.Texts()[0], c.message) << c.smtp << "|" << c.from;
        EXPECT_EQ(boxes_.Shown()[0].title, "ERRO");
    }
    // One check after the loop is enough: had any refused case been written, the stored server
    // would have changed.
    EXPECT_EQ(One("select pa_email_smtp from parametros"), before);

    // The server trimmed (a leading blank breaks the connect), the user as typed, an empty
    // password stored empty.
    w.txtSMTP->setText("  smtp.empresa.com.br ");
    w.txtFROM->setText(" alertas@empresa.com.br");
    // The leading blank shows that the user is not trimmed, and the apostrophe would break an SQL
    // text built by joining strings.
    w.txtUsuario->setText(" conta'1");
    w.txtSenha->clear();
    boxes_.Clear();
    testsupport::Click(w.Command1);
    EXPECT_EQ(boxes_.Texts(), QStringList{"dados gravados com sucesso."});
    EXPECT_EQ(One("select pa_email_smtp from parametros"), "smtp.empresa.com.br");
    EXPECT_EQ(One("select pa_email_from from parametros"), "alertas@empresa.com.br");
    EXPECT_EQ(One("select pa_email_usu from parametros"), " conta'1");
    EXPECT_EQ(One("select pa_email_senha from parametros"), "");
}

TEST_P(SettingsWindows, PasswordRoundTrip) {
    // An apostrophe, a double quote and an accented letter: the characters most likely to be
    // damaged by quoting or by a change of encoding.
    const QString quoted = QString::fromUtf8("s'e\"nhá");
    // The three states a stored password can be in: empty, in the clear, and protected. The last
    // must be shown as the text it was made from.
    const struct { QString stored; QString shown; } loads[] = {
        {"", ""}, {"velha-em-claro", "velha-em-claro"}, {ProtectMailPassword(quoted), quoted}};
    for (const auto& c : loads) {
        // Server and sender are filled with values that pass the checks, since the save further
        // down would otherwise be refused for them.
        cn().ExecuteNonQuery("update parametros set pa_email_smtp = 's', pa_email_from = 'a@b.c', pa_email_senha = ?",
                             {c.stored});
        frmCadEmail w;
        boxes_.Clear();
        w.LoadForm();
        // No message on loading: a password in the clear is accepted as it is and is not reported
        // as unreadable.
        EXPECT_TRUE(boxes_.Texts().isEmpty());
        EXPECT_EQ(w.txtSenha->text(), c.shown);
        EXPECT_EQ(w.txtSenha->echoMode(), QLineEdit::Password);
        // Saved again untouched: protected (the clear value too), never in the clear.
        testsupport::Click(w.Command1);
        const QString now = One("select pa_email_senha from parametros");
        // An empty password stays empty. Protecting it would leave a marked value in the column
        // where there is no password at all.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(now, "");
        } else {
            EXPECT_TRUE(now.startsWith(kMailPasswordMarker)) << now.toStdString();
            // The marker alone would not prove protection, as it could stand before the clear
            // text. So the text must also be absent, and the value must open again.
            EXPECT_FALSE(now.contains(c.shown));
            EXPECT_EQ(RecoverMailPassword(now), c.shown);
        }
    }

    // A key that no longer opens the value: the box stays empty with a message; saved
    // untouched, the stored value stays; typed, the new one is stored. The key file made
    // at the first protection is never replaced.
    const QString key = QDir(home_->Path()).filePath("mervan_email.key");
    ASSERT_EQ(home_->Read("mervan_email.key").size(), 32);
    // This is the value saved by the last round of the loop, protected with the key that is about
    // to be replaced.
    const QString sealed = One("select pa_email_senha from parametros");
    QFile::remove(key);
    // The replacement has the right length, 32 bytes, so what fails is opening the value and not
    // reading the key file.
    home_->Write("mervan_email.key", QByteArray(32, 'k'));
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);  // a key file is owner-only
    frmCadEmail w;
    boxes_.Clear();
    w.LoadForm();
    EXPECT_EQ(w.txtSenha->text(), "");
    EXPECT_EQ(boxes_.Texts(), QStringList{schedules::kPasswordUnrecoverable});
    testsupport::Click(w.Command1);
    // The box is empty but the password was not removed by the user. Storing the empty box would
    // lose a value that the old key, once put back, could still open.
    EXPECT_EQ(One("select pa_email_senha from parametros"), sealed);
    QTest::keyClicks(w.txtSenha, "nova");
    testsupport::Click(w.Command1);
    // Recovering the new value works only because it was protected with the key now in place, and
    // the next check shows that this key file was left as it was.
    EXPECT_EQ(RecoverMailPassword(One("select pa_email_senha from parametros")), QString("nova"));
    EXPECT_EQ(home_->Read("mervan_email.key"), QByteArray(32, 'k'));
}

TEST_P(SettingsWindows, RecipientsSaveUpdateDeleteAndPick) {
    frmCadEmail w;
    w.LoadForm();
    w.show();
    EXPECT_EQ(w.grdBips->MaxRows(), 0);
    // Blanks around the name and the address are trimmed before storing, as the expected list
    // shows. The accents and the apostrophe are kept.
    Recipient(w, " JOÃO D'ÁVILA ", " joao@x.com", true);
    Recipient(w, "MARIA", "maria@x.com", false);
    EXPECT_EQ(Recipients(), (QStringList{QString::fromUtf8("JOÃO D'ÁVILA|joao@x.com|S"), "MARIA|maria@x.com|N"}));
    EXPECT_EQ(w.grdBips->MaxRows(), 2);

    // A capital or a blank finds the same row: the question, then No changes nothing, Yes
    // the name and the flag.
    boxes_.Answer(platform::vbNo);
    // The address differs from the stored one in its capitals and in a blank at the end. The
    // question repeats it as typed, which is why two blanks follow it in the expected text.
    Recipient(w, "OUTRO", "Maria@X.com ", true);
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Email Maria@X.com  já cadastrado, confirma a alteração"));
    boxes_.Answer(platform::vbYes);
    // After the Yes, the name becomes MARIA S and the flag goes from N to S, while the address
    // keeps its stored small letters.
    Recipient(w, "MARIA S", "MARIA@x.com", true);
    EXPECT_EQ(Recipients(), (QStringList{QString::fromUtf8("JOÃO D'ÁVILA|joao@x.com|S"), "MARIA S|maria@x.com|S"}));

    // Refusals.
    const struct { const char* name; const char* email; QString message; } refused[] = {
        {" ", "a@x.com", schedules::kRecipientFieldsMissing}, {"A", "  ", schedules::kRecipientFieldsMissing},
        {"A", "a@x.com;b@x.com", schedules::kRecipientInvalid}, {"A", "a x@x.com", schedules::kRecipientInvalid},
        {"A", "<a@x.com>", schedules::kRecipientInvalid}};
    for (const auto& c : refused) {
        Recipient(w, c.name, c.email, true);
        // The messages are not cleared between rounds, so only the last one belongs to the case at
        // hand.
        EXPECT_EQ(boxes_.Texts().last(), c.message) << c.email;
    }
    EXPECT_EQ(Recipients().size(), 2);

    // Picking: headers do nothing; "S" ticks, anything else unticks.
    w.ClearAlertRecipientEntry();
    // The arguments are column and row. Row 0 is the header.
    w.grdBips_DblClick(1, 0);
    EXPECT_EQ(w.txEmail->text(), "");
    // Looks the row up by the address in column 3, so the test does not rely on the order in which
    // the grid lists the two recipients.
    int maria = w.grdBips->CellText(3, 1) == "maria@x.com" ? 1 : 2;
    // Changed directly in the database, since the window itself writes S or N. The grid has to be
    // filled again to take the new value in.
    cn().ExecuteNonQuery("update tabbip set bp_ativo = 's'");
    w.FillAlertRecipientGrid();
    w.grdBips_DblClick(2, maria);
    EXPECT_EQ(w.txtNome->text(), "MARIA S");
    EXPECT_EQ(w.txEmail->text(), "maria@x.com");
    // The small "s" is not the "S" that means active, so the box ends up unticked although the
    // last save had ticked it.
    EXPECT_FALSE(w.chkAtivo->isChecked());

    // Delete: the question, every row of the address, the entry kept.
    boxes_.Answer(platform::vbYes);
    Key(w, "Deletar");
    EXPECT_EQ(boxes_.Shown().last().title, "Pergunta");
    // The row that is left shows the small "s" from the update above, not the "S" it was first
    // saved with.
    EXPECT_EQ(Recipients(), QStringList{QString::fromUtf8("JOÃO D'ÁVILA|joao@x.com|s")});
    EXPECT_EQ(w.txEmail->text(), "maria@x.com");
    // Deleting left the address in the entry, so this second press looks for a row that is gone.
    Key(w, "Deletar");
    EXPECT_EQ(boxes_.Texts().last(), QString::fromUtf8("Código não encontrado na tabela."));
    // With the entry emptied, the next delete has no address to work on and gets a different
    // message from the one for an unknown address.
    Key(w, "Limpar");
    Key(w, "Deletar");
    EXPECT_TRUE(boxes_.Texts().last().startsWith(QString::fromUtf8("Nenhum email selecionado para deleção.")));
    EXPECT_EQ(w.txtNome->text(), "");
    Key(w, "Sair");
    EXPECT_FALSE(w.IsLoaded());
}

TEST_P(SettingsWindows, OneNewRecipientSavedOnTwoWorkstationsAtOnceIsOneRow) {
    // Each round a new address added on both at once: one row, the other save told of it.
    const int rounds = 100;
    const auto email = [](int round) { return QStringLiteral("race%1@transportadora.com.br").arg(round); };
    // InsertRecipient returns an empty list when it added the row, and otherwise the recipients it
    // found under that address. The two outcomes are turned into words so that they can be
    // counted. The names differ by side, the address does not.
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int side) {
        const QList<QString> found = schedules::InsertRecipient(c, QStringLiteral("LADO %1").arg(side), email(round), true);
        return found.isEmpty() ? QStringLiteral("inserted") : QStringLiteral("found");
    });
    for (int round = 0; round < rounds; ++round) {
        EXPECT_EQ(One("select count(*) from tabbip where bp_email = ?", {email(round)}), "1") << round;
        // The results of one side come first and those of the other follow, so round 7 is found at
        // 7 and at 107. Exactly one of the two must have inserted. The row count alone would not
        // show that the other side was told.
        EXPECT_EQ(QStringList({got[round], got[rounds + round]}).count("inserted"), 1) << round;
    }
}

TEST_P(SettingsWindows, KeyFiltersChangeOnlyTypedLetters) {
    frmCadEmail w;
    w.LoadForm();
    w.show();
    // Typed through the local helper because of the accents. The name box turns letters into
    // capitals and leaves the blank and the digit alone.
    Type(w.txtNome, QString::fromUtf8("joão ç1"));
    EXPECT_EQ(w.txtNome->text(), QString::fromUtf8("JOÃO Ç1"));
    // The address box works the other way, into small letters, including the accented É. The user
    // box further down has no filter.
    Type(w.txEmail, QString::fromUtf8("Ana.ÉB@X.com"));
    EXPECT_EQ(w.txEmail->text(), QString::fromUtf8("ana.éb@x.com"));
    QTest::keyClicks(w.txtUsuario, "Conta");
    EXPECT_EQ(w.txtUsuario->text(), "Conta");
}

TEST_P(SettingsWindows, AlertMailOfTheSchedulerUsesWhatWasSaved) {
    // The account goes inside TLS: the server offers STARTTLS.
    testsupport::SmtpTestServer smtp({.offerStartTls = true, .user = "conta@empresa.com", .password = "s'3nha"});
    // Points the mail client at the test server's certificate authority, without which the TLS
    // connection could not be verified.
    AlertMailCaFile = smtp.CaFile();
    {
        frmCadEmail w;
        w.LoadForm();
        // The leading blank is there on purpose: the address only works for the connection below
        // if the window trimmed it.
        w.txtSMTP->setText(" " + smtp.Address());
        w.txtFROM->setText("alertas@empresa.com");
        w.txtUsuario->setText("conta@empresa.com");
        w.txtSenha->setText("s'3nha");
        testsupport::Click(w.Command1);
        Recipient(w, "ATIVO", "ativo@x.com", true);
        // Saved like the other one but inactive, so it must not be among the recipients of the
        // mail.
        Recipient(w, "INATIVO", "inativo@x.com", false);
    }
    // The scheduler's start writes the server and the sender; each alert reads the log-on
    // and goes to the active recipients.
    db::Recordset rs = MainConnection.Execute("select pa_email_smtp, pa_email_from from parametros");
    WriteMailSettings(rs.Field(0).ToString(), rs.Field(1).ToString());
    rs.Close();
    // Short limits, in milliseconds, so that a connection that hangs fails the test within
    // seconds.
    AlertMailConnectTimeoutMs = 2000;
    AlertMailTotalTimeoutMs = 4000;
    LoadAlertRecipients();
    QString to;
    // Joins the loaded addresses with commas, the form in which SendCdoMail takes several
    // recipients.
    for (const AlertRecipient& r : AlertRecipients) to += (to.isEmpty() ? "" : ",") + r.address;
    QString reason;
    EXPECT_TRUE(SendCdoMail(to, "corpo", "assunto", &reason)) << reason.toStdString();
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].from, "alertas@empresa.com");
    EXPECT_EQ(smtp.Mails()[0].user, "conta@empresa.com");
    EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{"ativo@x.com"});
    // The settings, time limits and recipients used above are globals, so they are reset for the
    // tests that follow.
    ResetSchedulerState();
}

// Esc in the window closes it as its cancel button does: nothing is saved.
TEST_P(SettingsWindows, CleanupSettingEscClosesWithoutSaving) {
    // Known values for the two columns, both different from what is chosen below, so a save by
    // mistake would be noticed.
    cn().ExecuteNonQuery("update parametros set pa_LimpEnvia_Ativo = 'N', pa_LimpEnvia_tempo = '24'");
    frmConfDtLimpezaEnvia w;
    w.ShowForm();
    w.chkAtivado->setChecked(true);
    w.cmbMes->setCurrentIndex(1);
    // Sent to the combo box and not to the window: Esc must also close the window when the focus
    // is inside one of its controls.
    QTest::keyClick(w.cmbMes, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
    // Flag and months are joined into one string, so "N24" stands for N and 24.
    EXPECT_EQ(One("select pa_LimpEnvia_Ativo from parametros") + One("select pa_LimpEnvia_tempo from parametros"), "N24");
}

TEST_P(SettingsWindows, CleanupSettingLoadRulesAndSave) {
    cn().ExecuteNonQuery("update parametros set pa_LimpEnvia_Ativo = 's', pa_LimpEnvia_tempo = '24'");
    {
        frmConfDtLimpezaEnvia w;
        w.LoadForm();
        // The flag is compared in its exact form: a small "s" loads as unticked.
        EXPECT_FALSE(w.chkAtivado->isChecked());
        // 24 is not among the twelve entries of the list, yet the stored value is shown and not
        // replaced by one of them.
        EXPECT_EQ(w.cmbMes->currentText(), "24");
        EXPECT_EQ(w.cmbMes->count(), 12);
        // Typed into the focused box, a month is discarded: the text stays as loaded.
        w.show();
        w.activateWindow();
        // The window gets active and takes the focus only through later events. Without both
        // waits, the key could be sent before the box has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.cmbMes->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.cmbMes->hasFocus(); }, 2000));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_EQ(w.cmbMes->currentText(), "24");
        // Unticked: the text is stored as it shows.
        testsupport::Click(w.cmdGravar);
        EXPECT_EQ(boxes_.Texts().last(), schedules::kCleanupSaved);
        EXPECT_FALSE(w.IsLoaded());
        // The small "s" has become "N", since saving writes the state of the box. The 24 passes
        // because the months are not checked while the clean-up is off.
        EXPECT_EQ(One("select pa_LimpEnvia_Ativo from parametros") + One("select pa_LimpEnvia_tempo from parametros"), "N24");
    }
    // Ticked: only the list's months pass.
    for (const char* months : {"24", "", "0", " 3", "ab"}) {
        cn().ExecuteNonQuery("update parametros set pa_LimpEnvia_Ativo = 'S', pa_LimpEnvia_tempo = ?", {QString(months)});
        frmConfDtLimpezaEnvia w;
        w.LoadForm();
        EXPECT_TRUE(w.chkAtivado->isChecked());
        boxes_.Clear();
        testsupport::Click(w.cmdGravar);
        EXPECT_EQ(boxes_.Texts(), QStringList{schedules::kCleanupPeriodMissing}) << months;
        EXPECT_EQ(boxes_.Shown()[0].title, "Mervan");
        EXPECT_TRUE(w.IsLoaded());
        // A refused save leaves the window open and the stored value exactly as it was, the blank
        // in " 3" included.
        EXPECT_EQ(One("select pa_LimpEnvia_tempo from parametros"), months);
    }
    frmConfDtLimpezaEnvia w;
    w.LoadForm();
    // The database still has "S" and "ab" from the last round. Choosing the second entry, "2", is
    // all that is needed for the save to pass.
    w.cmbMes->setCurrentIndex(1);
    testsupport::Click(w.cmdGravar);
    EXPECT_EQ(One("select pa_LimpEnvia_Ativo from parametros") + One("select pa_LimpEnvia_tempo from parametros"), "S2");
}

TEST_P(SettingsWindows, SchedulerCleanupDeletesOnlyWhatIsOlderThanTheSavedMonths) {
    ASSERT_TRUE(QDir(home_->Path()).mkpath("ENVIA"));
    // Creates a file in ENVIA and sets its date back by the given number of days. Noon is used so
    // that the file's day does not shift with small differences in time.
    auto file = [&](const QString& name, int daysOld) {
        home_->Write("ENVIA/" + name, "x");
        QFile f(home_->File("ENVIA/" + name));
        // Qt can only set the time of a file that is open. It is opened without truncating, after
        // the content has been written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate::currentDate().addDays(-daysOld), QTime(12, 0)), QFileDevice::FileModificationTime);
    };
    // The two ages lie two days on either side of the 60-day limit, so the test does not hang on
    // how the limit day itself is treated.
    file("velho.zip", 62);
    file("novo.zip", 58);
    {
        frmConfDtLimpezaEnvia w;
        w.LoadForm();
        w.chkAtivado->setChecked(true);
        w.cmbMes->setCurrentIndex(1);  // "2": 60 days
        testsupport::Click(w.cmdGravar);
    }
    // Nothing is passed in: the purge has to take the flag and the months from what the window has
    // just saved.
    PurgeSendReceiveFolders();
    EXPECT_FALSE(QFile::exists(home_->File("ENVIA/velho.zip")));
    EXPECT_TRUE(QFile::exists(home_->File("ENVIA/novo.zip")));
    ResetSchedulerState();
}

TEST_P(SettingsWindows, SizeLineOfTheSendFolder) {
    // A separate window for the state without a folder, since the size line is worked out on
    // loading. The missing folder gives an empty line, not an error or a zero.
    frmConfDtLimpezaEnvia empty;
    empty.LoadForm();
    EXPECT_EQ(empty.lbltamanho->text(), "");  // no ENVIA yet
    // Created as "Envia", not "ENVIA", so the folder has to be found whatever the case of its
    // letters, even on a case-sensitive file system.
    ASSERT_TRUE(QDir(home_->Path()).mkpath("Envia/sub"));
    // The two sizes add up to 1000 + 1048 = 2048 bytes, exactly 2 KBytes, which gives the "2,00"
    // in the text.
    home_->Write("Envia/a.txt", QByteArray(1000, 'a'));
    home_->Write("Envia/b.txt", QByteArray(1048, 'b'));
    // The hidden file, the file in the subfolder and the link must all be left out. Each of them
    // would raise the count above 2 and change the size.
    home_->Write("Envia/.oculto", QByteArray(5000, 'c'));
    home_->Write("Envia/sub/c.txt", QByteArray(5000, 'c'));
    ASSERT_TRUE(QFile::link(home_->File("Envia/a.txt"), home_->File("Envia/link.txt")));
    frmConfDtLimpezaEnvia w;
    w.LoadForm();
    EXPECT_EQ(w.lbltamanho->text(),
              QString::fromUtf8("Exitem 2,00 KBytes utilizados neste diretório. No total de 2 Arquivos."));
}
