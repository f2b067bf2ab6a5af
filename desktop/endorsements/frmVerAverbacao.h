#pragma once
// The national record view "Consulta Averbação": one endorsement of the grid window's
// result, read-only, with first, previous, next and last moving through that result
// (BrowseRecordset) from the record the grid window positioned it on.

#include "EndorsementRecordView.h"
#include "Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace endorsements {

class frmVerAverbacao : public platform::Form {
    Q_OBJECT
public:
    explicit frmVerAverbacao(QWidget* parent = nullptr);

    // Controls by their design names (labels, ticks, options, frames).
    QLabel* Label(const QString& name) const { return labels_.value(name); }
    QAbstractButton* Tick(const QString& name) const { return ticks_.value(name); }
    QWidget* Control(const QString& name) const;
    QTextEdit* txtOBS = nullptr;
    QPushButton* Command2 = nullptr;    // Primeiro
    QPushButton* Command1 = nullptr;    // Ultimo
    QPushButton* cmdAnterior = nullptr;
    QPushButton* cmdProximo = nullptr;
    QPushButton* cmdVoltar = nullptr;

    // Fills every control from the current record of BrowseRecordset; false (and the
    // failure's message shown) when it could not be read.
    bool ShowEndorsementRecord();

    void Command2_Click();
    void Command1_Click();
    void cmdAnterior_Click();
    void cmdProximo_Click();
    void cmdVoltar_Click();

protected:
    void Form_Load() override;

private:
    QLabel* AddLabel(QWidget* parent, const QString& name, bool value = true);
    QAbstractButton* AddTick(QAbstractButton* tick, const QString& name);
    void Apply(const EndorsementRecordState& state);

    QHash<QString, QLabel*> labels_;
    QHash<QString, QAbstractButton*> ticks_;
    QHash<QString, QWidget*> frames_;
    CodeTableTexts codes_;
};

// Shows the view modally over `owner` (the grid window) from the current record.
void ShowNationalRecordView(QWidget* owner);

} // namespace endorsements
