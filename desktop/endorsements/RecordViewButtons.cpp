/*
 * Builds the navigation row shared by the record views and hands back its buttons unconnected, so
 * the caller must wire their clicks.
 */
#include "RecordViewButtons.h"

#include <QStyle>

namespace endorsements {

RecordViewButtons AddRecordViewButtons(QWidget* window, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    const auto button = [&](const char* name, const char* tip, QStyle::StandardPixmap icon) {
        // The window is the parent, so Qt deletes the buttons with it; the returned pointers must
        // not outlive it.
        auto* b = new QPushButton(window->style()->standardIcon(icon), QString(), window);
        b->setObjectName(name);
        b->setToolTip(QString::fromUtf8(tip));
        row->addWidget(b);
        return b;
    };
    RecordViewButtons b;
    b.Command2 = button("Command2", "Primeiro", QStyle::SP_MediaSkipBackward);
    b.Command1 = button("Command1", "Ultimo", QStyle::SP_MediaSkipForward);
    // The stretch takes the spare width, pushing the buttons added after it to the right.
    row->addStretch(1);
    b.cmdAnterior = button("cmdAnterior", "Anterior", QStyle::SP_MediaSeekBackward);
    b.cmdProximo = button("cmdProximo", "Próximo", QStyle::SP_MediaSeekForward);
    b.cmdVoltar = button("cmdVoltar", "Voltar", QStyle::SP_DialogCloseButton);
    layout->addLayout(row);
    return b;
}

} // namespace endorsements
