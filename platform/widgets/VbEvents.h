#pragma once
// How the windows' event handlers are wired to Qt controls.
//
// THE RULE: the windows were designed on controls whose events fire for a change made from
// code exactly as for the user's change, and many windows rely on it (a load that ticks a
// check box runs that box's Click; a text set from code runs the box's Change; selecting
// an option from code runs the option's Click; setting a list's index runs its Click).
// So every such handler is connected to the Qt signal that fires for both:
//
//   check box Click      -> QCheckBox::toggled              (OnCheckClick)
//   option button Click  -> QRadioButton::toggled, on true  (OnOptionClick)
//   text box Change      -> QLineEdit::textChanged          (OnTextChange)
//   combo box Click      -> QComboBox::currentIndexChanged  (OnComboClick)
//   list box Click       -> QListWidget::currentRowChanged  (OnListClick)
//   masked box Change    -> MaskedEdit::Change
//
// and never to the user-only signals (clicked, textEdited, activated). A window that must
// not react to its own change blocks the control's signals around it (QSignalBlocker),
// as the original code used a flag. A button's Click is QAbstractButton::clicked (the
// original Value = True from code becomes a direct call of the handler).

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace platform {

template <typename F> void OnCheckClick(QCheckBox* box, QObject* context, F handler) {
    QObject::connect(box, &QCheckBox::toggled, context, [handler](bool) { handler(); });
}

template <typename F> void OnOptionClick(QRadioButton* option, QObject* context, F handler) {
    QObject::connect(option, &QRadioButton::toggled, context, [handler](bool on) { if (on) handler(); });
}

template <typename F> void OnTextChange(QLineEdit* box, QObject* context, F handler) {
    QObject::connect(box, &QLineEdit::textChanged, context, [handler](const QString&) { handler(); });
}

template <typename F> void OnComboClick(QComboBox* box, QObject* context, F handler) {
    QObject::connect(box, &QComboBox::currentIndexChanged, context, [handler](int) { handler(); });
}

// An option's Value set from code: true selects it (clearing the others of its
// container), false clears it alone, leaving its group with none selected.
inline void SetOptionValue(QRadioButton* option, bool on) {
    if (on) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

template <typename F> void OnListClick(QListWidget* list, QObject* context, F handler) {
    QObject::connect(list, &QListWidget::currentRowChanged, context, [handler](int) { handler(); });
}

} // namespace platform
