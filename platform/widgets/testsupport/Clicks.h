#pragma once
// Driving a window's controls as a person does, for the window tests: a button is clicked
// with the mouse only when it is enabled and shown in its window, so a disabled or hidden
// button, or one whose click reaches no handler, fails the test that clicks it; a combo box
// is typed into key by key, focused in its active window.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

inline void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    const std::string name = button->objectName().isEmpty() ? button->text().toStdString()
                                                             : button->objectName().toStdString();
    ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
    ASSERT_TRUE(button->isVisibleTo(button->window())) << name << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Empties the editable box's text and types the text into it key by key, as a person does:
// its window shown and active and the box focused (a box's completion, for one, acts only
// on the focused box).
inline void TypeInto(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable()) << box->objectName().toStdString();
    QWidget* window = box->window();
    if (!window->isVisible()) window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000)) << box->objectName().toStdString();
    box->setEditText(QString());
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace testsupport
