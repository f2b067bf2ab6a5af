#include "Screen.h"
#include "TestSupport.h"
#include "frmlgSE.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

double TopTwips(QWidget* w) { return platform::PixelsToTwips(w->y()); }

// The dialog through its buttons: the SQL view opened and closed, the word at the error
// marked.
TEST(frmlgSETest, TheSqlViewOpensWithTheWordAtTheErrorMarkedAndCloses) {
    frmlgSE dlg;
    dlg.lblLocation->setText("Executa_Programacao");
    dlg.lblErrNum->setText("42703");
    dlg.lblErrText->setText("column \"pg_cd_progx\" does not exist");
    const QString sql = "select pg_cd_progx from tabprogramacao where pg_cd_prog = '000001'";
    dlg.txtSql->setPlainText(sql);
    dlg.mintPos = 8;
    dlg.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.Caption(), "Server Error");
    EXPECT_EQ(dlg.lblLoc->text(), "Local:");
    EXPECT_EQ(dlg.lblErrNumber->text(), QString::fromUtf8("Número do erro:"));
    EXPECT_EQ(dlg.lblErrTxt->text(), "Texto do erro:");
    EXPECT_TRUE(dlg.cmd_VerSQL->isVisible());
    EXPECT_EQ(dlg.cmd_VerSQL->text(), "SQL >>");
    EXPECT_FALSE(dlg.txtSql->isVisible());
    EXPECT_EQ(dlg.DefaultButton(), dlg.cmd_Retry);
    EXPECT_EQ(TopTwips(dlg.cmd_Retry), 2100);

    QTest::mouseClick(dlg.cmd_VerSQL, Qt::LeftButton);
    EXPECT_EQ(dlg.cmd_VerSQL->text(), "SQL <<");
    EXPECT_TRUE(dlg.txtSql->isVisible());
    EXPECT_TRUE(dlg.lblSQLStmt->isVisible());
    EXPECT_EQ(dlg.Height(), 6165);
    EXPECT_NEAR(dlg.Top(), 1000, platform::TwipsPerPixel);  // to the nearest pixel
    for (QPushButton* b : {dlg.cmd_VerSQL, dlg.cmd_Retry, dlg.cmd_Cancel}) EXPECT_EQ(TopTwips(b), 5100);
    EXPECT_EQ(dlg.txtSql->textCursor().selectedText(), "pg_cd_progx");
    EXPECT_TRUE(dlg.txtSql->hasFocus());

    QTest::mouseClick(dlg.cmd_VerSQL, Qt::LeftButton);
    EXPECT_EQ(dlg.cmd_VerSQL->text(), "SQL >>");
    EXPECT_FALSE(dlg.txtSql->isVisible());
    EXPECT_EQ(dlg.Height(), 3285);
    EXPECT_EQ(dlg.Top(), 1695);
    EXPECT_EQ(TopTwips(dlg.cmd_Cancel), 2100);

    QTest::mouseClick(dlg.cmd_Cancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsLoaded());
}

TEST(frmlgSETest, TheMarkStopsAtABlankAnotherCharacterOrTheEnd) {
    const struct { const char* sql; int pos; const char* marked; } cases[] = {
        {"select \"Tab\".col$1 from x", 8, "\"Tab\".col$1"},  // quotes, points and dollars are part of it
        {"select count(*) from x", 8, "count"},             // stops at another character
        {"select (a) from x", 8, "("},                      // another character at once: that one
        {"select  a", 7, ""},                               // a blank at once: nothing
        {"select a_b", 8, "a_b"},                           // the end of the text
        {"select a", 0, ""},                                // no position: nothing marked
    };
    for (const auto& c : cases) {
        frmlgSE dlg;
        dlg.txtSql->setPlainText(QString::fromUtf8(c.sql));
        dlg.mintPos = qint16(c.pos);
        dlg.ShowForm();
        QTest::mouseClick(dlg.cmd_VerSQL, Qt::LeftButton);
        EXPECT_EQ(dlg.txtSql->textCursor().selectedText(), QString::fromUtf8(c.marked)) << c.sql << " " << c.pos;
        EXPECT_EQ(ErrorWordLength(QString::fromUtf8(c.sql), c.pos), int(QString::fromUtf8(c.marked).size())) << c.sql;
        dlg.Unload();
    }
    // Without a statement the SQL button is not offered; Enter is the retry and Esc the
    // cancel, each closing the dialog.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmlgSE empty;
        empty.ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
        EXPECT_FALSE(empty.cmd_VerSQL->isVisible());
        QTest::keyClick(&empty, key);
        EXPECT_FALSE(empty.IsLoaded()) << key;
    }
}

} // namespace
