/*
 * Shows a toolbar and a status bar and checks them through their public calls. Buttons and panels
 * are looked up by key or by a position counted from 1, and an unknown key or a position past the
 * end gives nullptr. Widths and offsets go in at fifteen units to the pixel, while the widgets are
 * measured in pixels. The toolbar test depends on its order: later counts and click totals build
 * on what was added before.
 */
#include "Toolbar.h"
#include "Screen.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;

TEST(Toolbar, ButtonsByKeyAndPositionTogglesAndClicks) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* bar = new Toolbar;
    layout->addWidget(bar);
    bar->Add("Close", "Retorna ao menu principal.");
    bar->AddSeparator(300);
    bar->Add("Consulta", "Consulta/Altera Registro(s).");
    ToolbarButton* hidden = bar->Add("Alteração", "Alteração de Registro");
    hidden->SetVisible(false);
    ToolbarButton* filter = bar->Add("Filtro", "Filtra Registro(s).", tbrCheck);
    ToolbarButton* off = bar->Add("Delete", "Apaga Registro.");
    off->SetEnabled(false);
    auto* combo = new QComboBox;
    bar->Place(combo, 6360, 2895);
    w.resize(700, 60);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Positions count the separator; hidden and disabled buttons keep theirs.
    EXPECT_EQ(bar->Count(), 6);
    // The positions are 1 Close, 2 the separator, 3 Consulta, 4 Alteração (hidden), 5 Filtro and 6
    // Delete.
    EXPECT_EQ(bar->Button(3)->Key(), "Consulta");
    EXPECT_EQ(bar->Button("Filtro")->Index(), 5);
    EXPECT_EQ(bar->Button(2)->Style(), tbrSeparator);
    EXPECT_EQ(bar->Button(2)->Widget()->width(), 20);
    EXPECT_EQ(bar->Button("nada"), nullptr);
    EXPECT_EQ(bar->Button(7), nullptr);
    EXPECT_FALSE(bar->Button(4)->Visible());
    EXPECT_EQ(bar->Button("Consulta")->ToolTipText(), "Consulta/Altera Registro(s).");
    // 6360 / 15 = 424 and 2895 / 15 = 193, just as the separator's 300 / 15 gave 20.
    EXPECT_EQ(combo->geometry().left(), 424);
    EXPECT_EQ(combo->width(), 193);
    // Buttons added past the control's offset push it to their right; it never covers one.
    for (int i = 0; i < 12; ++i) bar->Add(QStringLiteral("extra%1").arg(i), "extra");
    // The move may come with a later layout pass, so events are run for up to two seconds instead
    // of reading the position at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->geometry().left() > 424; }, 2000));
    EXPECT_GT(combo->geometry().left(), bar->Button("extra11")->Widget()->geometry().right());
    for (int i = 0; i < 12; ++i) bar->Button(QStringLiteral("extra%1").arg(i))->SetVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->geometry().left() == 424; }, 2000));
    // 6 + 12 = 18: the hidden extras no longer push the combo box but still count.
    EXPECT_EQ(bar->Count(), 18);

    QSignalSpy clicks(bar, &Toolbar::ButtonClick);
    QStringList keys;
    QList<int> values;
    // The value is read inside the handler, so the toggle must have changed state before the
    // signal goes out.
    QObject::connect(bar, &Toolbar::ButtonClick, [&](ToolbarButton* b) { keys << b->Key(); values << b->Value(); });
    QTest::mouseClick(bar->Button("Consulta")->Widget(), Qt::LeftButton);
    QTest::mouseClick(filter->Widget(), Qt::LeftButton);   // pressed
    QTest::mouseClick(off->Widget(), Qt::LeftButton);      // disabled: nothing
    QTest::mouseClick(filter->Widget(), Qt::LeftButton);   // released
    EXPECT_EQ(keys, (QStringList{"Consulta", "Filtro", "Filtro"}));
    EXPECT_EQ(values, (QList<int>{tbrUnpressed, tbrPressed, tbrUnpressed}));
    // Code presses and releases a toggle without a click event.
    filter->SetValue(tbrPressed);
    EXPECT_EQ(filter->Value(), tbrPressed);
    filter->SetValue(tbrUnpressed);
    EXPECT_EQ(clicks.size(), 3);
    bar->Button(1)->SetValue(tbrPressed);  // a plain button has no pressed state
    EXPECT_EQ(bar->Button(1)->Value(), tbrUnpressed);
}

TEST(StatusBar, PanelsByIndexAndKeyWithTheClockStyles) {
    testsupport::RegionalScope regional;
    StatusBar bar;
    bar.AddPanel("msg", "Pronto", sbrText, 4000, true);
    bar.AddPanel("user", "BASE");
    bar.AddPanel("hora", {}, sbrTime, 900);
    bar.AddPanel("data", {}, sbrDate, 1400);
    bar.show();
    EXPECT_EQ(bar.PanelCount(), 4);
    EXPECT_EQ(bar.Panel(1)->Text(), "Pronto");
    EXPECT_EQ(bar.Panel("user")->Index(), 2);
    bar.Panel(2)->SetText("OPERADOR");
    EXPECT_EQ(bar.Panel("user")->Text(), "OPERADOR");
    EXPECT_EQ(bar.Panel(5), nullptr);
    EXPECT_EQ(bar.Panel("x"), nullptr);
    // The minute can turn between this reading and the panel's, so the next minute passes too:
    // 10:59 or 11:00.
    const QString now = QTime::currentTime().toString("hh:mm");
    const QString later = QTime::currentTime().addSecs(60).toString("hh:mm");
    EXPECT_TRUE(bar.Panel("hora")->Text() == now || bar.Panel("hora")->Text() == later);
    EXPECT_EQ(bar.Panel("data")->Text(), QDate::currentDate().toString("dd/MM/yyyy"));
    bar.Panel("data")->SetText("x");  // the clock panels keep the clock
    EXPECT_EQ(bar.Panel("data")->Text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_DOUBLE_EQ(bar.Panel("hora")->Width(), 900);
}
