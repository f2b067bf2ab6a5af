#pragma once
// The scheduler's one database connection (MainConnection), opened from mervan.ini by
// database kind with long time-outs, re-opened when the error reporters meet a lost
// connection, and the texts that tell the operator which server to check. The connection
// strings are the foundation's (MainConnectionString); the scheduler never creates the
// database or its schema.

// Reads TIPOSERVER (the kind flags) and SERVER (DatabaseServerName), this computer's name
// and address, and opens the database with up to 4 tries in a row; true when it is open.
// With SERVER empty the operator is asked to name the server (Frame1) and nothing is
// opened. After 4 failures the failure code goes to ReportError.
bool ReadDatabaseSettings();

// Opens MainConnection from the configuration (USER and PASS unscrambled, defaults
// "mervan", the DBPASSWORD setting, "mervan"); on failure writes the server to check to
// the scheduler and error logs, sets ErrorText and DatabaseFailureCode "Z01" and returns
// false.
bool OpenSchedulerDatabase();

// Closes the connection and tries twice, 30 s apart, to open it again (with the notices
// in the processing and error logs); true when it is open again.
bool ReconnectDatabase();

// Closes the connection; errors are ignored.
void CloseSchedulerDatabase();
