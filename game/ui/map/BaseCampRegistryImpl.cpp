/*
 * Keeps camp states in an array reached through hash chains, and carries them to and from a save
 * block. Build fills entries_ and next_ in step, so one index serves both, and lookups by id go
 * through IndexOf. Load matches pairs to entries by id, not by position, so Build must run first
 * for the states to land.
 */
#include "game/ui/map/BaseCampRegistryImpl.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "game/ui/map/BaseCampSaveBlock.h"

namespace zyn {

void BaseCampRegistryImpl::Build(CampTable table) {
  Clear();
  if (table.records == nullptr || table.count == 0) return;
  table_ = table;
  entries_.reserve(table.count);
  next_.reserve(table.count);
  for (uint32_t i = 0; i < table.count; ++i) {
    const CampRecord& record = table.records[i];
    // A second record of one camp id could never be found; the first one keeps the id.
    if (IndexOf(record.campId) != kNoEntry) {
      Log("Base camps: camp %u is listed twice, record %u is ignored", record.campId, i);
      continue;
    }
    BaseCampEntry entry;
    entry.Init(&record, static_cast<int32_t>(i));
    const uint32_t bucket = BucketOf(record.campId);
    // The new entry becomes its chain's head, so the old head must be stored before it is
    // overwritten. Ids 3 and 20 share bucket 3; added in that order, they are walked as 20, then
    // 3.
    next_.push_back(heads_[bucket]);
    heads_[bucket] = static_cast<int32_t>(entries_.size());
    entries_.push_back(entry);
  }
}

// The current and forward base camps survive this, and so survive a rebuild.
void BaseCampRegistryImpl::Clear() {
  for (BaseCampEntry& entry : entries_) entry.Clear();
  entries_.clear();
  next_.clear();
  heads_ = MakeEmptyHeads();
  table_ = {};
}

void BaseCampRegistryImpl::ResetStates() {
  for (BaseCampEntry& entry : entries_) entry.state = kCampUndiscovered;
}

const CampRecord* BaseCampRegistryImpl::FindCampRecordByNumber(int32_t campsiteNumber) {
  for (uint32_t i = 0; i < table_.count; ++i) {
    if (table_.records[i].campsiteNumber == campsiteNumber) return &table_.records[i];
  }
  return nullptr;
}

int32_t BaseCampRegistryImpl::IndexOf(uint32_t campId) const {
  for (int32_t at = heads_[BucketOf(campId)]; at != kNoEntry; at = next_[static_cast<size_t>(at)]) {
    if (entries_[static_cast<size_t>(at)].campId == campId) return at;
  }
  return kNoEntry;
}

// The pointer leads into entries_, so the next Build or Clear invalidates it.
BaseCampEntry* BaseCampRegistryImpl::FindEntry(uint32_t campId) {
  const int32_t at = IndexOf(campId);
  return at == kNoEntry ? nullptr : &entries_[static_cast<size_t>(at)];
}

uint32_t BaseCampRegistryImpl::GetSavedSize() {
  return static_cast<uint32_t>(sizeof(BaseCampSaveHead) + sizeof(BaseCampSavePair) * entries_.size());
}

void BaseCampRegistryImpl::Save(uint8_t* block, uint32_t bytes) {
  // Keeps the unsigned subtraction below from wrapping; a 40-byte block leaves 20 after the head,
  // room for two pairs.
  if (block == nullptr || bytes < sizeof(BaseCampSaveHead)) return;
  // A short block keeps the pairs that fit and says so in its count.
  const uint32_t room = static_cast<uint32_t>((bytes - sizeof(BaseCampSaveHead)) / sizeof(BaseCampSavePair));
  uint32_t written = 0;
  for (uint32_t bucket = 0; bucket < kBuckets; ++bucket) {
    for (int32_t at = heads_[bucket]; at != kNoEntry && written < room; at = next_[static_cast<size_t>(at)]) {
      const BaseCampEntry& entry = entries_[static_cast<size_t>(at)];
      const BaseCampSavePair pair{entry.campId, entry.state};
      std::memcpy(block + sizeof(BaseCampSaveHead) + sizeof(pair) * written, &pair, sizeof(pair));
      ++written;
    }
  }
  BaseCampSaveHead head;
  // Reads the head back first so that the pool's own words are kept.
  std::memcpy(&head, block, sizeof(head));
  head.currentBaseCamp = currentBaseCamp_;
  head.forwardBaseCamp = forwardBaseCamp_;
  head.count = written;
  std::memcpy(block, &head, sizeof(head));
}

bool BaseCampRegistryImpl::Load(const uint8_t* block, uint32_t bytes) {
  BaseCampSaveHead head;
  if (block == nullptr || bytes < sizeof(head)) return false;
  std::memcpy(&head, block, sizeof(head));
  // Dividing the bytes, not multiplying the count, keeps a huge count from overflowing past the
  // check.
  if (head.count > (bytes - sizeof(head)) / sizeof(BaseCampSavePair)) {
    Log("Base camps save block refused: %u camps in %u bytes", head.count, bytes);
    return false;
  }
  for (uint32_t i = 0; i < head.count; ++i) {
    BaseCampSavePair pair;
    std::memcpy(&pair, block + sizeof(head) + sizeof(pair) * i, sizeof(pair));
    // Ids without an entry are skipped, and camps the block doesn't list keep their state.
    if (BaseCampEntry* entry = FindEntry(pair.campId)) entry->state = pair.state;
  }
  currentBaseCamp_ = head.currentBaseCamp;
  forwardBaseCamp_ = head.forwardBaseCamp;
  return true;
}

}  // namespace zyn
