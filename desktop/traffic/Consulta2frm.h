#pragma once
// The traffic window "Consultas": one of four lists in one grid, the files ready to send
// ("Prontos"), sent ("Enviados"), received ("Recebidos") and the deletion log
// ("Log.Del."), chosen by its options; the destinations panel of a "Diversos" row; and
// the actions on the rows: delete, re-send, view a received administrator file, copy a
// received file (frmCopiar).

#include "Form.h"
#include "Grid.h"
#include "TrafficLogic.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace traffic {

class Consulta2frm : public platform::Form {
    Q_OBJECT
public:
    explicit Consulta2frm(QWidget* parent = nullptr);

    QFrame* SSPanel1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optProntos = nullptr;
    QRadioButton* OptEnviados = nullptr;
    QRadioButton* optRecebidos = nullptr;
    QRadioButton* optLog = nullptr;
    platform::Grid* VS = nullptr;
    QPushButton* cmdReEnvia = nullptr;
    QPushButton* cmdCopiar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdFechar = nullptr;
    QFrame* pnlDestinos = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* lstDestinos = nullptr;
    QPushButton* Command1 = nullptr;

    TrafficList List() const { return list_; }
    QString ListName() const { return TrafficListName(list_); }

    // Choosing a list (an option's Click).
    void ChooseList(TrafficList list);
    void LoadList();
    void VS_Click(int Col, int Row);
    void cmdEliminar_Click();
    void cmdReEnvia_Click();
    void cmdView_Click();
    void cmdCopiar_Click();
    void Command1_Click() { pnlDestinos->hide(); }
    void cmdFechar_Click() { Unload(); }

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TrafficList list_ = TrafficList::None;
    bool skipFirstClick_ = false;
};

} // namespace traffic
