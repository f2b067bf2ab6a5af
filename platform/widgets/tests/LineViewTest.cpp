#include "LineView.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using platform::LineView;

namespace {

// The middle of a character cell of the view (column in display columns, row from the top).
QPoint Cell(const LineView& view, qsizetype column, int row)
{
    const QFontMetricsF metrics(view.font());
    const double cell = metrics.horizontalAdvance(QLatin1Char('M'));
    const int height = int(std::ceil(metrics.lineSpacing()));
    const int margin = 4;
    return QPoint(margin + int(double(column) * cell) - view.horizontalScrollBar()->value() + 1,
                  margin + row * height + height / 2);
}

void Mouse(LineView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

TEST(LineView, SplitsLinesAsTheFileHasThemAndDecodesWindows1252)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
        QString text;
    } cases[] = {
        {"", {""}, ""},
        {"a\r\nb\n", {"a", "b", ""}, "a\nb\n"},
        {"um\ndois", {"um", "dois"}, "um\ndois"},
        {"x\r\n\r\n", {"x", "", ""}, "x\n\n"},
        {"a\rb\r", {"a\rb\r"}, "a\rb\r"},  // a CR alone is part of the line
        {"Opera\xe7\xe3o\r\n\x80 10", {QString::fromUtf8("Operação"), QString::fromUtf8("€ 10")},
         QString::fromUtf8("Operação\n€ 10")},
    };
    LineView view;
    for (const Case& c : cases) {
        view.SetBytes(c.bytes);
        QStringList lines;
        for (qsizetype i = 0; i < view.LineCount(); ++i) lines << view.Line(i);
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(view.Text(), c.text);
        EXPECT_EQ(view.CharacterCount(), c.text.size());
    }
}

TEST(LineView, TheMouseSelectsAcrossLinesTabsAndScrollingAndTheKeysCopy)
{
    LineView view;
    QByteArray bytes = "linha zero\r\nlinha\tum\r\n";
    for (int i = 2; i < 300; ++i) bytes += "linha " + QByteArray::number(i) + "\r\n";
    view.SetBytes(bytes);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Drag from "zero" to just after the tab: the text between, its CR LF as one LF.
    Mouse(view, QEvent::MouseButtonPress, Cell(view, 6, 0), Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, Cell(view, 8, 1), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, Cell(view, 8, 1), Qt::NoButton);
    EXPECT_EQ(view.SelectedText(), "zero\nlinha\t");
    // A shift-click moves the selection's end, keeping its start.
    Mouse(view, QEvent::MouseButtonPress, Cell(view, 10, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedText(), "zero\nlinha\tum");
    // A double click takes the word.
    Mouse(view, QEvent::MouseButtonDblClick, Cell(view, 1, 0), Qt::LeftButton);
    EXPECT_EQ(view.SelectedText(), "linha");

    // Scrolled, the first row shown is the line the mouse reaches.
    view.ScrollToLine(200);
    EXPECT_EQ(view.FirstVisibleLine(), 200);
    EXPECT_EQ(view.PositionAt(Cell(view, 6, 0)), (LineView::Position{200, 6}));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.FirstVisibleLine() + view.VisibleLineCount(), view.LineCount());

    // Ctrl+A and Ctrl+C: the whole text to the clipboard.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedText(), view.Text());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), view.Text());

    // Places outside the text are clamped; a new text drops the selection.
    view.Select({-5, 3}, {1, 999});
    EXPECT_EQ(view.SelectedText(), "linha zero\nlinha\tum");
    view.SetBytes("outro");
    EXPECT_FALSE(view.HasSelection());
}

TEST(LineView, PrintsPagesAtFormFeedsWrapsWideLinesAndPrintsASelectionAlone)
{
    QByteArray bytes = "Pagina 1\r\n" + QByteArray(300, 'x') + "Z\r\n\x0c\r\nPagina 2\r\nfim\x0cPagina 3\r\n";
    LineView view;
    view.SetBytes(bytes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("all.pdf");
    {
        QPdfWriter writer(pdf);
        view.Print(&writer, false);
    }
    const QStringList pages = testsupport::PdfText(pdf).split(QChar(0x0C), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << testsupport::PdfText(pdf).toStdString();
    EXPECT_TRUE(pages[0].contains("Pagina 1"));
    EXPECT_EQ(pages[0].count('x'), 300);  // the wide line goes on, nothing lost,
    EXPECT_TRUE(pages[0].contains("Z"));
    EXPECT_FALSE(pages[0].contains(QByteArray(300, 'x')));  // but not on one printed line
    EXPECT_TRUE(pages[1].contains("Pagina 2") && pages[1].contains("fim"));
    EXPECT_TRUE(pages[2].contains("Pagina 3"));

    view.Select({4, 0}, {4, 3});
    const QString part = dir.filePath("sel.pdf");
    {
        QPdfWriter writer(part);
        view.Print(&writer, true);
    }
    const QString selected = testsupport::PdfText(part);
    EXPECT_TRUE(selected.contains("fim"));
    EXPECT_FALSE(selected.contains("Pagina"));
}
