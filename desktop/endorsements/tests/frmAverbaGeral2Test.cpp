// The endorsement grid window offscreen, its message boxes answered by the script: the
// toolbar by selection shape and user, filter, sort in the database, freeze with its
// border, hide, opening a record by position with its key guard, the first screen before
// the count, the next block read ahead, "Localizar" in the database and its cancel, the
// national record view's states and moves, and a restricted user who never sees another
// party's endorsement; on PostgreSQL and the file database.
#include "Clicks.h"
#include "EndorsementBrowser.h"
#include "EndorsementSearch.h"
#include "Entries.h"
#include "GridTools.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "frmAverbaGeral2.h"
#include "frmLocalizar2.h"
#include "frmVerAverbacao.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <gtest/gtest.h>

using endorsements::BrowseRecordset;
using endorsements::ComposeSearch;
using endorsements::EndorsementRecordState;
using endorsements::EndorsementRecordView;
using endorsements::GridQueryDone;
using endorsements::PegaDescTpMerc;
using endorsements::ResetEndorsementBrowser;
using endorsements::SearchCondition;
using endorsements::SearchInput;
using endorsements::SearchOutcome;
using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;
using endorsements::frmAverbaGeral2;
using endorsements::frmVerAverbacao;

using mainwin::InsuredRestriction;
using mainwin::NotAuthorisedMessage;
using mainwin::ResetProgramState;
using mainwin::UserRights;

using platform::Grid;
using platform::Value;

namespace {

const QString kBoxA = "40011111", kCgcA = "11111111000111";
const QString kBoxB = "40022222", kCgcB = "22222222000122";
constexpr int kRowsA = 120, kRowsB = 30;

class frmAverbaGeral2Test : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        ResetEndorsementBrowser();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        kind_ = GetParam() == dbtest::InstalledDb::Kind::Access ? DbKind::Access : DbKind::PostgreSql;
        MainConnection.Open(db_->ConnectionString());
        db::Connection& cn = MainConnection;
        for (const auto& [name, box, cgc] : {std::tuple{"Agro", kBoxA, kCgcA}, std::tuple{"Bravo", kBoxB, kCgcB}})
            cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                               {name, box, cgc});
        cn.ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) values (?, ?, ?)",
                           {"ana", kBoxA, kCgcA});
        QList<QList<Value>> rows;
        auto add = [&](const QString& box, const QString& cgc, int i) {
            const QDate day(2024, 2, 1 + i % 28);
            rows.append({"1", QString("%1").arg(i, 6, 10, QChar('0')), cgc, box, box + cgc, day, "01", "1", day,
                         i % 3 == 0 ? Value("S") : Value("N"), "54", "Trans"});
        };
        for (int i = 1; i <= kRowsA; ++i) add(kBoxA, kCgcA, i);
        for (int i = 1; i <= kRowsB; ++i) add(kBoxB, kCgcB, 1000 + i);
        cn.WriteRows("averbacao",
                     {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_filial",
                      "av_tipo_docto", "av_dt_emb", "av_status", "av_ramo", "av_transportadora"},
                     rows);
        CurrentUser = "BASE";
        UserRights = "CSTLAMUI";
        InsuredRestriction = "S";
        frmAverbaGeral2::SetRecordViewOpener(true, [this](QWidget*) {
            opened_ << BrowseRecordset->Field("av_numero").ToString();
        });
    }
    void TearDown() override {
        frmAverbaGeral2::SetFindLimitsForTests(-1, -1);
        if (w_) w_->Unload();
        w_.reset();
        frmAverbaGeral2::SetRecordViewOpener(true, {});
        ResetEndorsementBrowser();
        MainConnection.Close();
        ResetProgramState();
    }
    // The search of February for the given user and party (A: Agro, else Bravo).
    void Search(const QString& user, bool partyA = true) {
        SearchInput in;
        in.startText = "01/02/2024";
        in.endText = "29/02/2024";
        in.gridTerminal = partyA ? kBoxA : kBoxB;
        in.gridCnpj = partyA ? kCgcA : kCgcB;
        in.user = user;
        in.insuredRestriction = "S";
        const SearchOutcome s = ComposeSearch(in, kind_);
        ASSERT_TRUE(s.ok);
        SearchCondition = s.condition;
        GridQueryDone = false;
    }
    frmAverbaGeral2& Open() {
        w_ = std::make_unique<frmAverbaGeral2>();
        w_->ShowForm();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w_->VS->CellText(1, 1).isEmpty(); }, 3000))
            << boxes_.Texts().join("|").toStdString();
        Counted();
        return *w_;
    }
    // The count of a result larger than a block comes after the first screen: waits for it.
    void Counted() {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !BrowseRecordset || (BrowseRecordset->KnownCount() >= 0 && w_->VS->MaxRows() == BrowseRecordset->KnownCount());
        }, 5000));
    }
    void Press(const QString& key) {
        w_->GridBrowserToolbar(w_->Toolbar1->Button(key));
        Counted();
    }
    void Toggle(const QString& key, bool pressed) {
        w_->Toolbar1->Button(key)->SetValue(pressed ? platform::tbrPressed : platform::tbrUnpressed);
        Press(key);
    }
    // Every row's text in a column, fetched through the grid's own request.
    QStringList Column(int col) {
        Grid& vs = *w_->VS;
        int loaded = 0;
        bool top = false, bottom = false;
        vs.QueryData()(1, vs.MaxRows(), loaded, 1, top, bottom);
        QStringList out;
        for (int r = 1; r <= vs.MaxRows(); ++r) out << vs.CellText(col, r);
        return out;
    }

    static QSet<QString> Distinct(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    DbKind kind_ = DbKind::PostgreSql;
    std::unique_ptr<frmAverbaGeral2> w_;
    QStringList opened_;
};

TEST_P(frmAverbaGeral2Test, ToolbarByUserAndSelectionShape) {
    struct Case { const char* user; const char* rights; bool exporta, limpar; };
    const Case cases[] = {{"BASE", "CSTLAMUI", true, true}, {"base", "CSTLAMUI", true, false},
                          {"BASE", "CST", false, true}, {"ana", "CST", false, false}};
    for (const Case& c : cases) {
        CurrentUser = c.user;
        UserRights = c.rights;
        Search("BASE");
        frmAverbaGeral2& w = Open();
        EXPECT_EQ(w.Toolbar1->Count(), 21);
        EXPECT_EQ(w.Toolbar1->Button(3)->Key(), "Consulta");
        EXPECT_EQ(w.Toolbar1->Button(21)->Key(), "Print");
        for (const char* hidden : {"Inclusão", "Alteração", "Delete"})
            EXPECT_FALSE(w.Toolbar1->Button(QString::fromUtf8(hidden))->Visible()) << hidden;
        EXPECT_EQ(w.Toolbar1->Button("Exporta")->Visible(), c.exporta) << c.user << c.rights;
        EXPECT_EQ(w.Toolbar1->Button("Limpar")->Visible(), c.limpar) << c.user;
        EXPECT_EQ(w.VS->MaxRows(), kRowsA);
        int cleanups = 0;
        SetSideWindowOpener(SideWindow::Cleanup, [&](QWidget*) { ++cleanups; });
        boxes_.Clear();
        Press("Limpar");
        EXPECT_EQ(cleanups, c.limpar ? 1 : 0);
        EXPECT_EQ(boxes_.Texts(), c.limpar ? QStringList() : QStringList{NotAuthorisedMessage()});
        // The whole grid selected: nothing works, Close included.
        w.VS->SetSelection(-1, -1, -1, -1);
        Press("Close");
        EXPECT_TRUE(w.IsLoaded());
        w.VS->SetActiveCell(2, 2);
        Press("Close");
        EXPECT_FALSE(w.IsLoaded());
        w_.reset();
    }
}

TEST_P(frmAverbaGeral2Test, FilterSortFreezeAndHide) {
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    vs.SetRow(5);
    vs.SetCol(1);
    EXPECT_TRUE(vs.Lock());
    // A header click, then Filtro: only the toggle.
    w.VS_Click(1, 0);
    Toggle("Filtro", true);
    EXPECT_EQ(vs.MaxRows(), kRowsA);
    // The party's name: the toggle only.
    w.VS_Click(1, 2);
    vs.SetActiveCell(1, 2);
    Toggle("Filtro", false);
    Toggle("Filtro", true);
    EXPECT_EQ(vs.MaxRows(), kRowsA) << "the insured party's name never filters";
    Toggle("Filtro", false);
    // A shipment day: the rows of that day.
    const QStringList allDays = Column(8);
    const QString day = allDays[2];
    vs.SetActiveCell(8, 3);
    Toggle("Filtro", true);
    EXPECT_TRUE(w.FilterOn);
    const int filtered = vs.MaxRows();
    EXPECT_EQ(filtered, allDays.count(day));
    EXPECT_LT(filtered, kRowsA);
    EXPECT_EQ(Distinct(Column(8)), QSet<QString>{day});
    // A sort keeps the filter: by shipment, latest first, then by number ascending.
    w.VS_Click(8, 0);
    Press("Desc");
    EXPECT_EQ(w.cboFields->currentText(), w.ColumnSet().ColumnTitles[7]);
    EXPECT_EQ(vs.MaxRows(), filtered);
    EXPECT_EQ(Distinct(Column(8)), QSet<QString>{day});
    w.VS_Click(5, 0);
    Press("Asc");
    const QStringList numbers = Column(5);
    QStringList sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(numbers, sorted);
    w.VS_Click(1, 2);
    vs.SetActiveCell(1, 2);
    Toggle("Filtro", false);
    EXPECT_EQ(vs.MaxRows(), kRowsA);
    // Unfiltered, by shipment latest first.
    w.VS_Click(8, 0);
    Press("Desc");
    const QStringList days = Column(8);
    EXPECT_EQ(days.first(), "28/02/2024");
    EXPECT_EQ(days.last(), "01/02/2024");
    // No header and nothing chosen: Asc sorts nothing.
    w.cboFields_Click();
    w.cboFields->setCurrentIndex(-1);
    Press("Asc");
    EXPECT_EQ(vs.MaxRows(), kRowsA);
    // Freeze by header 5: columns 1-5 with the blue border, which rows fetched later have too.
    w.VS_Click(5, 0);
    Toggle("Frozzen", true);
    EXPECT_EQ(vs.ColsFrozen(), 5);
    EXPECT_EQ(vs.CellBorderAt(5, 1), Grid::BorderRight);
    vs.SetActiveCell(5, kRowsA);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vs.CellText(5, kRowsA).isEmpty(); }, 3000));
    EXPECT_EQ(vs.CellBorderAt(5, kRowsA), Grid::BorderRight);
    Toggle("Frozzen", false);
    EXPECT_EQ(vs.ColsFrozen(), 0);
    EXPECT_EQ(vs.CellBorderAt(5, kRowsA), 0);
    // Hide columns 3 to 6; a hidden column does not freeze; RetornaHide shows them.
    vs.SetSelection(3, 2, 6, 2);
    boxes_.Answer(platform::vbYes);
    Press("Hide");
    for (int c = 3; c <= 6; ++c) EXPECT_TRUE(vs.ColHidden(c)) << c;
    w.VS_Click(1, 2);
    w.cboFields->setCurrentIndex(3);
    boxes_.Clear();
    Toggle("Frozzen", true);
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Não é possível congelar esta coluna, ela se encontra escondida.")});
    EXPECT_EQ(w.Toolbar1->Button("Frozzen")->Value(), platform::tbrUnpressed);
    boxes_.Answer(platform::vbYes);
    Press("RetornaHide");
    for (int c = 3; c <= 6; ++c) EXPECT_FALSE(vs.ColHidden(c)) << c;
}

TEST_P(frmAverbaGeral2Test, OpeningARecordByPositionWithItsKeyGuard) {
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    const QString third = vs.CellText(5, 3);
    // Double click, Enter and Consulta open the same record.
    w.VS_DblClick(2, 3);
    vs.SetActiveCell(2, 3);
    QTest::keyClick(&vs, Qt::Key_Return);
    vs.SetActiveCell(4, 3);
    Press("Consulta");
    EXPECT_EQ(opened_, QStringList({third, third, third}));
    // A whole column selected: nothing opens.
    opened_.clear();
    vs.SetSelection(2, -1, 2, -1);
    Press("Consulta");
    w.VS_KeyPress(13);
    EXPECT_TRUE(opened_.isEmpty());
    // A row whose keys no longer match its record: not found.
    vs.SetCellText(5, 3, "999999");
    vs.SetActiveCell(2, 3);
    Press("Consulta");
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Registro não encontrado")});
    EXPECT_EQ(boxes_.Shown().last().title, "Erro");
}

namespace {

// Holds the jobs of the window's own connection back until opened (a count or a search
// that takes long), so a test sees the window while they wait.
class HeldJobs {
public:
    HeldJobs() : state_(std::make_shared<State>()) {
        db::SideConnection::SetJobGateForTests([state = state_] {
            std::unique_lock lock(state->mutex);
            state->waiting = true;
            state->open.wait_for(lock, std::chrono::seconds(20), [&] { return state->opened; });
        });
    }
    ~HeldJobs() {
        Open();
        db::SideConnection::SetJobGateForTests({});
    }
    void Open() {
        std::lock_guard lock(state_->mutex);
        state_->opened = true;
        state_->open.notify_all();
    }
    bool Waiting() {
        std::lock_guard lock(state_->mutex);
        return state_->waiting;
    }

private:
    // Shared with the gate, which the side thread may still be leaving.
    struct State {
        std::mutex mutex;
        std::condition_variable open;
        bool opened = false, waiting = false;
    };
    std::shared_ptr<State> state_;
};

// Once the find's progress shows (on the window or on the find dialog), runs shown and
// presses the progress's Cancelar, as a user waiting for it would.
void CancelFindOnceItsProgressShows(QTimer& cancel, QWidget& window, QWidget& dialog,
                                    const std::function<void()>& shown)
{
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&cancel, &window, &dialog, shown] {
        auto* progress = window.findChild<QProgressDialog*>("FindProgress");
        if (!progress) progress = dialog.findChild<QProgressDialog*>("FindProgress");
        if (!progress || !progress->isVisible()) return;
        cancel.stop();
        shown();
        for (QPushButton* b : progress->findChildren<QPushButton*>())
            if (b->text() == "Cancelar") QTest::mouseClick(b, Qt::LeftButton);
    });
    cancel.start();
}

} // namespace

TEST_P(frmAverbaGeral2Test, TheFirstScreenShowsBeforeTheCount) {
    Search("BASE");
    HeldJobs held;
    w_ = std::make_unique<frmAverbaGeral2>();
    w_->ShowForm();
    Grid& vs = *w_->VS;
    // The first block is on screen while the count waits on the window's own connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vs.CellText(5, 20).isEmpty(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Waiting(); }, 3000));
    EXPECT_EQ(BrowseRecordset->KnownCount(), -1);
    EXPECT_EQ(vs.MaxRows(), 101);  // one row past the block: the grid scrolls on
    const QString first = vs.CellText(5, 1);
    vs.SetActiveCell(5, 20);
    held.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vs.MaxRows() == kRowsA; }, 5000));
    EXPECT_EQ(BrowseRecordset->KnownCount(), kRowsA);
    EXPECT_EQ(vs.CellText(5, 1), first);  // the rows shown stay
    vs.SetActiveCell(5, kRowsA);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vs.CellText(5, kRowsA).isEmpty(); }, 3000));
}

// The block after the one on screen is read on the window's own connection before the grid
// comes to it: paging on shows its rows without a read on the window's connection.
TEST_P(frmAverbaGeral2Test, TheNextBlockIsReadAheadOffTheWindow) {
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    db::PagedRows& rows = BrowseRecordset->Rows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.HeldBlock(1).has_value(); }, 5000));
    const QString windowsLast = rows.LastStatement().sql;
    vs.SetActiveCell(5, kRowsA);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vs.CellText(5, kRowsA).isEmpty(); }, 3000));
    for (int r : {101, 110, kRowsA}) EXPECT_EQ(vs.CellText(5, r), QString("%1").arg(r, 6, 10, QChar('0'))) << r;
    EXPECT_EQ(rows.LastStatement().sql, windowsLast);  // nothing read on the window's connection
}

// "Localizar" over the grid runs in the database: a text beyond the blocks the grid holds
// (accents and letter case compared as the dialog compares them) lands on its row, the
// next search goes on after it, and a search that waits can be cancelled.
TEST_P(frmAverbaGeral2Test, FindBeyondTheLoadedBlocksAndCancel) {
    MainConnection.ExecuteNonQuery("update averbacao set av_transportadora = ? where av_numero in (?, ?)",
                                   {QString::fromUtf8("Rápido Sul"), "000113", "000117"});
    MainConnection.ExecuteNonQuery("update averbacao set av_data_chancela = ? where av_numero = ?", {"05/01/24", "000115"});
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    vs.SetActiveCell(1, 1);
    ASSERT_EQ(vs.HeldRowCount(), 100);  // the first block only
    const int transport = 28, number = 5;
    // A day kept as text: its cells are formed from the column read on the window's own connection.
    const int chancela = 10;
    ASSERT_EQ(w.ColumnSet().Field(transport).toLower(), "av_transportadora");
    ASSERT_EQ(w.ColumnSet().Field(chancela).toLower(), "av_data_chancela");
    // Drives the modal dialog that "Find" opens: each search's column, text, case box, and
    // the active row after it (0 where a message came instead).
    // Every search twice: with the rows just after the start looked at first (here all of
    // them), and by the server's statement alone. A column of few values has each value's
    // cell matched once; of many (here: more than none), it is read in the order piece by
    // piece.
    struct Search { int column; QString text; bool matchCase; int row; int fewValues = -1; };
    const Search searches[] = {
        {transport, QString::fromUtf8("RÁPIDO"), false, 113},   // upper-cased both: found
        {transport, QString::fromUtf8("rápido"), false, 117},   // next after the last match
        {transport, QString::fromUtf8("RÁPIDO"), false, 113},   // wraps round
        {transport, QString::fromUtf8("RÁPIDO"), true, 0},      // as typed: nowhere
        {chancela, "05/01/2024", true, 115},                     // as the grid writes the day
        {chancela, "05/01/2024", true, 115, 0},                  // wraps round, read in pieces
        {number, "000119", true, 119},
    };
    for (const int nearRows : {-1, 0}) {
        SCOPED_TRACE(nearRows);
        QList<int> rows;
        QStringList messages;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmLocalizar2*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            for (const Search& s : searches) {
                dlg->CboColunas->setCurrentIndex(s.column - 1);
                dlg->tLocalizar->setText(s.text);
                frmAverbaGeral2::SetFindLimitsForTests(s.fewValues, nearRows);
                dlg->ChLetras->setChecked(s.matchCase);
                boxes_.Clear();
                QTest::mouseClick(dlg->cmdLocalizar, Qt::LeftButton);
                rows << (boxes_.Texts().isEmpty() ? vs.ActiveRow() : 0);
                messages << boxes_.Texts().join("|");
            }
            QTest::mouseClick(dlg->cmdFechar, Qt::LeftButton);
        });
        Press("Find");
        EXPECT_EQ(rows, (QList<int>{113, 117, 113, 0, 115, 115, 119}));
        EXPECT_EQ(messages.value(3), QString::fromUtf8("Não é possivel localizar os dados correspondentes."));
        EXPECT_EQ(vs.ActiveCol(), 5);
        EXPECT_EQ(vs.CellText(5, 119), "000119");  // its block read when the grid came to it
        EXPECT_EQ(vs.CellText(chancela, 115), "05/01/2024");
    }

    // A search held back on the window's own connection, in a column the server writes and
    // in one whose cells are formed here: its progress shows, Cancelar stops it, the active
    // cell stays and no message comes.
    struct Held { int column; QString text; };
    for (const Held& h : {Held{transport, "Sul"}, Held{chancela, "05/01"}}) {
        SCOPED_TRACE(h.column);
        HeldJobs held;
        bool progressShown = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmLocalizar2*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->CboColunas->setCurrentIndex(h.column - 1);
            dlg->tLocalizar->setText(h.text);
            QTimer cancel;
            CancelFindOnceItsProgressShows(cancel, w, *dlg, [&] { progressShown = true; });
            boxes_.Clear();
            QTest::mouseClick(dlg->cmdLocalizar, Qt::LeftButton);
            QTest::mouseClick(dlg->cmdFechar, Qt::LeftButton);
        });
        Press("Find");
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
        EXPECT_EQ(vs.ActiveRow(), 119);
    }
}

// "Todas as colunas" in the database: one search over every column ends where the pass
// of the dialog over the grid's cells ends (the match of the last column with one), its
// columns read in pieces or not; the same searches walked over the grid's cells give the
// same cells.
TEST_P(frmAverbaGeral2Test, FindInEveryColumnEndsAsThePassOverTheCells) {
    MainConnection.ExecuteNonQuery("update averbacao set av_cd_ident_cli = ? where av_numero = ?", {"000119", "000105"});
    MainConnection.ExecuteNonQuery("update averbacao set av_data_chancela = ? where av_numero = ?", {"05/01/24", "000115"});
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    vs.SetActiveCell(1, 1);
    struct Search { QString text; int fewValues = -1; };
    const Search searches[] = {{"000119"}, {"000119"}, {"000119"}, {"05/01/2024"}, {"05/01/2024", 0}, {"2024"},
                               {"nowhere"}, {"00011"}};
    using Cell = std::pair<int, int>;
    QList<Cell> got;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmLocalizar2*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->opCol[1]->setChecked(true);
        for (const Search& s : searches) {
            dlg->tLocalizar->setText(s.text);
            frmAverbaGeral2::SetFindLimitsForTests(s.fewValues, -1);
            boxes_.Clear();
            QTest::mouseClick(dlg->cmdLocalizar, Qt::LeftButton);
            got << (boxes_.Texts().isEmpty() ? Cell{vs.ActiveCol(), vs.ActiveRow()} : Cell{0, 0});
        }
        QTest::mouseClick(dlg->cmdFechar, Qt::LeftButton);
    });
    Press("Find");
    EXPECT_EQ(got.value(0), (Cell{27, 105}));  // the last column with a match decides
    EXPECT_EQ(got.value(1), (Cell{5, 119}));
    // The dialog's own pass over the grid's cells, the rows fetched as it goes.
    QList<Cell> walked;
    qint64 next = 0;
    for (const Search& s : searches) {
        LocalizarOptions all;
        all.text = s.text;
        all.thisColumnOnly = false;
        walked << (LocalizarNext(vs, all, next, true) ? Cell{vs.ActiveCol(), vs.ActiveRow()} : Cell{0, 0});
    }
    EXPECT_EQ(got, walked);
}

// A find whose statement is running in the server (waiting there on a lock another session
// holds on the endorsements) is cancelled there by Cancelar: the server stops it at once,
// the lock still held, and the window's own connection serves the next find.
TEST_P(frmAverbaGeral2Test, ACancelledFindStopsInTheServer) {
    if (GetParam() != dbtest::InstalledDb::Kind::PostgreSql)
        GTEST_SKIP() << "a statement held in the server by a lock is a PostgreSQL case; the file database's "
                        "interrupt is covered by SideConnectionOnBackend";
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Grid& vs = *w.VS;
    vs.SetActiveCell(1, 1);
    const int transport = 28;
    db::Connection watch, holder;
    watch.Open(db_->ConnectionString());
    holder.Open(db_->ConnectionString());
    // The sessions of this database other than the watch's in the given state (each
    // look a statement of its own, so the server's activity is read afresh).
    const auto sessions = [&](const QString& condition) {
        return watch.Execute("select count(*) from pg_stat_activity where datname = current_database() and pid <> "
                             "pg_backend_pid() and backend_type = 'client backend' and " + condition).Field(0).ToInt64();
    };
    // The window's count and its blocks read ahead are done before the lock is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessions("state = 'active'") == 0; }, 5000));
    holder.ExecuteNonQuery("set lock_timeout = '10s'");  // a session of the window holding it fails here
    holder.BeginTrans();
    holder.ExecuteNonQuery("lock table averbacao in access exclusive mode");
    bool progressShown = false;
    qint64 waitingBeforeCancel = -1;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmLocalizar2*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->CboColunas->setCurrentIndex(transport - 1);
        dlg->tLocalizar->setText("Sul");
        QTimer cancel;
        CancelFindOnceItsProgressShows(cancel, w, *dlg, [&] {
            progressShown = true;
            waitingBeforeCancel = sessions("wait_event_type = 'Lock'");
        });
        boxes_.Clear();
        QTest::mouseClick(dlg->cmdLocalizar, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdFechar, Qt::LeftButton);
    });
    Press("Find");
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(waitingBeforeCancel, 1);  // the find, waiting in the server
    // Stopped in the server while the lock is still held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sessions("wait_event_type = 'Lock'") == 0; }, 5000));
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
    EXPECT_EQ(vs.ActiveRow(), 1);
    holder.CommitTrans();

    int found = 0;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmLocalizar2*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->CboColunas->setCurrentIndex(4);
        dlg->tLocalizar->setText("000119");
        QTest::mouseClick(dlg->cmdLocalizar, Qt::LeftButton);
        found = vs.ActiveRow();
        QTest::mouseClick(dlg->cmdFechar, Qt::LeftButton);
    });
    Press("Find");
    EXPECT_EQ(found, 119);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
}

TEST_P(frmAverbaGeral2Test, ARestrictedUserSeesOnlyTheirPartiesInGridAndRecordView) {
    CurrentUser = "ana";
    UserRights = "CST";
    Search("ana");
    frmAverbaGeral2& w = Open();
    EXPECT_EQ(w.VS->MaxRows(), kRowsA);
    EXPECT_EQ(Distinct(Column(1)), QSet<QString>{"Agro"});
    // The record view walks the same result from the first to the last record.
    QStringList seen;
    frmAverbaGeral2::SetRecordViewOpener(true, [&](QWidget*) {
        frmVerAverbacao view;
        view.LoadForm();
        seen << view.Label("lblSegurado")->text();
        testsupport::Click(view.Command2);
        for (int i = 0; i < kRowsA + 2; ++i) {
            testsupport::Click(view.cmdProximo);
            seen << view.Label("lblSegurado")->text();
        }
        view.Unload();
    });
    w.VS->SetActiveCell(1, kRowsA);
    Press("Consulta");
    EXPECT_EQ(seen.size(), kRowsA + 3);
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()), QSet<QString>{"Agro"});
    EXPECT_EQ(boxes_.Texts().count("Ultimo registro."), 3);
    w.Unload();
    w_.reset();
    // Another party's endorsements: none reach the grid.
    boxes_.Clear();
    Search("ana", false);
    frmAverbaGeral2& other = *(w_ = std::make_unique<frmAverbaGeral2>());
    other.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_EQ(other.VS->MaxRows(), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum registro encontrado."});
}

TEST_P(frmAverbaGeral2Test, RecordViewMovesWithItsMessages) {
    Search("BASE");
    frmAverbaGeral2& w = Open();
    Q_UNUSED(w);
    ASSERT_TRUE(BrowseRecordset->SetAbsolutePosition(1));
    frmVerAverbacao view;
    view.LoadForm();
    const QString first = view.Label("lblNumero")->text();
    testsupport::Click(view.cmdAnterior);
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Não tem mais registros.")});
    EXPECT_EQ(boxes_.Shown().last().title, "Aviso");
    EXPECT_EQ(view.Label("lblNumero")->text(), first);
    testsupport::Click(view.Command1);
    const QString last = view.Label("lblNumero")->text();
    EXPECT_NE(last, first);
    testsupport::Click(view.cmdProximo);
    EXPECT_EQ(boxes_.Texts().last(), "Ultimo registro.");
    EXPECT_EQ(view.Label("lblNumero")->text(), last);
    testsupport::Click(view.Command2);
    EXPECT_EQ(view.Label("lblNumero")->text(), first);
    testsupport::Click(view.cmdProximo);
    EXPECT_NE(view.Label("lblNumero")->text(), first);
    EXPECT_EQ(boxes_.Texts().size(), 2);
    EXPECT_TRUE(view.txtOBS->isReadOnly());
    // The cancellation dates' captions as they show: one ampersand in "KV&L".
    QStringList captions;
    for (const QLabel* l : view.findChildren<QLabel*>())
        if (l->text().startsWith("Dt Canc.")) captions << l->text() + (l->buddy() ? " (mnemonic)" : "");
    EXPECT_EQ(captions, (QStringList{"Dt Canc. KV&L", "Dt Canc. Sefaz"}));
    view.Unload();
}

INSTANTIATE_TEST_SUITE_P(Kinds, frmAverbaGeral2Test,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// The record view's states for its rules, without a window.
TEST(EndorsementRecordView, StatesOfTheFourRules) {
    testsupport::RegionalScope regional;
    const CodeTableTexts codes;
    struct Case {
        const char* what;
        QStringList names;
        QList<Value> values;
        QHash<QString, QString> labels;
        QHash<QString, bool> checks;
        QHash<QString, bool> visible;
        QHash<QString, QString> captions;
    };
    const std::vector<Case> cases = {
        {"all empty", {}, {},
         {{"lblValor", ""}, {"lblUrbano", "N"}, {"lblProprio", "S"}, {"lblTransporte", QString::fromUtf8("Rodoviário")},
          {"lblDtCanKvl", ""}},
         {{"Option1", false}, {"Check1", false}, {"chkCancelado", false}, {"sscPercComp", false}},
         {{"lblNomeDan", false}, {"FraTransporte", false}, {"optTxRCFDC", false}, {"chkMercNova", false}},
         {{"sscPercComp", "Percurso Complementar"}}},
        {"letters exactly", {"av_status", "av_tipo", "av_valor"}, {"s", "W", 1234.5},
         {{"lblValor", "1.234,50"}}, {{"Option1", false}, {"Check1", true}}, {}, {}},
        {"branch 21, goods empty", {"av_ramo"}, {"21"}, {}, {{"chkMercNova", true}}, {{"chkMercNova", true}}, {}},
        {"branch 21, goods N", {"av_ramo", "av_merc_nova"}, {"21", "N"}, {}, {{"chkMercNova", false}},
         {{"lblMercNova", true}}, {}},
        {"branch 54 hides goods", {"av_ramo"}, {"54"}, {}, {}, {{"chkMercNova", false}, {"lblMercNova", false}}, {}},
        {"route 0", {"av_tipo_transp_compl"}, {"0"}, {}, {{"sscPercComp", false}}, {{"FraTransporte", false}}, {}},
        {"route 2 branch 44", {"av_tipo_transp_compl", "av_ramo", "av_destino_complem", "av_txrcfdc"},
         {"2", "44", "AR", "S"},
         {{"lblTpTranspCompl", QString::fromUtf8("Marítimo")}},
         {{"sscPercComp", true}, {"optTxRCFDC", true}},
         {{"FraOrigComp", false}, {"FraDestComp", true}, {"fraTpViagem", true}, {"optTxRCFDC", true}},
         {{"sscPercComp", "Viagem Internacional"}, {"FraDestComp", "Pais :"}}},
        {"route branch 21", {"av_tipo_transp_compl", "av_ramo", "av_origem_complem"}, {"2", "21", "SP"},
         {{"lblOrigemPC", QString::fromUtf8("São Paulo")}}, {},
         {{"FraOrigComp", true}, {"fraTpViagem", false}, {"optTxRCFDC", false}},
         {{"sscPercComp", "Percurso Complementar"}, {"FraDestComp", "Destino:"}}},
        {"key type 1", {"av_cod_dan", "av_tipo_docto"}, {" K1 ", "1"}, {{"lblDAN", ""}}, {}, {{"lblDAN", false}}, {}},
        {"key type 2", {"av_cod_dan", "av_tipo_docto"}, {" K1 ", "2"}, {{"lblDAN", "K1"}}, {}, {{"lblDAN", true}},
         {{"lblNomeDan", "DANCTE:"}}},
        {"key type 3", {"av_cod_dan", "av_tipo_docto"}, {"K1", "3"}, {}, {}, {{"lblNomeDan", true}},
         {{"lblNomeDan", "DANFE:"}}},
        {"Sefaz only", {"av_data_can_sefaz"}, {QDate(2024, 1, 2)}, {{"lblDtCanSefaz", ""}}, {{"chkCancelado", false}}, {},
         {}},
        {"cancelled", {"av_data_can_kvl", "av_hora_can_kvl"}, {QDate(2024, 1, 2), "10:00"},
         {{"lblDtCanKvl", "02/01/2024 10:00"}, {"lblDtCanSefaz", " "}}, {{"chkCancelado", true}}, {}, {}},
        {"codes outside the lists", {"av_origem", "av_tp_ddr"}, {"ZZ", "9"}, {{"lblOrigem", "ZZ"}, {"lblTpDDR", ""}},
         {}, {}, {}},
    };
    for (const Case& c : cases) {
        const EndorsementRecordState s = EndorsementRecordView(c.values, c.names, codes);
        for (auto it = c.labels.cbegin(); it != c.labels.cend(); ++it)
            EXPECT_EQ(s.labels.value(it.key(), "<none>"), it.value()) << c.what << " " << it.key().toStdString();
        for (auto it = c.checks.cbegin(); it != c.checks.cend(); ++it)
            EXPECT_EQ(s.checks.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
        for (auto it = c.visible.cbegin(); it != c.visible.cend(); ++it)
            EXPECT_EQ(s.visible.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
        for (auto it = c.captions.cbegin(); it != c.captions.cend(); ++it)
            EXPECT_EQ(s.captions.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
    }
    EXPECT_EQ(PegaDescTpMerc(" 2 "), QString::fromUtf8("Específica"));
    EXPECT_EQ(PegaDescTpMerc(" 7 "), " 7 ");
}

} // namespace
