#pragma once
// What the national record view shows of one endorsement: the texts of its labels, its
// ticks and options, and the captions and visibility that its four rules (document key,
// new goods, complementary route, cancellation) decide; computed from the record alone,
// without a window.

#include "CodeTables.h"
#include "EndorsementQuery.h"

#include <QHash>
#include <functional>
#include <QString>
#include <QStringList>

namespace endorsements {

struct EndorsementRecordState {
    // Label texts by control name (lblSegurado, lblCGC, ..., lblDtCanSefaz).
    QHash<QString, QString> labels;
    // Ticks and options by control name: ticked or selected.
    QHash<QString, bool> checks;
    // Controls whose visibility a rule decides (lblNomeDan, lblDAN, chkMercNova, ...).
    QHash<QString, bool> visible;
    // Captions a rule decides (lblNomeDan, sscPercComp, FraDestComp).
    QHash<QString, QString> captions;
    QString observation;  // txtOBS
};

// "1" "Geral", "2" "Específica" (trimmed), else the code unchanged.
QString PegaDescTpMerc(const QString& code);

// The state of the view for a record of the national query (fields by name, letter case
// ignored; a missing field reads as no value).
EndorsementRecordState EndorsementRecordView(const db::ValueRow& row, const QStringList& fieldNames,
                                             const CodeTableTexts& codes);

// The record views' moves through the grid window's result (BrowseRecordset): "Primeiro"
// and "Ultimo" move and show; "Anterior" on the first record says "Não tem mais
// registros.", "Próximo" on the last "Ultimo registro." (title "Aviso") and the shown
// record stays; a failure while moving says "Erro: n:desc". When `show` fails (it reports
// its own failure) the result goes back to the record shown.
enum class RecordMove { First, Previous, Next, Last };
void MoveAndShowRecord(RecordMove move, const std::function<bool()>& show);

} // namespace endorsements
