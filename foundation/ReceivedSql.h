#pragma once
// Received SQL files: the service administrator can send an installation *.sql files that
// correct or extend its database; they arrive in Recebe (and inbox) under the program
// folder. RunReceivedSql runs on MainConnection each one that may run, once, and leaves
// none behind. The RECEIVEDSQL setting "N" turns the whole routine off.
//
// A file runs only when all of this holds:
//  - beside it travels "<name>.sig", a manifest signed by a TRUSTEDKEYS key that names the
//    file and holds the hash of its bytes (SignedFiles.h);
//  - it is bound to the one delivery that stored it in Recebe: the received-files row
//    (recebidos) whose re_arq_gerado is its name and whose re_sql_pendente is still "S" is
//    the only such row, and its sender (re_cxpostal_remetente) is the ADMINMAILBOX
//    setting (an empty setting or an empty sender never matches). A file in inbox was
//    stored by no delivery and never runs.
// That row's re_sql_pendente becomes "N" in the transaction that runs the file's text (one
// command; rolled back when it fails), so each authorisation is used once: a second file
// of that name needs a delivery and a signature of its own. A file that ran, or whose
// text failed, is deleted with its .sig (the row used all the same). A refused file is
// moved with its .sig into ERRLOG under a free name, the rows naming it are used up, and
// the bulletin says why; it is never tried again. A file met while the database does not
// answer stays for the next log-on. Problems go to the administrator bulletin, one block
// each, naming the file.

#include "Progress.h"

// progress gets the status "Aguarde Processando SQLS..." while the files are handled and
// an empty status at the end.
void RunReceivedSql(platform::Progress& progress);
