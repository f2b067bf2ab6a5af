#pragma once
// The record views' button row: "Primeiro" and "Ultimo" at the left, "Anterior",
// "Próximo" and "Voltar" at the right, pictures with their tooltips and no caption.

#include <QBoxLayout>
#include <QPushButton>

namespace endorsements {

struct RecordViewButtons {
    QPushButton* Command2 = nullptr;  // Primeiro
    QPushButton* Command1 = nullptr;  // Ultimo
    QPushButton* cmdAnterior = nullptr;
    QPushButton* cmdProximo = nullptr;
    QPushButton* cmdVoltar = nullptr;
};

// Adds the row to the window's layout.
RecordViewButtons AddRecordViewButtons(QWidget* window, QBoxLayout* layout);

} // namespace endorsements
