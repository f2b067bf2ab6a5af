#pragma once
// The connection operation (operation "001" of a programme): one whole exchange with the
// mailbox service, in the full edition or in the carriers' edition.
//
//  1. "Conectando" in the parameters row, with this computer's name;
//  2. the send preparation (Prepara_Arquivos_Para_Enviar);
//  3. Jex3Conn-debug.log deleted (the carriers' edition also deletes JexCnx.Log);
//  4. up to three runs of the connection program (Services().RunConnectionProgram()):
//     another follows while an envelope is left in OUTBOX (full edition) or the sent-file
//     check found one (carriers' edition, VerifySentFiles), or the service says files
//     wait (FilesWaitingAtService); after a third run that would want a fourth, the
//     warning goes out once per half day (ConnectionWarningSent "CNX") with the alert on;
//  5. the connection program's logs copied into the connection-program log;
//  6. the sent archive (ProcessSentArchives);
//  7-8. "Tratando Arqs. Recebidos" and the received-files pass (Trata_Arquivos_RecebidosTR);
//  9-11. the inbox check, the unsent-envelope warning (full edition) and the ApoInfos
//     clean-up; 12. jexnet.log deleted;
//  13. full edition: "Importando arquivos recebidos...", the endorsement import
//     (ImportaAVCNX) and the received policy data (ImportReceivedPolicies);
//  14. carriers' edition: "Eliminando dados antigos...";
//  15. the received updater programs (RunReceivedUpdaters).
// Every step logs its lines to the processing log. An unexpected error ends the operation
// where it happened: the full edition reports it through ReportError, the carriers'
// edition through ReportDbError; the steps not run wait for the next connection operation.
// CurrentRoutineName is "Conexao" while it runs and is put back at the end.
//
// The values written to the parameters row go as bound parameters.

// The full edition's connection operation (the full edition's runner calls it through
// Services().Conexao()).
void Conexao();
// The carriers' edition's (the carriers' runner calls it through Services().ConexaoTR()).
void ConexaoTR();
