/*
 * One event filter on the application finds the combo box behind a focus, key, input-method or
 * polish event and passes it to KeepTypedText. Nothing is remembered per box, so a completer set
 * later is removed at the next such event.
 */
#include "TypedCombos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

class TypedComboFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::Polish:
            break;
        default:
            return false;
        }
        QComboBox* combo = qobject_cast<QComboBox*>(watched);
        // The event may be addressed to the combo's inner line edit, whose parent is the combo.
        if (!combo)
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) combo = qobject_cast<QComboBox*>(edit->parentWidget());
        if (combo) KeepTypedText(combo);
        return false;
    }
};

} // namespace

void KeepTypedText(QComboBox* combo) {
    if (!combo || !combo->isEditable() || !combo->lineEdit()) return;
    if (combo->completer()) combo->setCompleter(nullptr);
    if (combo->insertPolicy() != QComboBox::NoInsert) combo->setInsertPolicy(QComboBox::NoInsert);
}

void KeepTypedComboText() {
    auto* app = qApp;
    if (!app) return;
    // Both pointers turn null when the application, the filter's parent, is destroyed, so a later
    // application gets its own filter.
    static QPointer<QObject> installedOn;
    static QPointer<TypedComboFilter> filter;
    if (installedOn == app && filter) return;
    filter = new TypedComboFilter(app);
    app->installEventFilter(filter);
    installedOn = app;
}

} // namespace platform
