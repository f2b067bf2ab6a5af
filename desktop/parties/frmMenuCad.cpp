/*
 * Turns one table of captions, tips, positions and click handlers into a fixed column of buttons,
 * and opens the registry windows from it. Pointer moves over the highlighted buttons go to
 * Highlight, which alters bevel widths, while a text field outside the visible width holds the
 * keyboard focus. ShowRegistryMenu keeps the menu on its own stack for the length of the modal
 * run.
 */
#include "frmMenuCad.h"

#include "ControlEvents.h"
#include "Entries.h"
#include "PartyBrowsers.h"
#include "Screen.h"

using mainwin::OpenEntry;

namespace parties {

BevelButton::BevelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Without tracking, Qt reports moves only while a mouse button is held, so hovering would
    // raise nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    SetBevelWidth(0);
}

void BevelButton::SetBevelWidth(int width) {
    bevel_ = width;
    setFlat(width == 0);
}

frmMenuCad::frmMenuCad(QWidget* parent) : Form(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    SetCaption(" ");
    // Each row carries the address of the member pointer, through which the loop stores the new
    // button. Tops step by 480 twips and the height is 495, so neighbours overlap by 15.
    struct Row { BevelButton** button; const char* caption; const char* tip; double top; void (frmMenuCad::*click)(); };
    const Row rows[] = {
        {&cmd_cadastroseg, "Segurados", "Cadastro de Segurados", 0, &frmMenuCad::cmd_cadastroseg_Click},
        {&cmd_despachante, "Despachante", nullptr, 480, &frmMenuCad::cmd_despachante_Click},
        {&cmd_importador, "Importador", nullptr, 960, &frmMenuCad::cmd_importador_Click},
        {&cmd_segXconexao, "Segurado X Conexão (Nacional)", "Segurado X Conexão", 1440,
         &frmMenuCad::cmd_segXconexao_Click},
        {&cmd_segXconexaoInt, "Segurado X Conexão (Internacional)", nullptr, 1920, &frmMenuCad::cmd_segXconexaoInt_Click},
        {&cmd_grupoSeg, "Grupo de Segurados", nullptr, 2400, &frmMenuCad::cmd_grupoSeg_Click},
        {&cmdTomador, "Tomador(Cliente do Transportador)", nullptr, 2880, &frmMenuCad::cmdTomador_Click},
        {&cmd_sair, "Sair", "Sair", 3360, &frmMenuCad::cmd_sair_Click},
    };
    for (const Row& r : rows) {
        auto* b = new BevelButton(QString::fromUtf8(r.caption), this);
        if (r.tip) b->setToolTip(QString::fromUtf8(r.tip));
        platform::SetGeometryTwips(b, 0, r.top, 4455, 495);
        connect(b, &QPushButton::clicked, this, r.click);
        *r.button = b;
    }
    // Must follow the loop above: Highlighted() copies the member pointers, which are null until
    // then.
    for (BevelButton* b : Highlighted())
        platform::OnMouseMove(b, this, [this, b](int, int, double, double) { Highlight(b); });
    // Outside the visible area: it only takes the focus, so no button shows a focus frame.
    txt = new QLineEdit(this);
    platform::SetGeometryTwips(txt, 5280, 0, 600, 285);
    setFixedSize(platform::TwipsToPixels(4455), platform::TwipsToPixels(3900));
}

QList<BevelButton*> frmMenuCad::Highlighted() const {
    return {cmd_cadastroseg, cmd_despachante, cmd_importador, cmd_segXconexao, cmd_grupoSeg, cmd_sair};
}

void frmMenuCad::Highlight(BevelButton* over) {
    // One pass both raises and flattens, so two raised buttons cannot remain among the six.
    for (BevelButton* b : Highlighted()) b->SetBevelWidth(b == over ? 2 : 0);
}

void frmMenuCad::Form_Load() { Move(7570, 3550); }

void frmMenuCad::Form_Activate() { txt->setFocus(); }

void frmMenuCad::cmd_cadastroseg_Click() { ShowInsuredPartyBrowser(kKindNational, this); }
void frmMenuCad::cmd_despachante_Click() { ShowInsuredPartyBrowser(kKindBrokers, this); }
void frmMenuCad::cmd_importador_Click() { ShowInsuredPartyBrowser(kKindImporters, this); }
void frmMenuCad::cmdTomador_Click() { ShowInsuredPartyBrowser(kKindTomador, this); }
void frmMenuCad::cmd_segXconexao_Click() { OpenEntry(mainwin::entrykey::kPartyConnections, this); }
void frmMenuCad::cmd_grupoSeg_Click() { ShowGroupBrowser(this); }

void ShowRegistryMenu(QWidget* owner) {
    frmMenuCad menu;
    menu.ShowModal(owner);
}

} // namespace parties
