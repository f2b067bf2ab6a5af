#pragma once
// The carriers' schedule overview: the full edition's overview (AutomaticoFrm) with the
// carriers' editor frmCadProgTR, which every hour list opens on a double-click (a press
// on the "Todos" list opens nothing, a right press there shows no files), and a delete
// that resets no clean-up.

#include "AutomaticoFrm.h"

namespace schedules {

class AutomaticoFrmTR : public AutomaticoFrm {
    Q_OBJECT
public:
    explicit AutomaticoFrmTR(QWidget* parent = nullptr);
};

} // namespace schedules
