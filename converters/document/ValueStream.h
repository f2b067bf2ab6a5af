#pragma once
// Values kept in a file rather than in memory, so that a run of any size stays small: the
// claims' earlier statuses (the pass's journal) and the documents written by a pass.

#include "InterchangeFile.h"
#include "Value.h"

#include <QDataStream>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <optional>

namespace cnvdoc {

// A value with its kind: null, a text or a date-time.
void WriteValue(QDataStream& out, const platform::Value& v);
platform::Value ReadValue(QDataStream& in);

// The temporary file of a spool; raises AppError when it cannot be made.
std::unique_ptr<QTemporaryFile> NewSpoolFile(const QString& what);

// ExportedDocuments: the documents written in the current pass, in order.
class ExportedDocuments {
public:
    void Add(const DocumentKey& document);
    qint64 Count() const { return count_; }
    // The first document written; null when none was.
    const DocumentKey* First() const { return first_ ? &*first_ : nullptr; }
    // Every document, the first one written last (its mark is the one that decides whether
    // the run selects again); the flag is true for that one.
    void ForEachFirstLast(const std::function<void(const DocumentKey&, bool firstWritten)>& f);
    void Clear();

private:
    std::optional<DocumentKey> first_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QDataStream> out_;
    qint64 count_ = 0;
};

} // namespace cnvdoc
