/*
 * Turns a row source into a recordset that stands on a current row. A static cursor drains the
 * source into memory at construction and then moves by position; a forward cursor keeps the source
 * and fetches one row per MoveNext, dropping it at the end. Copies share one implementation
 * object, so moving or closing one moves or closes them all. Field reads go through the current
 * row and raise when the recordset is closed or at Eof.
 */
#include "Recordset.h"

#include "Backend.h"
#include "DbError.h"

#include <QHash>
#include <vector>

namespace db {

namespace detail {

struct RecordsetImpl {
    std::unique_ptr<RowSource> source;
    CursorKind cursor = CursorKind::Forward;
    QStringList names;
    QHash<QString, int> index;  // lower-case name -> first column of that name
    QList<platform::Value> current;
    bool eof = true;
    bool open = false;
    qint64 affected = -1;
    qint64 position = 0;                        // 1-based, 0 at Eof (static) / rows read
    std::vector<QList<platform::Value>> rows;  // static cursor only
    std::weak_ptr<std::optional<Error>> errors;  // of the connection that made it

    // A missing source doesn't mean closed: a static cursor gives its source up once the rows are
    // copied, and a forward one at its end. Only a source still held can make an open recordset
    // read as closed by no longer being alive.
    void CheckOpen() const {
        if (!open || (source && !source->Alive()))
            throw Error(kErrClosed, QStringLiteral("Operação não permitida: o recordset está fechado."));
    }
};

} // namespace detail

using detail::RecordsetImpl;

Recordset::Recordset() : d_(std::make_shared<RecordsetImpl>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset::Recordset(std::unique_ptr<detail::RowSource> source, CursorKind cursor)
    : d_(std::make_shared<RecordsetImpl>()) {
    RecordsetImpl& d = *d_;
    d.cursor = cursor;
    d.affected = source->RecordsAffected();
    d.names = source->Columns();
    // The affected count is already stored, so it can still be read although open stays false.
    if (d.names.isEmpty()) return;  // no rows: a closed recordset
    for (int i = 0; i < d.names.size(); ++i) {
        const QString key = d.names[i].toLower();
        // For columns ID, Name, id the key "id" stays at 0; the third column is reachable only by
        // index 2.
        if (!d.index.contains(key)) d.index.insert(key, i);
    }
    d.open = true;
    if (cursor == CursorKind::Static) {
        QList<platform::Value> row;
        while (source->Next(row)) d.rows.push_back(row);
        // Taken again now that the source is drained, replacing the count read before the first
        // fetch.
        d.affected = source->RecordsAffected();
        d.source.reset();
        MoveFirst();
    } else {
        d.source = std::move(source);
        // Fetches the first row, so a new recordset is already on it or at Eof. An error here
        // leaves through the constructor, before KeepErrorsIn can have been called.
        MoveNext();
    }
}

void Recordset::KeepErrorsIn(std::weak_ptr<std::optional<Error>> errors) { d_->errors = std::move(errors); }

bool Recordset::IsOpen() const { return d_->open && (!d_->source || d_->source->Alive()); }
// A closed recordset reports Eof instead of raising, so a loop that runs until Eof simply ends.
bool Recordset::Eof() const { return !IsOpen() || d_->eof; }

void Recordset::MoveNext() {
    RecordsetImpl& d = *d_;
    d.CheckOpen();
    if (d.cursor == CursorKind::Static) {
        // Position is 0 at Eof, so without this check the move to 0 + 1 would land on the first
        // row again.
        if (d.eof) throw Error(kErrEof, QStringLiteral("Não há registro atual (EOF)."));
        Move(d.position + 1);
        return;
    }
    // Unlike the static cursor, a forward one may be moved again after its end without an error.
    if (!d.source) { d.eof = true; return; }  // already past the end
    bool more = false;
    try {
        more = d.source->Next(d.current);
    } catch (const Error& e) {
        // Stored only if the connection's slot still exists; the caller gets the error either way.
        if (auto kept = d.errors.lock()) *kept = e;
        throw;
    }
    if (more) {
        d.eof = false;
        ++d.position;
    } else {
        // Position is left alone here: after three rows it still reads 3 at Eof.
        d.eof = true;
        d.current.clear();
        d.affected = d.source->RecordsAffected();
        d.source.reset();  // frees the cursor at once
    }
}

void Recordset::MoveFirst() {
    RecordsetImpl& d = *d_;
    d.CheckOpen();
    if (d.cursor != CursorKind::Static)
        throw Error(kErrGeneral, QStringLiteral("O recordset só avança (cursor de avanço)."));
    Move(1);
}

bool Recordset::Move(qint64 position) {
    RecordsetImpl& d = *d_;
    d.CheckOpen();
    if (d.cursor != CursorKind::Static)
        throw Error(kErrGeneral, QStringLiteral("O recordset só avança (cursor de avanço)."));
    // With three rows, positions 1 to 3 are valid; 0 and 4 both lead to Eof with position 0.
    if (position < 1 || position > static_cast<qint64>(d.rows.size())) {
        d.eof = true;
        d.position = 0;
        d.current.clear();
        return false;
    }
    d.position = position;
    d.current = d.rows[static_cast<size_t>(position - 1)];
    d.eof = false;
    return true;
}

qint64 Recordset::RecordCount() const {
    return d_->cursor == CursorKind::Static ? static_cast<qint64>(d_->rows.size()) : -1;
}
qint64 Recordset::AbsolutePosition() const { return d_->position; }
CursorKind Recordset::Cursor() const { return d_->cursor; }

int Recordset::FieldCount() const { return static_cast<int>(d_->names.size()); }
QString Recordset::FieldName(int index) const {
    if (index < 0 || index >= d_->names.size())
        throw Error(kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(index));
    return d_->names[index];
}
QStringList Recordset::FieldNames() const { return d_->names; }
int Recordset::FieldIndex(const QString& name) const { return d_->index.value(name.toLower(), -1); }

platform::Value Recordset::Field(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        throw Error(kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(name));
    return Field(i);
}

platform::Value Recordset::Field(int index) const {
    const RecordsetImpl& d = *d_;
    d.CheckOpen();
    if (index < 0 || index >= d.names.size())
        throw Error(kErrNoField, QStringLiteral("Item não encontrado na coleção: %1").arg(index));
    if (d.eof) throw Error(kErrEof, QStringLiteral("Não há registro atual (EOF)."));
    // A row shorter than the column list gives Null for the missing fields.
    return d.current.value(index, platform::Value::Null());
}

QList<platform::Value> Recordset::Row() const {
    d_->CheckOpen();
    if (d_->eof) throw Error(kErrEof, QStringLiteral("Não há registro atual (EOF)."));
    return d_->current;
}

qint64 Recordset::RecordsAffected() const { return d_->affected; }

// Names and the affected count survive closing, but a static cursor's RecordCount becomes 0
// because the rows are freed.
void Recordset::Close() {
    RecordsetImpl& d = *d_;
    d.source.reset();
    d.rows.clear();
    d.current.clear();
    d.open = false;
    d.eof = true;
}

} // namespace db
