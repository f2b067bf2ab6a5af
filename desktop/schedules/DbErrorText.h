#pragma once
// The schedule windows' report of a failing statement: "Erro: " + number + " - " + text.

#include "NumberedError.h"

#include <QString>

namespace schedules {

inline QString DbErrorText(const platform::NumberedError& e) {
    return QStringLiteral("Erro: ") + QString::number(e.Number()) + QStringLiteral(" - ") + e.Text();
}

} // namespace schedules
