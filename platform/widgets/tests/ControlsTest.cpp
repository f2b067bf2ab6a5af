/*
 * Drives the masked box and the helpers for lists, events, folders, twips and message boxes, with
 * QTest sending the keys and scripted answers or a text sink taking the place of a person. The
 * tests build their own widgets, but the pointer shape, the message-box handler, the unattended
 * sink and the folder handler belong to the whole process. A test that changes one of these puts
 * it back, at the end of a scope object or by a call, so that the next test finds the defaults.
 */
#include "FolderPicker.h"
#include "ListHelpers.h"
#include "MaskedEdit.h"
#include "Screen.h"
#include "VbEvents.h"
#include "TestSupport.h"
#include "WindowMsgBoxes.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::MaskedEdit;

TEST(MaskedEdit, TextReadsWithLiteralsAndPromptsLikeTheOriginalBox) {
    // text is what Text() gives, literals and prompts included; clip is only what was typed into
    // the places, and it decides whether the box counts as blank.
    struct Case { const char* mask; char prompt; const char* typed; const char* text; const char* clip; };
    const Case cases[] = {
        {"##/##/####", ' ', "", "  /  /    ", ""},
        {"##/##/####", '_', "", "__/__/____", ""},
        {"##/##/####", ' ', "250", "25/0 /    ", "250"},
        {"##/##/####", ' ', "25122024", "25/12/2024", "25122024"},
        {"##", ' ', "7", "7 ", "7"},
        {"##:##", ' ', "0930", "09:30", "0930"},
        {"##:##", ' ', "ab12", "12:  ", "12"},   // letters are refused in digit places
        {"99/99/9999", '_', "1", "1_/__/____", "1"},
    };
    for (const Case& c : cases) {
        MaskedEdit box;
        box.SetPromptChar(QChar(c.prompt));
        box.SetMask(c.mask);
        box.setFocus();
        box.setCursorPosition(0);
        // For "250" the 2 and 5 fill the first pair, the cursor passes over the slash and the 0
        // takes the next place, giving "25/0 /    ". The cursor was set to 0 so that typing begins
        // at the first place.
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.Text(), c.text) << c.mask << " " << c.typed;
        EXPECT_EQ(box.ClipText(), c.clip) << c.mask << " " << c.typed;
        EXPECT_EQ(box.IsBlank(), QString(c.clip).isEmpty());
    }
}

TEST(MaskedEdit, WritingTheBlankTextClearsAndEveryWriteRaisesChange) {
    MaskedEdit box;
    box.SetPromptChar(' ');
    box.SetMask("##/##/####");
    // Attached after the mask is set, so the counts below come from SetText alone.
    QSignalSpy change(&box, &MaskedEdit::Change);
    box.SetText("01/02/2024");
    EXPECT_EQ(box.Text(), "01/02/2024");
    EXPECT_EQ(change.size(), 1);
    // The empty form of the mask counts as no input: it clears the date just as "" does further
    // down, and it still raises Change.
    box.SetText("  /  /    ");
    EXPECT_EQ(box.Text(), "  /  /    ");
    EXPECT_TRUE(box.IsBlank());
    EXPECT_EQ(change.size(), 2);
    box.SetText("03/04/2025");
    box.SetText("");
    EXPECT_TRUE(box.IsBlank());
    // Setting the same mask again (as a box does when it gets the focus) keeps the text.
    box.SetText("05/06/2026");
    box.SetMask("##/##/####");
    EXPECT_EQ(box.Text(), "05/06/2026");
    // Prompts stand only in empty places and a full date has none, so a new prompt leaves the text
    // alone.
    box.SetPromptChar('_');
    EXPECT_EQ(box.Text(), "05/06/2026");
    // Without a mask the box is a plain text box.
    MaskedEdit plain;
    plain.SetText("livre");
    EXPECT_EQ(plain.Text(), "livre");
    EXPECT_EQ(plain.ClipText(), "livre");
}

TEST(ListHelpers, SortedListsPlaceEntriesAlphabeticallyWithTheirData) {
    QComboBox combo;
    QListWidget list;
    platform::SetSorted(&combo, true);
    platform::SetSorted(&list, true);
    const std::pair<const char*, int> entries[] = {{"banana", 1}, {"Abacaxi", 2}, {"caju", 3}, {"acerola", 4}};
    QList<int> comboAt, listAt;
    for (const auto& [text, data] : entries) {
        // banana gets 0, Abacaxi goes before it at 0, caju after both at 2, acerola between
        // Abacaxi and banana at 1. An index holds only until the next insertion: banana ends at 2.
        comboAt << platform::AddItem(&combo, text, data);
        listAt << platform::AddItem(&list, text, data);
    }
    EXPECT_EQ(comboAt, QList<int>({0, 0, 2, 1}));  // the index each entry got (NewIndex)
    EXPECT_EQ(listAt, comboAt);
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < combo.count(); ++i) {
        texts << combo.itemText(i);
        data << platform::ItemData(&combo, i);
        EXPECT_EQ(list.item(i)->text(), combo.itemText(i));
        EXPECT_EQ(platform::ItemData(&list, i), platform::ItemData(&combo, i));
    }
    EXPECT_EQ(texts, QStringList({"Abacaxi", "acerola", "banana", "caju"}));
    EXPECT_EQ(data, QList<int>({2, 4, 1, 3}));
    // The result is a position, not the data; caju merely has 3 for both. Data that no entry
    // carries gives -1.
    EXPECT_EQ(platform::FindItemData(&combo, 3), 3);
    EXPECT_EQ(platform::FindItemData(&combo, 9), -1);
    // An index past the end reads as 0, so a 0 alone does not prove that the item exists.
    EXPECT_EQ(platform::ItemData(&combo, 7), 0);
    // An unsorted list keeps the order of adding; making it sorted sorts it.
    QComboBox plain;
    for (const auto& [text, d] : entries) platform::AddItem(&plain, text, d);
    EXPECT_EQ(plain.itemText(0), "banana");
    platform::SetSorted(&plain, true);
    EXPECT_EQ(plain.itemText(0), "Abacaxi");
    EXPECT_EQ(platform::ItemData(&plain, 0), 2);
}

TEST(VbEvents, HandlersRunForChangesMadeFromCode) {
    QWidget window;
    QCheckBox check(&window);
    // Both buttons share a parent, so Qt unchecks one when the other is checked. Only b gets a
    // handler, hence checking a logs nothing.
    QRadioButton a(&window), b(&window);
    QLineEdit text(&window);
    QComboBox combo(&window);
    QListWidget list(&window);
    // Filled before the handlers are attached, because the first item added to an empty combo box
    // already changes its current index.
    combo.addItems({"x", "y"});
    list.addItems({"x", "y"});
    QStringList ran;
    platform::OnCheckClick(&check, &window, [&] { ran << "check"; });
    platform::OnOptionClick(&b, &window, [&] { ran << "option"; });
    platform::OnTextChange(&text, &window, [&] { ran << "text"; });
    platform::OnComboClick(&combo, &window, [&] { ran << "combo"; });
    platform::OnListClick(&list, &window, [&] { ran << "list"; });
    a.setChecked(true);
    check.setChecked(true);
    b.setChecked(true);
    a.setChecked(true);  // b leaves: an option's Click is for its selection only
    text.setText("abc");
    combo.setCurrentIndex(1);
    list.setCurrentRow(1);
    EXPECT_EQ(ran, QStringList({"check", "option", "text", "combo", "list"}));
}

TEST(FolderPicker, ScriptedAnswersAndCancelWithoutADisplay) {
    {
        // Answers PickFolder until the end of this block, in the order scripted; a scripted
        // nullopt is a cancel. The call after the block reaches the default handler again.
        platform::ScriptedFolderPicker picker;
        picker.Answer(QString("/dados/recebe"));
        picker.Answer(std::nullopt);
        EXPECT_EQ(platform::PickFolder(nullptr, "Pasta", "/dados"), std::optional<QString>("/dados/recebe"));
        EXPECT_EQ(platform::PickFolder(nullptr, "Pasta"), std::nullopt);
        EXPECT_EQ(platform::PickFolder(nullptr, "Pasta"), std::nullopt);  // nothing scripted
        // The call without a scripted answer is recorded too. ASSERT stops the test here if the
        // list is short, before it is indexed.
        ASSERT_EQ(picker.Shown().size(), 3);
        EXPECT_EQ(picker.Shown()[0].title, "Pasta");
        EXPECT_EQ(picker.Shown()[0].startFolder, "/dados");
    }
    // The default handler on the offscreen platform answers "cancelled" without a dialog.
    EXPECT_EQ(platform::PickFolder(nullptr, "Pasta"), std::nullopt);
}

TEST(Screen, TwipsAndTheHourglass) {
    // One pixel is 15 twips: 1500 / 15 = 100, 2895 / 15 = 193 and 4 * 15 = 60.
    EXPECT_EQ(platform::TwipsToPixels(1500), 100);
    EXPECT_EQ(platform::TwipsToPixels(2895), 193);
    EXPECT_EQ(platform::PixelsToTwips(4), 60);
    QWidget w;
    platform::SetGeometryTwips(&w, 2500, 1500, 4335, 735);
    // Results are rounded, not cut: 2500 / 15 = 166.67 becomes 167, while the other three divide
    // evenly.
    EXPECT_EQ(w.geometry(), QRect(167, 100, 289, 49));
    {
        platform::HourglassScope busy;
        EXPECT_EQ(platform::ScreenMousePointer(), platform::vbHourglass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        platform::SetScreenMousePointer(platform::vbHourglass);  // twice: still one to undo
    }
    EXPECT_EQ(platform::ScreenMousePointer(), platform::vbDefault);
    // Qt stacks override cursors, so had the second hourglass call pushed another one, the scope's
    // end would leave a cursor here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WindowMsgBoxes, WithoutADisplayTheWindowHandlerTakesTheDefaultAnswer) {
    // Offscreen (as a service or a test), the window handler never waits for a person.
    QStringList lines;
    // The sink holds a reference to lines, so it must be taken out again before lines goes out of
    // scope.
    platform::SetUnattendedSink([&](const QString& l) { lines << l; });
    platform::UseWindowMsgBoxes();
    // The last argument makes the second button the default; of Yes and No that is No.
    EXPECT_EQ(platform::MsgBox("Quer?", platform::MsgButtons::YesNo, platform::MsgIcon::Question, "Aviso", 2),
              platform::vbNo);
    platform::SetMsgBoxHandler({});
    platform::SetUnattendedSink(nullptr);
    EXPECT_EQ(lines, QStringList{"Aviso: Quer?"});
}

TEST(MaskedEdit, ABoxWithADisplayFormatShowsItWhileItHasNoFocus) {
    testsupport::RegionalScope regional;
    QWidget w;
    auto* limit = new MaskedEdit(&w);
    auto* other = new QLineEdit(&w);
    other->move(0, 40);
    limit->SetFormat("#,##0.00");
    // The window's own handler runs first, as the limit boxes normalise on leaving.
    QObject::connect(limit, &MaskedEdit::LostFocus, limit, [limit] {
        if (limit->Text() == "1.234,5") limit->SetText("1234,50");
    });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    limit->setFocus();
    // With the focus the box shows the raw text. On leaving, the handler turns "1.234,5" into
    // "1234,50", and only then is the format applied, giving "1.234,50" on display while Text()
    // keeps "1234,50".
    QTest::keyClicks(limit, "1.234,5");
    EXPECT_EQ(limit->FormattedText(), "1.234,5");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(limit->Text(), "1234,50");
    EXPECT_EQ(limit->FormattedText(), "1.234,50");
    limit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(limit->FormattedText(), "1234,50");
    // Written from code while it has no focus: shown formatted at once; not a number: as is.
    other->setFocus();
    QCoreApplication::processEvents();
    // The format changes the display only: the dot is read as the decimal sign and shown as a
    // comma, but Text() returns what was written.
    limit->SetText("99.5");
    EXPECT_EQ(limit->FormattedText(), "99,50");
    EXPECT_EQ(limit->Text(), "99.5");
    limit->SetText("abc");
    EXPECT_EQ(limit->FormattedText(), "abc");
}
