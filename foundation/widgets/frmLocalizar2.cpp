/*
 * Builds the frmLocalizar dialog with row paging switched on.
 */
#include "frmLocalizar2.h"

frmLocalizar2::frmLocalizar2(platform::Grid* VS, QComboBox* cboFields, QWidget* owner,
                             LocalizarInDatabase inDatabase)
    : frmLocalizar(VS, cboFields, owner, true, std::move(inDatabase)) {}
