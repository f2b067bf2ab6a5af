#pragma once
// The error of the db layer: what a failed open, statement, fetch or transaction raises.
// It carries a number and the driver's text (platform::NumberedError), which the suite's
// messages show as "Erro: <number>-<text>", and the SQLSTATE and reachability that
// callers decide on.

#include "NumberedError.h"

#include <QString>

namespace db {

class Error : public platform::NumberedError {
public:
    Error(long number, const QString& text, const QString& sqlState = QString(),
          bool unreachable = false);

    // Number(): the driver's native error number, or one of the layer's own numbers below
    // when the driver gave none. Text(): the driver's text (all its diagnostic records,
    // joined by "; ").

    // The five-character SQLSTATE when the driver gave one ("08001", "42P01"), else empty.
    const QString& SqlState() const { return sqlState_; }
    // True when the server could not be reached at all (not running, unknown host, no
    // route, time-out of the connection), as opposed to a refusal by a running server
    // (wrong password, unknown database).
    bool Unreachable() const { return unreachable_; }

private:
    QString sqlState_;
    bool unreachable_;
};

// A row of a bulk write that the server refused: the error of that row (number, the
// server's text, SQLSTATE) and its 0-based index among the rows given (-1 when the
// server did not tell which).
class RowError : public Error {
public:
    RowError(const Error& error, qint64 row) : Error(error), row_(row) {}
    qint64 Row() const { return row_; }

private:
    qint64 row_;
};

// The layer's own error numbers, used when the driver gives no native number.
inline constexpr long kErrGeneral = -2147467259;       // unspecified failure
inline constexpr long kErrClosed = 3704;               // operation on a closed connection/recordset
inline constexpr long kErrNoField = 3265;              // no field of that name or index
inline constexpr long kErrEof = 3021;                  // no current record (EOF)
inline constexpr long kErrBadConnectionString = 3706;  // no backend for the connection string

} // namespace db
