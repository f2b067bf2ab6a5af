// The registry menu: its buttons, the hover that raises one of six, and what each opens.
#include "Entries.h"
#include "PartyWindows.h"
#include "Screen.h"
#include "TestSupport.h"
#include "frmMenuCad.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using mainwin::PlugEntry;

using parties::BevelButton;
using parties::frmMenuCad;

namespace {

// Drives the real window with simulated mouse events; each test gets a newly built menu.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu_.ShowForm();
        // Hover and focus need a window that is really on screen. A failure here keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu_));
    }
    void TearDown() override {
        menu_.Unload();
        // The plugged entry outlives the window, and a test may have plugged a lambda that refers
        // to its own locals. Putting an empty one in its place keeps a later click from calling
        // it.
        PlugEntry(mainwin::entrykey::kPartyConnections, {});
    }
    // The position in this list is what the expected lists rely on. Indexes 4 and 6 are the two
    // buttons that the pointer does not raise.
    QList<int> Bevels() const {
        QList<int> out;
        for (BevelButton* b : {menu_.cmd_cadastroseg, menu_.cmd_despachante, menu_.cmd_importador, menu_.cmd_segXconexao,
                               menu_.cmd_segXconexaoInt, menu_.cmd_grupoSeg, menu_.cmdTomador, menu_.cmd_sair})
            out << b->BevelWidth();
        return out;
    }
    testsupport::ScriptedMsgBoxes boxes_;
    // Declared after boxes_, so the window is destroyed first, while the scripted answers are
    // still in place.
    frmMenuCad menu_;
};

} // namespace

TEST_F(MenuTest, ButtonsStandInTheirColumnFlatWithTheFocusAside) {
    EXPECT_EQ(menu_.Caption(), " ");
    EXPECT_TRUE(menu_.windowFlags() & Qt::FramelessWindowHint);
    // The tops are in twips, 480 apart, and are converted to pixels for the comparison.
    const struct { BevelButton* b; const char* caption; const char* tip; int top; } rows[] = {
        {menu_.cmd_cadastroseg, "Segurados", "Cadastro de Segurados", 0},
        {menu_.cmd_despachante, "Despachante", "", 480},
        {menu_.cmd_importador, "Importador", "", 960},
        {menu_.cmd_segXconexao, "Segurado X Conexão (Nacional)", "Segurado X Conexão", 1440},
        {menu_.cmd_segXconexaoInt, "Segurado X Conexão (Internacional)", "", 1920},
        {menu_.cmd_grupoSeg, "Grupo de Segurados", "", 2400},
        {menu_.cmdTomador, "Tomador(Cliente do Transportador)", "", 2880},
        {menu_.cmd_sair, "Sair", "Sair", 3360},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.b->toolTip(), QString::fromUtf8(r.tip)) << r.caption;
        EXPECT_EQ(r.b->y(), platform::TwipsToPixels(r.top)) << r.caption;
    }
    EXPECT_EQ(Bevels(), QList<int>(8, 0));
    // Focus may arrive later through the event loop, hence the wait of up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu_.txt->hasFocus() || QApplication::focusWidget() == menu_.txt; }, 1000));
    // The box that takes the focus lies past the right edge, so no button shows it.
    EXPECT_GE(menu_.txt->x(), menu_.width());
}

TEST_F(MenuTest, PointerRaisesTheButtonUnderItAndTheTwoOthersNever) {
    QTest::mouseMove(menu_.cmd_cadastroseg);
    EXPECT_EQ(Bevels(), (QList<int>{2, 0, 0, 0, 0, 0, 0, 0}));
    QTest::mouseMove(menu_.cmd_despachante);
    EXPECT_EQ(Bevels(), (QList<int>{0, 2, 0, 0, 0, 0, 0, 0}));
    // Over the two buttons outside the highlight the last raised one stays raised.
    QTest::mouseMove(menu_.cmdTomador);
    QTest::mouseMove(menu_.cmd_segXconexaoInt);
    EXPECT_EQ(Bevels(), (QList<int>{0, 2, 0, 0, 0, 0, 0, 0}));
    QTest::mouseMove(menu_.cmd_sair);
    EXPECT_EQ(Bevels(), (QList<int>{0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST_F(MenuTest, LastSendingOpensThePluggedEntryAndInternationalNothing) {
    int opened = 0;
    QWidget* owner = nullptr;
    // Not plugged yet: nothing happens.
    QTest::mouseClick(menu_.cmd_segXconexao, Qt::LeftButton);
    PlugEntry(mainwin::entrykey::kPartyConnections, [&](QWidget* o) { ++opened; owner = o; });
    QTest::mouseClick(menu_.cmd_segXconexao, Qt::LeftButton);
    QTest::mouseClick(menu_.cmd_segXconexaoInt, Qt::LeftButton);
    // Three clicks and one opening: the click before the plugging and the one on the international
    // button count for nothing.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(owner, &menu_);
    EXPECT_TRUE(menu_.isVisible());
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    QTest::mouseClick(menu_.cmd_sair, Qt::LeftButton);
    EXPECT_FALSE(menu_.isVisible());
}
