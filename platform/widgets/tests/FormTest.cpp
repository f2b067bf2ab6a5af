/*
 * Checks the life cycle of forms, the buttons and message boxes tied to them, and the control
 * events, by showing real windows and sending keys and mouse events. LoggingForm writes its events
 * into a list shared by several forms, so one list shows the order across windows. ShowModal
 * blocks in an event loop of its own, so whatever has to happen while a modal form shows is queued
 * with a timer before the call. Handlers that take a key by reference can change it or set it to 0
 * to discard it.
 */
#include "ControlEvents.h"
#include "Form.h"
#include "MaskedEdit.h"
#include "Screen.h"
#include "WindowMsgBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using platform::Form;

namespace {

// A form that writes its events into a shared log, and can refuse to unload.
class LoggingForm : public Form {
public:
    // The log is held by reference and is written to during unloading, so it must outlive the
    // form; the tests declare it first.
    LoggingForm(const QString& name, QStringList& log, QWidget* parent = nullptr)
        : Form(parent), name_(name), log_(log) { resize(200, 100); }
    // Copied into Cancel by the two handlers below; any value but 0 keeps the form. lastMode stays
    // -1 until QueryUnload has run once.
    int cancelQuery = 0, cancelUnload = 0;
    int lastMode = -1;
    // Runs after the activation is logged, so anything it starts appears later in the log.
    std::function<void()> onActivate;

protected:
    void Form_Load() override { log_ << name_ + ".Load"; }
    void Form_Activate() override {
        log_ << name_ + ".Activate";
        if (onActivate) onActivate();
    }
    void Form_Deactivate() override { log_ << name_ + ".Deactivate"; }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        log_ << name_ + ".QueryUnload";
        lastMode = UnloadMode;
        Cancel = cancelQuery;
    }
    void Form_Unload(int& Cancel) override {
        log_ << name_ + ".Unload";
        Cancel = cancelUnload;
    }

private:
    QString name_;
    QStringList& log_;
};

} // namespace

TEST(Form, ModalChildClosingActivatesItsOwnerAgain) {
    QStringList log;
    LoggingForm browser("browser", log);
    LoggingForm editor("editor", log);
    int activations = 0;
    browser.onActivate = [&] {
        // The browser opens its editor at its first activation only, as a window would
        // open it from a button.
        if (++activations == 1)
            QTimer::singleShot(0, &editor, [&] {
                // Queued before ShowModal, because that call does not return until the editor
                // closes. The timer fires inside the modal loop, and a line placed after ShowModal
                // would come too late to end it.
                QTimer::singleShot(0, &editor, [&] { EXPECT_TRUE(editor.Unload()); });
                editor.ShowModal(&browser);
                log << "ShowModal returned";
            });
    };
    browser.ShowForm();
    // The second activation reaches the browser through the event loop, after ShowModal has
    // returned, so the test has to wait for it; that is also why it stands last in the expected
    // log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count("browser.Activate") == 2; }, 2000));
    EXPECT_EQ(log, (QStringList{"browser.Load", "browser.Activate", "editor.Load", "browser.Deactivate",
                                "editor.Activate", "editor.QueryUnload", "editor.Unload",
                                "editor.Deactivate", "ShowModal returned", "browser.Activate"}))
        << log.join(", ").toStdString();
    EXPECT_EQ(Form::ActiveForm(), &browser);
    // ShowModal makes the browser the editor's parent, and a parent deletes its children. The
    // editor is a local declared after the browser, so it is destroyed first and leaves the parent
    // before that can happen.
    EXPECT_EQ(editor.parentWidget(), &browser);
    EXPECT_FALSE(editor.IsLoaded());
    // Shown again, the editor loads again.
    log.clear();
    // Hiding ends the modal loop as unloading does, but without QueryUnload or Unload, so neither
    // is in the log below. editor.Load appears since the earlier Unload dropped the form.
    QTimer::singleShot(0, &editor, [&] { editor.HideForm(); });
    editor.ShowModal(&browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("browser.Activate"); }, 2000));
    EXPECT_EQ(log, (QStringList{"editor.Load", "browser.Deactivate", "editor.Activate", "editor.Deactivate",
                                "browser.Activate"})) << log.join(", ").toStdString();
    EXPECT_TRUE(browser.Unload());
}

TEST(Form, QueryUnloadOrUnloadCanKeepTheForm) {
    QStringList log;
    LoggingForm f("f", log);
    f.ShowForm();
    f.cancelQuery = 1;
    // close() returns false when the form refuses. The unload mode tells the handler who asked:
    // the window's close box here, the program's own Unload call further down.
    EXPECT_FALSE(f.close());  // the close box
    EXPECT_EQ(f.lastMode, platform::vbFormControlMenu);
    EXPECT_TRUE(f.isVisible());
    f.cancelQuery = 0;
    // Now QueryUnload agrees and Unload, the second of the two questions, refuses; the form must
    // stay visible and active as if nothing had happened.
    f.cancelUnload = 1;
    EXPECT_FALSE(f.Unload());
    EXPECT_EQ(f.lastMode, platform::vbFormCode);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(log.contains("f.Deactivate"));
    f.cancelUnload = 0;
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.isVisible());
    // The refused attempts did not unload the form, so it was never loaded a second time.
    EXPECT_EQ(log.count("f.Load"), 1);
    EXPECT_EQ(log.last(), "f.Deactivate") << log.join(", ").toStdString();
}

TEST(Form, GeometryInTwips) {
    Form f;
    f.Move(1500, 3000, 6000, 4500);
    // At 15 twips to the pixel, 1500, 3000, 6000 and 4500 become 100, 200, 400 and 300.
    EXPECT_EQ(f.geometry(), QRect(100, 200, 400, 300));
    EXPECT_DOUBLE_EQ(f.Left(), 1500);
    EXPECT_DOUBLE_EQ(f.Top(), 3000);
    EXPECT_DOUBLE_EQ(f.Width(), 6000);
    EXPECT_DOUBLE_EQ(f.Height(), 4500);
    // Each setter changes one value and leaves the rest: 7500 / 15 = 500 wide, then 150 / 15 = 10
    // from the top.
    f.SetWidth(7500);
    f.SetTop(150);
    EXPECT_EQ(f.geometry(), QRect(100, 10, 500, 300));
}

TEST(ControlEvents, KeyPressCanReplaceOrDiscardTheKey) {
    QLineEdit text;
    QComboBox combo;
    combo.setEditable(true);
    platform::MaskedEdit masked;
    masked.SetMask("##########");
    // Upper case, digits only for the masked box, "x" discarded everywhere.
    auto rule = [](int& KeyAscii) {
        // 0 discards the key and any other value replaces it; 'a' is 97, and 97 - 32 gives 65,
        // 'A'.
        if (KeyAscii == 'x') KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
        else if (KeyAscii == ',') KeyAscii = '.';
    };
    platform::OnKeyPress(&text, &text, rule);
    platform::OnKeyPress(&combo, &combo, rule);
    platform::OnKeyPress(&masked, &masked, rule);
    // a and b become capitals, x is dropped, the comma turns into a dot and c becomes C: "AB.C".
    QTest::keyClicks(&text, "abx,c");
    EXPECT_EQ(text.text(), "AB.C");
    // The keys of an editable combo box arrive at its inner line edit, so a handler attached to
    // the combo box has to catch them there.
    QTest::keyClicks(combo.lineEdit(), "axb");
    EXPECT_EQ(combo.currentText(), "AB");
    // In a masked box the cursor position picks the place to fill, so typing starts from the first
    // one.
    masked.setCursorPosition(0);
    QTest::keyClicks(&masked, "1x2");
    EXPECT_EQ(masked.ClipText(), "12");
}

TEST(ControlEvents, KeyDownFocusMouseComboAndTabEvents) {
    QWidget w;
    auto* text = new QLineEdit(&w);
    auto* other = new QLineEdit(&w);
    auto* list = new QListWidget(&w);
    list->addItems({"a", "b"});
    list->setGeometry(0, 40, 100, 100);
    auto* button = new QPushButton("ok", &w);
    button->setGeometry(120, 40, 60, 30);
    auto* combo = new QComboBox(&w);
    combo->setEditable(true);
    auto* tabs = new QTabWidget(&w);
    tabs->addTab(new QWidget, "1");
    tabs->addTab(new QWidget, "2");
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QList<QPair<int, int>> keys;
    // Shift is a sum of bits: 1 for the shift key, 2 for Ctrl. QTest presses the modifier key
    // before the key itself, so Shift+F3 arrives as {16, 1} and then {114, 1}.
    platform::OnKeyDown(text, &w, [&](int& KeyCode, int Shift) {
        keys.append({KeyCode, Shift});
        if (KeyCode == 46) KeyCode = 0;  // Delete discarded
    });
    int focus = 0;
    platform::OnGotFocus(other, &w, [&] { ++focus; });
    text->setText("abc");
    text->setCursorPosition(0);
    QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // The shift keys themselves come down too, as in the original.
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{16, 1}, {114, 1}, {46, 0}, {17, 2}, {65, 2}}));
    // The cursor stood before the a, so a Delete that got through would have left "bc".
    EXPECT_EQ(text->text(), "abc");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(focus, 1);

    QList<QList<double>> downs, moves;
    int dbl = 0;
    // Positions come in twips: the right click at pixel (10, 20) with Shift held gives button 2,
    // shift 1, x 150 and y 300.
    platform::OnMouseDown(list, &w, [&](int b, int s, double x, double y) { downs.append({double(b), double(s), x, y}); });
    platform::OnDblClick(list, &w, [&] { ++dbl; });
    platform::OnMouseMove(button, &w, [&](int b, int s, double x, double y) { moves.append({double(b), double(s), x, y}); });
    // The mouse events of a list go to its viewport, though the handlers are attached to the list
    // itself.
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(button, QPoint(4, 6));
    ASSERT_GE(downs.size(), 1);
    EXPECT_EQ(downs[0], (QList<double>{2, 1, 150, 300}));
    EXPECT_EQ(dbl, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moves.isEmpty(); }, 1000));
    // mid(1) leaves the button out of the comparison; what remains is no shift key and 4 * 15 =
    // 60, 6 * 15 = 90.
    EXPECT_EQ(moves.last().mid(1), (QList<double>{0, 60, 90}));

    int changes = 0;
    platform::OnComboChange(combo, &w, [&] { ++changes; });
    QTest::keyClicks(combo->lineEdit(), "ab");
    combo->setEditText("from code");
    // Two typed letters and one text set from code make three changes.
    EXPECT_EQ(changes, 3);
    QList<int> previous;
    // The handler gets the tab being left, not the new one: going from 0 to 1 reports 0, and going
    // back reports 1.
    platform::OnTabClick(tabs, &w, [&](int p) { previous << p; });
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(previous, (QList<int>{0, 1}));
}

// An editable combo box of a form keeps exactly what is typed: no inline completion from
// its list, no case change on Enter, and the list never grows by what was typed.
TEST(FormCombos, AnEditableComboKeepsWhatIsTyped) {
    Form f;
    auto* frame = new QWidget(&f);
    auto* months = new QComboBox(frame);
    months->setEditable(true);
    // The list starts at 2, so "1" is no entry but only the beginning of 10, 11 and 12; inline
    // completion would turn it into "10". "13" is in no entry at all.
    for (int m = 2; m <= 12; ++m) months->addItem(QString::number(m));
    auto* answer = new QComboBox(&f);
    answer->setEditable(true);
    answer->addItems({"SIM", "NAO"});
    auto* layout = new QVBoxLayout(&f);
    layout->addWidget(frame);
    layout->addWidget(answer);
    f.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const struct {
        QComboBox* combo;
        const char* typed;
        const char* text;
    } cases[] = {{months, "1", "1"}, {months, "13", "13"}, {months, "3", "3"}, {answer, "s", "s"}, {answer, "na", "na"}};
    for (const auto& c : cases) {
        const int items = c.combo->count();
        c.combo->setEditText(QString());
        c.combo->lineEdit()->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(c.combo->currentText(), c.typed) << c.typed;
        // By default Qt adds the text of an editable combo box to its list on Return, which the
        // item count below would show.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(c.combo->currentText(), c.text) << c.typed;
        EXPECT_EQ(c.combo->count(), items) << c.typed;
    }
    f.Unload();
}

// A message box belongs to the window the user is in: the active form, then the modal
// form it opened while that shows.
TEST(Form, MessageBoxesBelongToTheActiveForm) {
    // Nothing is shown yet; this holds only while no earlier test leaves a form open.
    EXPECT_EQ(platform::MsgBoxOwner(), nullptr);
    QStringList log;
    LoggingForm main("main", log);
    main.ShowForm();
    EXPECT_EQ(platform::MsgBoxOwner(), &main);
    LoggingForm editor("editor", log);
    QWidget* during = nullptr;
    QTimer::singleShot(0, &editor, [&] {
        during = platform::MsgBoxOwner();
        // Ends the modal loop; without it ShowModal would not return.
        editor.Unload();
    });
    editor.ShowModal(&main);
    EXPECT_EQ(during, &editor);
}

// Enter in a box presses the default button and a focused button presses itself; Esc in any
// control, a list too, presses the cancel button; a hidden or disabled button is pressed by
// neither key.
TEST(Form, EnterAndEscPressTheFormsButtons) {
    Form form;
    auto* box = new QLineEdit(&form);
    auto* list = new QListWidget(&form);
    list->addItems({"alfa", "beta"});
    auto* ok = new QPushButton("OK", &form);
    auto* other = new QPushButton("Outro", &form);
    auto* cancel = new QPushButton("Cancelar", &form);
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : std::initializer_list<QWidget*>{box, list, ok, other, cancel}) layout->addWidget(w);
    QStringList pressed;
    // Each lambda keeps its own copy of b, since the loop variable is gone by the time a button is
    // clicked.
    for (QPushButton* b : {ok, other, cancel})
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text(); });
    form.SetDefaultButton(ok);
    form.SetCancelButton(cancel);
    form.ShowForm();
    QApplication::setActiveWindow(&form);

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    // The keypad's Enter has another key code than Return, and both must press the default button.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    other->setFocus();
    // The focused button takes Return before the default button does, hence "Outro" in the list.
    QTest::keyClick(other, Qt::Key_Return);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(pressed, QStringList({"OK", "OK", "Outro", "Cancelar", "Cancelar"}));

    pressed.clear();
    ok->setEnabled(false);
    cancel->hide();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(",").toStdString();
    // A disabled button is passed over but keeps its role, so it needs no new SetDefaultButton
    // when it is enabled again.
    EXPECT_TRUE(ok->isDefault());
}
