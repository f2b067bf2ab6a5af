// What the report area plugs into MervanWin: the menu entry and the search window's report
// button open the report window; the screens table lists its pictures.
#include "ReportRunFixture.h"

#include "EndorsementBrowser.h"
#include "Entries.h"
#include "ReportWindows.h"
#include "Screens.h"
#include "frmAvRel2.h"

#include <QTimer>

using endorsements::OpenSideWindow;
using endorsements::SideWindow;

using mainwin::EntryPlugged;
using mainwin::OpenEntry;
using mainwin::ScreenNames;

using reports::PlugReportWindows;
using reports::frmAvRel2;

namespace {

class ReportPlug : public ReportRunTest {};

// The windows must be plugged in first, since both openings below go through what
// PlugReportWindows registers.
TEST_P(ReportPlug, TheEntryAndTheSearchButtonOpenTheReportWindow) {
    PlugReportWindows();
    EXPECT_TRUE(EntryPlugged(mainwin::entrykey::kReports));
    for (const char* name : {"frmAvRel2", "frmAvRel2_internacional", "relatorio_analitico", "relatorio_resumo",
                             "relatorio_estatistico", "relatorio_internacional", "relatorio_resumo_filial", "relatorio_resumo_repetidos"})
        EXPECT_TRUE(ScreenNames().contains(name)) << name;
    int opened = 0;
    // The timer is set before each opening call, because the count is checked right after the
    // calls: the handler has to run inside them, while the window is up, and press its cancel
    // button.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(50, [&] {
            if (auto* w = qobject_cast<frmAvRel2*>(platform::Form::ActiveForm())) {
                ++opened;
                // The start date must already fill its ten characters when the window appears.
                EXPECT_EQ(w->txtDataInicial->Text().size(), 10);
                w->cmdCancela->click();
            }
        });
    };
    closeWhenShown();
    EXPECT_TRUE(OpenEntry(mainwin::entrykey::kReports, nullptr));
    closeWhenShown();
    EXPECT_TRUE(OpenSideWindow(SideWindow::Report, nullptr));
    // One opening for the menu entry and one for the search button. Another active form, or none,
    // is not counted.
    EXPECT_EQ(opened, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportPlug, ::testing::Values(dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
