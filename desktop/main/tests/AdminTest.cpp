// The administration windows on both kinds of database: the user editor through its
// controls, the system properties and who may open them.
#include "MervanWinFixture.h"

#include "Entries.h"
#include "Logon.h"
#include "PropertiesLogic.h"
#include "Propriedadesfrm.h"
#include "UserPassword.h"
#include "UsuariosFrm.h"
#include "UsuariosLogic.h"
#include "TwoWorkstations.h"

#include <QTest>

using mainwin::InsertUser;
using mainwin::InsuredRestriction;
using mainwin::MayOpenProperties;
using mainwin::NotAuthorisedMessage;
using mainwin::OpenEntry;
using mainwin::OpenPropertiesWindow;
using mainwin::PlugEntry;
using mainwin::Propriedadesfrm;
using mainwin::RunLogon;
using mainwin::SaveProperties;
using mainwin::SetInsuredPartiesOpener;
using mainwin::StoreProperties;
using mainwin::UserRights;
using mainwin::UserSaveResult;
using mainwin::UsuariosFrm;

using dbtest::InstalledDb;
using platform::vbNo;
using platform::vbYes;

namespace {

// The windows and the log-on work on the global MainConnection, while the helpers below check the
// stored rows through cn().
class Admin : public MervanWinTest {
protected:
    void SetUp() override
    {
        MervanWinTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the database is used.
        if (IsSkipped()) return;
        MainConnection.Open(db_->ConnectionString());
    }
    qint64 Users(const QString& name)
    {
        return cn().Execute("select count(*) from usuarios where us_usuario = ?", {name})[0].ToInt64();
    }
    // The column name is joined into the statement because a name cannot be bound as a parameter;
    // pass only fixed names. A missing row and an empty value both come back as an empty string.
    QString Stored(const QString& column, const QString& name)
    {
        auto rs = cn().Execute("select " + column + " from usuarios where us_usuario = ?", {name});
        return rs.Eof() ? QString() : rs[0].ToString();
    }
    // Tries a real log-on with the global connection closed beforehand. It is opened again if the
    // attempt leaves it closed, because an open window still needs it for its next save. A
    // successful log-on also sets UserRights, which the callers check afterwards.
    bool LogsOn(const QString& name, const QString& password)
    {
        MainConnection.Close();
        platform::NoProgress none;
        const bool ok = RunLogon({name, password}, none).ok;
        if (!MainConnection.IsOpen()) MainConnection.Open(db_->ConnectionString());
        return ok;
    }
    // Sends key strokes instead of setting the text, so the box's own limits apply. Each box is
    // cleared first, as typing would add to what is there.
    void Type(UsuariosFrm& w, const QString& name, const QString& password)
    {
        w.txtUsuario->clear();
        QTest::keyClicks(w.txtUsuario, name);
        w.txtSenha->clear();
        QTest::keyClicks(w.txtSenha, password);
    }
};

TEST_P(Admin, UsersAreAddedChangedAndDeletedThroughTheControlsEachQuestionBothWays)
{
    // Sets the base password before the window is used. The test then follows one user, MARIA,
    // from insertion to deletion, so each part builds on the rows the part before it left.
    Settings({"BASEPASSWORD = Inicial#1"});
    UsuariosFrm w;
    w.ShowForm();
    // Inclusão answered No writes nothing; Yes writes the hash and the letters.
    Type(w, "MARIA", "segredo-1");
    w.SetRights("STI");
    // The answer must be given before the click, because the question is asked and answered while
    // the click is being handled.
    boxes_->Answer(vbNo);
    QTest::mouseClick(w.cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(boxes_->Texts(), QStringList{QString::fromUtf8(mainwin::usermsg::kConfirmInsert)});
    EXPECT_EQ(Users("MARIA"), 0);
    boxes_->Answer(vbYes);
    QTest::mouseClick(w.cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(Users("MARIA"), 1);
    // The stored password must have the form of a hash and must not contain the typed text, and
    // the log-on further down shows that the hash matches it.
    EXPECT_TRUE(schema::IsPasswordHash(Stored("us_senha", "MARIA")));
    EXPECT_FALSE(Stored("us_senha", "MARIA").contains("segredo-1"));
    EXPECT_EQ(Stored("us_perminew", "MARIA"), "STI");
    EXPECT_EQ(Stored("us_acertaPermi", "MARIA"), "OK");
    EXPECT_TRUE(w.txtSenha->text().isEmpty());
    EXPECT_TRUE(w.lstUsuarios->findItems("MARIA", Qt::MatchExactly).size() == 1);
    ASSERT_TRUE(LogsOn("MARIA", "segredo-1"));
    EXPECT_EQ(UserRights, "STI");

    // Picking a user shows its letters, never its password.
    w.lstUsuarios->setCurrentRow(w.lstUsuarios->row(w.lstUsuarios->findItems("MARIA", Qt::MatchExactly)[0]));
    // Picking the row fills the name and the rights but leaves the password box empty. The first
    // alteration below relies on that empty box to keep the password.
    EXPECT_EQ(w.txtUsuario->text(), "MARIA");
    EXPECT_TRUE(w.txtSenha->text().isEmpty());
    EXPECT_EQ(w.Rights(), "STI");

    // Alteração: No changes nothing; Yes with an empty box keeps the password; a typed one
    // replaces it.
    const QString hash = Stored("us_senha", "MARIA");
    w.SetRights("CU");
    // Drops the texts of the earlier questions, so the comparison below sees this click's question
    // alone.
    boxes_->Clear();
    boxes_->Answer(vbNo);
    QTest::mouseClick(w.cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(boxes_->Texts(), QStringList{QString::fromUtf8(mainwin::usermsg::kConfirmUpdate)});
    EXPECT_EQ(Stored("us_perminew", "MARIA"), "STI");
    boxes_->Answer(vbYes);
    QTest::mouseClick(w.cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(Stored("us_perminew", "MARIA"), "CU");
    // The same stored string as before shows that an empty box leaves the password column alone,
    // although the rights changed from STI to CU.
    EXPECT_EQ(Stored("us_senha", "MARIA"), hash);
    Type(w, "MARIA", "outra-2");
    boxes_->Answer(vbYes);
    QTest::mouseClick(w.cmdAlterar, Qt::LeftButton);
    // The old password must fail as well as the new one work; otherwise a save that ignored the
    // typed password would go unnoticed.
    EXPECT_FALSE(LogsOn("MARIA", "segredo-1"));
    EXPECT_TRUE(LogsOn("MARIA", "outra-2"));
    EXPECT_EQ(UserRights, "CU");

    // Exclusão: No keeps the user, Yes deletes its row only.
    boxes_->Clear();
    boxes_->Answer(vbNo);
    QTest::mouseClick(w.cmdExcluir, Qt::LeftButton);
    EXPECT_EQ(boxes_->Texts(), QStringList{QString::fromUtf8(mainwin::usermsg::kConfirmDelete)});
    EXPECT_EQ(Users("MARIA"), 1);
    boxes_->Answer(vbYes);
    QTest::mouseClick(w.cmdExcluir, Qt::LeftButton);
    EXPECT_EQ(Users("MARIA"), 0);
    EXPECT_TRUE(w.lstUsuarios->findItems("MARIA", Qt::MatchExactly).isEmpty());
    w.Unload();
}

TEST_P(Admin, NamesAreRefusedBeforeAnyQuestion)
{
    // Inserted directly with a plain 'x' as password, since only the name matters for the
    // duplicate case below.
    cn().ExecuteNonQuery("insert into usuarios (us_usuario, us_senha, us_perminew, us_acertaPermi) values ('JOAO', 'x', 'C', 'OK')");
    UsuariosFrm w;
    w.ShowForm();
    EXPECT_EQ(w.txtUsuario->maxLength(), 15);
    // Each case names its button through a pointer to member, so one loop can click the insert,
    // change and delete buttons of the same window.
    const struct {
        const char* name;
        QPushButton* UsuariosFrm::*button;
        const char* message;
    } cases[] = {
        {"", &UsuariosFrm::cmdIncluir, mainwin::usermsg::kBlankName},
        {"   ", &UsuariosFrm::cmdAlterar, mainwin::usermsg::kBlankName},
        {"", &UsuariosFrm::cmdExcluir, mainwin::usermsg::kBlankName},
        {"JOAO", &UsuariosFrm::cmdIncluir, mainwin::usermsg::kDuplicate},
    };
    for (const auto& c : cases) {
        boxes_->Clear();
        w.txtUsuario->setText(QString::fromUtf8(c.name));
        QTest::mouseClick(w.*(c.button), Qt::LeftButton);
        // No answer is prepared, and the list must hold just the refusal, so a confirmation asked
        // before or after it would fail the case.
        EXPECT_EQ(boxes_->Texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
    EXPECT_EQ(cn().Execute("select count(*) from usuarios")[0].ToInt64(), 1);
    // Typed past 15 characters, the box keeps 15; the routine refuses a longer name.
    w.txtUsuario->clear();
    // Types 17 letters, A to Q, of which A to O stay. The call below bypasses the box with 16
    // letters, so InsertUser has to check the length itself.
    QTest::keyClicks(w.txtUsuario, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(w.txtUsuario->text(), "ABCDEFGHIJKLMNO");
    EXPECT_FALSE(InsertUser(cn(), {"ABCDEFGHIJKLMNOP", "x", "C"}).ok);
    w.Unload();
}

TEST_P(Admin, TheSameNewUserSavedOnTwoWorkstationsAtOnceIsStoredOnce)
{
    // Each round both save the same new name with their own password: one is stored, the
    // other save is refused as a duplicate.
    const int rounds = 100;
    // Results come back as one list, first side 0 for all rounds, then side 1. With 100 rounds,
    // round 3 is at got[3] and got[103].
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [](db::Connection& c, int round, int) {
        const UserSaveResult r =
            InsertUser(c, {QStringLiteral("RACE%1").arg(round), QStringLiteral("Senha#%1").arg(round), "C"});
        return r.ok ? QStringLiteral("ok") : r.message;
    });
    for (int round = 0; round < rounds; ++round) {
        EXPECT_EQ(Users(QStringLiteral("RACE%1").arg(round)), 1) << round;
        // Either side may win, so the pair is sorted before comparing. The expected order relies
        // on the duplicate message sorting before the lower-case "ok".
        QStringList both{got[round], got[rounds + round]};
        both.sort();
        EXPECT_EQ(both, (QStringList{QString::fromUtf8(mainwin::usermsg::kDuplicate), "ok"})) << round;
    }
}

TEST_P(Admin, RightBoxesGiveTheLettersInOrder)
{
    UsuariosFrm w;
    // The letters follow a fixed order, CSTLAMUI, whatever order the boxes are ticked in: users,
    // log and query ticked in turn give TLU, not ULT.
    const struct {
        std::vector<QCheckBox* UsuariosFrm::*> ticked;
        const char* letters;
    } cases[] = {
        {{}, ""},
        {{&UsuariosFrm::chkExportacao, &UsuariosFrm::chkConexao}, "CI"},
        {{&UsuariosFrm::chkUsuarios, &UsuariosFrm::chkLog, &UsuariosFrm::chkConsultar}, "TLU"},
        {{&UsuariosFrm::chkConfConexao, &UsuariosFrm::chkConfRemoto, &UsuariosFrm::chkSelecionar}, "SAM"},
        {{&UsuariosFrm::chkConexao, &UsuariosFrm::chkSelecionar, &UsuariosFrm::chkConsultar, &UsuariosFrm::chkLog,
          &UsuariosFrm::chkConfRemoto, &UsuariosFrm::chkConfConexao, &UsuariosFrm::chkUsuarios,
          &UsuariosFrm::chkExportacao},
         "CSTLAMUI"},
    };
    for (const auto& c : cases) {
        w.SetRights({});
        for (auto box : c.ticked) (w.*box)->setChecked(true);
        EXPECT_EQ(w.Rights(), c.letters);
        // Clears the boxes before setting them from the letters; ticks left from the first half
        // would otherwise hide a SetRights that does nothing.
        w.SetRights(QString());
        w.SetRights(c.letters);
        EXPECT_EQ(w.Rights(), c.letters);
    }
}

TEST_P(Admin, InsuredPartiesButtonFollowsTheRestrictionAtEachActivation)
{
    int opened = 0;
    // Replaces the global opener with a counter that refers to a local variable, so it must be
    // taken out again before the test returns.
    SetInsuredPartiesOpener([&](QWidget*) { ++opened; });
    UsuariosFrm w;
    InsuredRestriction = "N";
    w.ShowForm();
    EXPECT_TRUE(w.cmdSegurados->isVisible());
    EXPECT_FALSE(w.cmdSegurados->isEnabled());
    // The restriction changes while the window is hidden, and showing it again brings the new
    // activation that has to pick the value up.
    w.HideForm();
    InsuredRestriction = "S";
    w.ShowForm();
    EXPECT_TRUE(w.cmdSegurados->isEnabled());
    QTest::mouseClick(w.cmdSegurados, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    w.Unload();
    SetInsuredPartiesOpener({});
}

TEST_P(Admin, PropertiesShowStoredValuesAndSaveTicks)
{
    // Only "N" unticks a box, with or without a trailing blank. Null, an empty string and an
    // unknown letter such as "x" all count as ticked.
    const struct {
        platform::Value stored;
        bool ticked;
    } reads[] = {{"N", false}, {"S", true}, {platform::Value::Null(), true}, {"", true}, {"x", true}, {"N ", false}};
    for (const auto& r : reads) {
        Params("pa_averba = ?, pa_vercxpostal = ?, pa_envialogs = ?, pa_userseg = ?", {r.stored, r.stored, r.stored, r.stored});
        // A new window for each value, so no tick is carried over from the value before.
        Propriedadesfrm w;
        w.LoadForm();
        for (QCheckBox* c : {w.chkAverba, w.chkVerCxPostal, w.chkEnviaLogs, w.chkUserSeg})
            EXPECT_EQ(c->isChecked(), r.ticked) << r.stored.ToString().toStdString();
    }
    Propriedadesfrm w;
    w.LoadForm();
    w.chkAverba->setChecked(true);
    w.chkVerCxPostal->setChecked(false);
    w.chkEnviaLogs->setChecked(true);
    w.chkUserSeg->setChecked(true);
    // Called directly instead of clicked, to get its result: true means the properties were saved.
    ASSERT_TRUE(w.cmdGravar_Click());
    EXPECT_EQ(Param("pa_averba"), "S");
    EXPECT_EQ(Param("pa_vercxpostal"), "N");
    EXPECT_EQ(Param("pa_envialogs"), "S");
    EXPECT_EQ(Param("pa_userseg"), "S");
    // The global value has to follow the save at once, as the user editor reads it at its next
    // activation.
    EXPECT_EQ(InsuredRestriction, "S");
    w.chkUserSeg->setChecked(false);
    ASSERT_TRUE(w.cmdGravar_Click());
    EXPECT_EQ(Param("pa_userseg"), "N");
    EXPECT_EQ(InsuredRestriction, "N");
    // Two saves have been made by now, and the count shows that they changed the existing row and
    // added none.
    EXPECT_EQ(cn().Execute("select count(*) from parametros")[0].ToInt64(), 1);

    // An empty table gets the one row.
    cn().ExecuteNonQuery("delete from parametros");
    // The four flags go in the order of the columns read below, so false, true, false, true become
    // N, S, N, S.
    SaveProperties(cn(), {false, true, false, true});
    auto rs = cn().Execute("select pa_averba, pa_vercxpostal, pa_envialogs, pa_userseg from parametros");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(QStringList({rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString()}),
              QStringList({"N", "S", "N", "S"}));
    // Moving past the first row must reach the end, which proves that the save inserted exactly
    // one.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_P(Admin, PropertiesSavedOnTwoWorkstationsAtOnceOnAnEmptyTableAreOneRow)
{
    // Each round the table emptied and both save their properties at once: one row.
    const int rounds = 100;
    cn().ExecuteNonQuery("delete from parametros");
    QList<qint64> rows;
    dbtest::RaceOnTwoConnections(
        *db_, rounds,
        [](db::Connection& c, int, int side) {
            // The two sides save opposite values, side 0 true, false and side 1 false, true, so
            // they are different saves. Which one lasts is left open; only the number of rows
            // counts.
            StoreProperties(c, {side == 0, side == 1, false, false});
            return QStringLiteral("saved");
        },
        [&](int) {
            // Counts the rows of the finished round and empties the table again, so that the next
            // round also starts without a row to update.
            rows << cn().Execute("select count(*) from parametros")[0].ToInt64();
            cn().ExecuteNonQuery("delete from parametros");
        });
    // Expects a list of 100 ones, so a round that left no row or two rows shows up at its own
    // position.
    EXPECT_EQ(rows, QList<qint64>(rounds, 1));
}

TEST_P(Admin, PropertiesOpenOnlyForBaseOrTheUsersRight)
{
    // The entries table is global, so the window is plugged in for this test and taken out at its
    // end.
    PlugEntry(mainwin::entrykey::kProperties, OpenPropertiesWindow);
    // BASE gets in without any letter, and anyone else needs U: CSTLAMI is every letter except
    // that one. The ADMIN case shows that no other name is privileged by itself.
    const struct {
        const char* user;
        const char* rights;
        bool opens;
    } cases[] = {{"BASE", "", true}, {"MARIA", "CU", true}, {"MARIA", "CSTLAMI", false}, {"ADMIN", "", false}};
    for (const auto& c : cases) {
        CurrentUser = c.user;
        UserRights = c.rights;
        boxes_->Clear();
        EXPECT_EQ(MayOpenProperties(), c.opens) << c.user << " " << c.rights;
        // Only refusals go through OpenEntry, which must then show the message. For an allowed
        // user it would open the window, so there only the decision is checked.
        if (!c.opens) {
            OpenEntry(mainwin::entrykey::kProperties, nullptr);
            EXPECT_EQ(boxes_->Texts(), QStringList{NotAuthorisedMessage()});
        }
    }
    PlugEntry(mainwin::entrykey::kProperties, {});
}

// Runs every test above once for each of the two kinds of database.
INSTANTIATE_TEST_SUITE_P(Kinds, Admin, ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access),
                         KindParamName);

} // namespace
