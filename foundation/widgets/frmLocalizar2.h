#pragma once
// The find dialog "Localizar" of the endorsement result window, whose grid runs in virtual
// mode: the same controls and search as frmLocalizar, with the grid's rows fetched through
// its QueryData handler, a block at a time, as the search reaches them; or, where the
// owner gives a search in its database, each column that search serves searched there.

#include "frmLocalizar.h"

class frmLocalizar2 : public frmLocalizar {
    Q_OBJECT
public:
    frmLocalizar2(platform::Grid* VS, QComboBox* cboFields, QWidget* owner = nullptr,
                  LocalizarInDatabase inDatabase = {});
};
