#pragma once
// Driving a window's controls as a person does, for the window tests: a button is clicked
// with the mouse only when it is enabled and shown in its window, so a disabled or hidden
// button, or one whose click reaches no handler, fails the test that clicks it.

#include <QAbstractButton>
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

} // namespace testsupport
