#pragma once
// One endorsement with every column the report reads, worked out against the lines each
// build writes for it, and the program folder of a run.

#include "ConverterHome.h"
#include "Value.h"

#include <QMap>
#include <QString>

namespace rpttest {

using platform::Value;

// A road document of branch 44 with a complementary leg, every kind of column filled.
QMap<QString, Value> FullDocument();

// The columns of a plain document of the party, with the given number and amounts.
QMap<QString, Value> PlainDocument(const QString& cxpostal, const QString& cgc, const QString& numero,
                                   const QString& ramo = "21", const QString& tipoMerc = "1",
                                   const QString& valor = "12.50");

} // namespace rpttest
