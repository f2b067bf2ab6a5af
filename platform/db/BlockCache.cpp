/*
 * Blocks sit in a map and their numbers in a list ordered by use; every change must keep the two
 * holding the same numbers, since eviction erases from the map whatever heads the list.
 */
#include "BlockCache.h"

#include <algorithm>

namespace db {

BlockCache::BlockCache(int blockRows, int capacity)
    : blockRows_(std::max(1, blockRows)), capacity_(std::max(1, capacity)) {}

quint64 BlockCache::Reset() {
    blocks_.clear();
    used_.clear();
    return ++generation_;
}

const CachedBlock* BlockCache::Find(qint64 block) {
    const auto it = blocks_.find(block);
    if (it == blocks_.end()) return nullptr;
    used_.remove(block);
    used_.push_back(block);
    // Points into the map, so it holds only until Reset or a Put that evicts the block.
    return &it->second;
}

bool BlockCache::Put(quint64 generation, qint64 block, CachedBlock rows) {
    if (generation != generation_) return false;
    blocks_[block] = std::move(rows);
    used_.remove(block);
    used_.push_back(block);
    while (static_cast<int>(blocks_.size()) > capacity_) {
        blocks_.erase(used_.front());
        used_.pop_front();
    }
    return true;
}

} // namespace db
