#pragma once
// The first step of every connection operation: the files users chose for sending (rows of
// selecionados "PRONTOS" with no programme code) become packed files in ENVIA and
// envelopes in OUTBOX (Packing.h) and their rows "EXPEDIDO"; then every administrator
// bulletin waiting in ENVIA (ADMmmdd.TXT) is queued to the administrator mailbox (the
// ADMINMAILBOX setting) as ADMmmdd.OK with its envelope ADMmmdd.out.
//
// Two passes over the ready rows: the first packs every row whose file exists, the second
// the rows still ready (resends of a packed file still in ENVIA, and late files). A crash
// at any step loses nothing and sends nothing twice:
//  - a row is marked only after its archive is in ENVIA and its envelope in OUTBOX;
//  - a ready row whose reference already has an envelope in OUTBOX whose file is in ENVIA
//    (a run that stopped before marking it, or a second row of a reference just packed) is
//    marked "EXPEDIDO" from that envelope (its file's size and name), not packed again;
//  - a bulletin whose ADMmmdd.OK is still queued (its envelope in OUTBOX) has the new lines
//    appended to the .OK, flushed, before the .TXT is deleted; otherwise the envelope is
//    written first and then the .TXT replaces the .OK in one rename.
// The second pass matches its row on sl_referencia and sl_reenvio null-safely. Values reach
// SQL only as bound parameters.

void Prepara_Arquivos_Para_Enviar();

// The bulletins' step of the preparation alone (the inbox emergency stop sends them so).
void QueueAdminBulletins();

// The one line logged, once per preparation, when bulletins wait but ADMINMAILBOX is empty.
inline constexpr const char* kNoAdminMailboxLine =
    "Boletins do administrador não enviados: configuração ADMINMAILBOX vazia em instalacao.ini.";
