/*
 * Opens and closes the shared SecondConnection for a save, through a replaceable opener.
 */
#include "EditorConnection.h"

#include "Database.h"
#include "Globals.h"

namespace operations {

namespace {
std::function<void()>& Opener() {
    static std::function<void()> opener;
    return opener;
}
} // namespace

db::Connection& OpenEditorConnection() {
    // Closes whatever an earlier save may have left open, so that each save starts on a new
    // connection.
    SecondConnection.Close();
    if (Opener())
        Opener()();
    else
        OpenSecondConnection();
    return SecondConnection;
}

void CloseEditorConnection() { SecondConnection.Close(); }

void SetEditorConnectionOpener(std::function<void()> opener) { Opener() = std::move(opener); }

} // namespace operations
