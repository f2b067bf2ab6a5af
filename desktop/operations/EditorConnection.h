#pragma once
// The connection the operation editors save on: SecondConnection, opened by
// OpenSecondConnection at each save and closed when the save ends. Tests open it on their
// own database instead.

#include <functional>

namespace db { class Connection; }

namespace operations {

// Opens the saving connection (its failure is reported by the opener; the save's first
// statement then fails and is reported too) and returns it.
db::Connection& OpenEditorConnection();
void CloseEditorConnection();
// Replaces the opener (an empty one restores OpenSecondConnection).
void SetEditorConnectionOpener(std::function<void()> opener);

} // namespace operations
