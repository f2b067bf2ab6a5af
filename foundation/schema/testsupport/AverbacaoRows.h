#pragma once
// Endorsement rows (averbacao, and averbacao2 of the same shape) for the tests of every
// area: one builder instead of an INSERT with its own column list in each test file.
//
//   dbtest::InsertEndorsement(cn, {{"av_serie", "1"}, {"av_numero", "000000000001"}});
//   dbtest::InsertEndorsement(cn, dbtest::RoadDocument("ABCD1234", "12345678000195", "000000000009"));

#include "Connection.h"
#include "Value.h"

#include <QMap>
#include <QString>

namespace dbtest {

using EndorsementColumns = QMap<QString, platform::Value>;

// A plain road document of the party as the converters and the bridge read it: series 1,
// branch "N.Inf", issued 10/03/2024 and shipped 11/03/2024, status "N", document and
// movement kind 1, road transport, line 54, SP to RJ, stamped 10/03/24 08:30:00, value 100.
// A test replaces or adds columns on the map it gets.
EndorsementColumns RoadDocument(const QString& cxpostal, const QString& cgc, const QString& numero);

// Inserts one row with exactly these columns, every value bound.
void InsertEndorsement(db::Connection& cn, const EndorsementColumns& columns, const QString& table = "averbacao");

} // namespace dbtest
