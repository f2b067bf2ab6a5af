#pragma once
// A bounded store of the blocks of rows a paged row source has read (see PagedRows.h):
// blocks of a fixed number of rows, numbered from 0 (block b holds the rows
// b * BlockRows() + 1 ...), at most Capacity() of them; when a new one comes in beyond
// that, the one used longest ago is forgotten. Each block keeps, besides its rows, the
// order's key values of its first and last row, from which the row source starts its
// next statements.
//
// Every Reset() begins a new generation and forgets every block; a block read for an
// earlier generation (an answer that comes in after a re-sort or a re-filter) is not
// taken.

#include "Value.h"

#include <QList>
#include <list>
#include <map>

namespace db {

using ValueRow = QList<platform::Value>;

struct CachedBlock {
    QList<ValueRow> rows;
    ValueRow firstKey;  // the order's values of the first row
    ValueRow lastKey;   // and of the last
    QList<ValueRow> rowKeys;  // of every row, in order (where a search starts from a row)
};

class BlockCache {
public:
    explicit BlockCache(int blockRows = 100, int capacity = 16);

    int BlockRows() const { return blockRows_; }
    int Capacity() const { return capacity_; }
    quint64 Generation() const { return generation_; }
    int Size() const { return static_cast<int>(blocks_.size()); }

    // Forgets every block; the generation after it is returned.
    quint64 Reset();
    // The block, or nullptr; a block found becomes the one used last.
    const CachedBlock* Find(qint64 block);
    // Keeps the block read for `generation`; false (and nothing kept) when that is not
    // the current generation.
    bool Put(quint64 generation, qint64 block, CachedBlock rows);
    // The blocks held, by number (for the row source to choose where to start from).
    const std::map<qint64, CachedBlock>& Held() const { return blocks_; }

private:
    int blockRows_;
    int capacity_;
    quint64 generation_ = 1;
    std::map<qint64, CachedBlock> blocks_;
    std::list<qint64> used_;  // least recently used first
};

} // namespace db
