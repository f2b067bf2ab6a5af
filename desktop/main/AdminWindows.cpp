/*
 * Registers openers for the administration entries, so the entry table needs no knowledge of the
 * window classes.
 */
#include "AdminWindows.h"

#include "Entries.h"
#include "Propriedadesfrm.h"
#include "UsuariosFrm.h"
#include "frmConfModem.h"
#include "frmLogs.h"
#include "frmSobre.h"

namespace mainwin {

namespace {

// Each opening builds a new window, destroyed when ShowModal returns, so no window state carries
// over.
template <typename Window>
EntryOpener Modal()
{
    return [](QWidget* owner) {
        Window w;
        w.ShowModal(owner);
    };
}

} // namespace

void PlugAdminWindows()
{
    PlugEntry(entrykey::kLog, Modal<frmLogs>());
    PlugEntry(entrykey::kConnectionConfig, Modal<frmConfModem>());
    PlugEntry(entrykey::kUsers, Modal<UsuariosFrm>());
    PlugEntry(entrykey::kProperties, OpenPropertiesWindow);
    PlugEntry(entrykey::kAbout, Modal<frmSobre>());
}

} // namespace mainwin
