#pragma once
// The value sets and fixed texts of the send, destination and received-file tables.

#include <QString>

namespace schema {

// SelectionStatus (selecionados.sl_status).
namespace selection_status {
inline const QString kReady = QStringLiteral("PRONTOS");
inline const QString kDispatched = QStringLiteral("EXPEDIDO");
inline const QString kSent = QStringLiteral("ENVIADOS");
inline const QString kFailed = QStringLiteral("COM ERRO");
} // namespace selection_status

// ReceivedFileStatus (recebidos.re_status).
namespace received_status {
inline const QString kRecorded = QStringLiteral("N");
inline const QString kHandedOver = QStringLiteral("S");
inline const QString kHandOverFailed = QStringLiteral("R");
} // namespace received_status

// PartnerFlow (destinos.de_fluxo); stored values may be blank-padded to 10 characters.
namespace partner_flow {
inline const QString kBoth = QStringLiteral("AMBOS");
inline const QString kSend = QStringLiteral("ENVIA");
} // namespace partner_flow

// Whether a stored de_fluxo is the given flow, blank-padded or not.
inline bool IsPartnerFlow(const QString& stored, const QString& flow)
{
    return stored.trimmed() == flow;
}

// sl_msgerro, re_erro_dsc and the names written for unknown mailboxes.
inline const QString kInvalidDestinationMessage = QStringLiteral("Caixa postal destino invalida.");
inline const QString kSendFileMissingMessage = QStringLiteral("Arq de envio não encontrado.");
inline const QString kReceivedFileMissingMessage = QStringLiteral("Arquivo recebido não localizado.");
inline const QString kUnknownSender = QStringLiteral("Não Cadastrado");
inline const QString kUnknownDestination = QStringLiteral("NAO LOCALIZADO");

} // namespace schema
