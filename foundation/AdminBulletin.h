#pragma once
// The administrator bulletin: one text file per calendar day, Envia/ADM<MM><DD>.TXT under
// the program folder (Windows-1252, CR LF), that the scheduler later sends to the service
// administrator's mailbox. Callers open it, write one or more event lines and close it;
// each opening appends a block:
//
//   <mailbox id> - MERVAN - KV&L Kavelin Sistemas Integrados - dd/mm/yyyy - Boletim para o Administrador
//   (empty line)
//   Hora      Evento
//   -------- -------------------------------------------------------------
//   hh:mm:ss <event>
//   -------- -------------------------------------------------------------
//   (empty line)
//
// Times come from platform::Now(). A line that cannot be written raises AppError (a
// failure of the bulletin is its caller's failure).

#include <QString>

// The file of the day (of platform::Now()).
QString AdminBulletinPath();

void OpenAdminBulletin();
// One event line (an empty text writes an empty line), then pending events run once. Line
// ends inside the text become blanks, so an event is one line.
void WriteAdminBulletin(const QString& text);
void CloseAdminBulletin();
