#pragma once
// The numbered rename of received files (TEMP into RecAv, RecAv into ErrRecAv) that never
// overwrites, and the inbox emergency stop it takes when the file system refuses access.
//
// The numbered name of a target "<folder>/A123.TXT" is "<folder>/A123.<n>" (n with leading
// zeros to the width, 3 by default: A123.001 ... A123.999). A target whose name holds no
// dot is numbered as "<folder>/<name>.<n>", in its own folder.
//
// Every move is one rename that never replaces a file (platform::RenameNoReplace). A
// rename refused for access (EACCES, EPERM, EROFS: the original's error 75) starts the
// emergency stop: the received file being unpacked (CurrentReceivedFile) is copied from
// INBOX to DADOS (flushed, under a free name: nothing is replaced) and deleted from INBOX,
// the administrator bulletin gets the line "Erro em MoveAddIncExt. Path/File access
// error" + the error's description + " - Reinicie o scheduller.", the error files record
// the current move, the day's bulletins are queued for the administrator, the connection
// program runs once, the message "Reinicie o scheduller e efetue uma conexão" is shown and
// the program ends. Any other failure shows the error's description in a message box
// (logged when unattended) and leaves the file where it was.

#include <QString>
#include <functional>

// The received file being unpacked (its name in INBOX), set by the unpacking.
extern QString CurrentReceivedFile;
// The move being made (the file's name and its new name), set by the RecAv move.
extern QString CurrentMoveFile;
extern QString CurrentMoveNewName;

struct NumberedMoveResult {
    QString target;        // the name used (or tried)
    bool moved = false;
    bool stopped = false;  // the emergency stop ran (the program is ending)
};

// The numbered candidate of the target for n.
QString NumberedName(const QString& target, int n, int width = 3);
// Moves `file` to `target` or to its first free numbered name.
NumberedMoveResult NumberedMove(const QString& file, const QString& target, int width = 3);
// The same, giving the name used.
QString MoveAddIncExt(const QString& file, const QString& target, int width = 3);

// The emergency stop's outside steps: queueing the day's bulletins in OUTBOX for the
// administrator, and one run of the connection program. The defaults are the suite's
// own routines; tests replace them.
struct EmergencyStopSteps {
    std::function<void()> queueBulletins;
    std::function<void()> runConnectionProgram;
};
EmergencyStopSteps SetEmergencyStopSteps(EmergencyStopSteps steps);

// The emergency stop itself, with the refusal's description. Raises AppError when one of
// its steps fails (for example when the current received file is gone from INBOX).
void InboxEmergencyStop(const QString& description);
