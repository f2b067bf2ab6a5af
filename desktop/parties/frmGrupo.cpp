#include "frmGrupo.h"

#include "frmCadGrupo.h"

#include "Database.h"
#include "GroupLogic.h"
#include "GridTools.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Screen.h"

using mainwin::InsuredRestriction;

namespace parties {

using browser::BrowserTable;
using browser::GridBrowser;
using browser::SharedRecordset;
using browser::SqlCondition;

frmGrupo::frmGrupo(QWidget* parent) : GridBrowser(parent) {
    openSecondConnection = [] { return OpenSecondConnection(); };
    showEditor = [](QWidget* owner) {
        frmCadGrupo editor;
        editor.ShowModal(owner);
    };
    resize(platform::TwipsToPixels(9900), platform::TwipsToPixels(6810));
}

void frmGrupo::DefineColumns() {
    SetCaption("Grupo de Segurados");
    BrowserTable = "grupo";
    SetColumns({{"Grupo", 30, "TE", "gr_nome"},
                {QString::fromUtf8("Data Atualização"), 18, "TE", "gr_data_ult_atz"},
                {QString::fromUtf8("Usuário"), 15, "TE", "gr_usu_ult_atz"},
                {QString::fromUtf8("Código KV&L"), 8, "TE", "gr_cd_grupo"}});
    SetKeySlot(1, 4, "gr_cd_grupo", "A");
}

SqlCondition frmGrupo::UserRestriction() const { return GroupRestriction(InsuredRestriction, CurrentUser); }

void frmGrupo::FillRow() {
    const int row = VS->Row();
    const char* fields[] = {"gr_nome", "gr_data_ult_atz", "gr_usu_ult_atz", "gr_cd_grupo"};
    for (int c = 1; c <= 4; ++c) {
        try {
            platform::SetCellValue(*VS, c, row, SharedRecordset[fields[c - 1]]);
        } catch (const std::exception&) {
            // A field that cannot be read leaves its cell as it was.
        }
    }
}

void frmGrupo::ShowEditor() {
    if (showEditor) showEditor(this);
}

bool frmGrupo::DeleteRow() {
    // A second connection that does not open has said so: no transaction, no second error.
    if (!openSecondConnection || !openSecondConnection()) return false;
    const QString error = DeleteGroup(SecondConnection, KeyValue(1));
    SecondConnection.Close();
    if (!error.isEmpty()) {
        platform::MsgBox(error);
        return false;
    }
    return true;
}

} // namespace parties
