#pragma once
// A row set read from a statement, as the programs use ADO's: stand on a row, read its
// fields by name (without regard to case) or by 0-based index as platform::Value (Null
// for the database's null), move forward until Eof().
//
// Two cursor kinds:
//  - Forward (the default): rows are streamed from the server; only the current row is
//    held, so a result of any size is read in constant memory. MoveFirst is refused.
//  - Static: every row is read into memory when the statement runs; MoveFirst, Move to a
//    1-based position (AbsolutePosition) and RecordCount work, like a client-side cursor.
//
// A Recordset is a handle: copies share the same cursor. It stays usable while its
// connection is open; after the connection closes it reads as closed.

#include "DbError.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {

enum class CursorKind { Forward, Static };

namespace detail { struct RecordsetImpl; class RowSource; }

class Recordset {
public:
    Recordset();  // a closed recordset
    ~Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // Open while it has a result (a statement without rows, such as an UPDATE, gives a
    // closed recordset that still tells RecordsAffected()).
    bool IsOpen() const;
    // True when there is no current row: past the last one, or an empty result (ADO EOF).
    bool Eof() const;
    // To the next row; at the end Eof() becomes true. Raises db::Error on a fetch failure.
    void MoveNext();
    // Static cursor only: back to the first row (Eof() when there is none).
    void MoveFirst();
    // Static cursor only: to the 1-based row position; false (and Eof()) when out of range.
    bool Move(qint64 position);
    // Static cursor: the number of rows; forward cursor: -1 (unknown), as ADO gives it.
    qint64 RecordCount() const;
    // Static cursor: the 1-based position of the current row (0 at Eof); forward: the
    // number of rows read so far including the current one.
    qint64 AbsolutePosition() const;
    CursorKind Cursor() const;

    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList FieldNames() const;
    // -1 when no field has that name (compared without regard to case).
    int FieldIndex(const QString& name) const;

    // The current row's field; db::Error (kErrNoField) for an unknown name or index,
    // (kErrEof) when there is no current row.
    platform::Value Field(const QString& name) const;
    platform::Value Field(int index) const;
    platform::Value operator[](const QString& name) const { return Field(name); }
    platform::Value operator[](int index) const { return Field(index); }
    // The whole current row.
    QList<platform::Value> Row() const;

    // Rows changed by the statement (INSERT, UPDATE, DELETE; the sum over a script);
    // -1 when the statement tells none.
    qint64 RecordsAffected() const;

    // Frees the cursor at once (the destructor of the last copy does it too).
    void Close();

    // Used by the backends.
    explicit Recordset(std::unique_ptr<detail::RowSource> source, CursorKind cursor);
    // Used by the connection: a fetch that fails later keeps its error there too (the
    // connection's error collection), while the connection lives.
    void KeepErrorsIn(std::weak_ptr<std::optional<Error>> errors);

private:
    std::shared_ptr<detail::RecordsetImpl> d_;
};

} // namespace db
