#pragma once
// The three query views, dropped at the start and created at the end of every schema
// upgrade run, with the same statement texts on every database kind.

#include <QStringList>

namespace schema {

// "drop view consulta_prontos_expedidos", "drop view consulta_enviados",
// "drop view consulta_avirelat".
QStringList ViewDropStatements();
// The creations of consulta_prontos_expedidos, consulta_enviados and consulta_avirelat,
// in this order.
QStringList ViewCreateStatements();

} // namespace schema
