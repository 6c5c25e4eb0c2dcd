/*
 * Interns names in a table of 16-bit ids with reference counts. Each entry's link threads it
 * through either its hash chain or the free list, never both. A lookup walks one chain; a new name
 * takes the head of the free list or, when that is empty, the next unused id. Loading a symbol-id
 * file claims exact ids and marks the unnamed ones spare. Callers hold ids rather than entry
 * addresses, since growth moves the array.
 */
#include "engine/core/symbols/SymbolManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"

namespace zyn {
namespace {

// Marks an id kept spare; compared by address, never by text.
constexpr char kSpareMarker[] = "!@#dummy#@!";
constexpr char kEmptyName[] = "";

SymbolManager* g_symbols = nullptr;  // main thread only

}  // namespace

SymbolManager::SymbolManager()
    : entries_(new Entry[kInitialCapacity]()), entryCount_(1), capacity_(kInitialCapacity) {
  std::fill(std::begin(chains_), std::end(chains_), kNoId);
  // Id 0 sits in no chain: Find answers 0 for an empty name before hashing. IsNamed(0) is true, so
  // AddRef, Release and RemoveSymbol test for id 0 themselves.
  entries_[0] = Entry{kEmptyName, 1, kNoId, kFixed};
}

SymbolManager::~SymbolManager() {
  for (uint32_t id = 1; id < entryCount_; ++id) {
    if ((entries_[id].flags & kOwnsName) != 0) delete[] entries_[id].name;
  }
  delete[] entries_;
}

bool SymbolManager::IsNamed(uint32_t id) const {
  return id < entryCount_ && entries_[id].name != nullptr && entries_[id].name != kSpareMarker;
}

uint16_t SymbolManager::Find(const char* name) const {
  if (name == nullptr || *name == '\0') return 0;
  for (uint16_t id = chains_[HashSymbolName(name)]; id != kNoId; id = entries_[id].link) {
    if (strcmp(entries_[id].name, name) == 0) return id;
  }
  return 0;
}

uint16_t SymbolManager::FindOrAdd(const char* name, bool copy) {
  if (name == nullptr || *name == '\0') return 0;
  // A name already present keeps its stored text: earlier callers may hold that pointer.
  const uint16_t found = Find(name);
  return found != 0 ? found : Insert(name, HashSymbolName(name), copy);
}

uint16_t SymbolManager::Add(const char* name) { return FindOrAdd(name, true); }

uint16_t SymbolManager::AddFixed(const char* name) {
  const uint16_t id = Add(name);
  if (id != 0) entries_[id].flags |= kFixed;
  return id;
}

uint16_t SymbolManager::Insert(const char* name, uint32_t chain, bool copy) {
  // With an empty free list the id is one past the last entry: a fresh table has entryCount_ 1, so
  // its first name gets id 1.
  uint32_t id = entryCount_;
  if (freeHead_ != kNoId) {
    id = freeHead_;
    freeHead_ = entries_[id].link;
  }
  // This may move entries_, so Store takes its Entry reference only afterwards. A reused id is
  // below entryCount_ and passes straight through.
  EnsureEntry(id);
  Store(static_cast<uint16_t>(id), name, chain, copy);
  return static_cast<uint16_t>(id);
}

// Overwrites the flags and zeroes the count, so callers set kFixed afterwards. The entry becomes
// the head of its chain.
void SymbolManager::Store(uint16_t id, const char* name, uint32_t chain, bool copy) {
  Entry& entry = entries_[id];
  if (copy) {
    const size_t size = strlen(name) + 1;
    char* stored = new char[size];
    memcpy(stored, name, size);
    entry.name = stored;
    entry.flags = kOwnsName;
  } else {
    entry.name = name;
    entry.flags = 0;
  }
  entry.count = 0;
  entry.link = chains_[chain];
  chains_[chain] = id;
}

void SymbolManager::EnsureEntry(uint32_t id) {
  while (id >= capacity_) {
    if (capacity_ > kMaxCapacity - 1) FatalError("Symbol Overflow!");
    // From 28672 entries, eight growths reach 61440; the ninth would give 65536 and is capped at
    // 65534, which keeps 0xFFFF free to serve as kNoId.
    const uint32_t grown = std::min(capacity_ + kCapacityGrowth, kMaxCapacity);
    Entry* entries = new Entry[grown]();
    memcpy(entries, entries_, entryCount_ * sizeof(Entry));
    delete[] entries_;
    entries_ = entries;
    capacity_ = grown;
  }
  if (id < entryCount_) return;
  // Ids skipped on the way stay usable: every unnamed, unspared id below the count is on
  // the free list, lowest first.
  for (uint32_t skipped = id; skipped-- > entryCount_;) {
    // Running downwards leaves the lowest skipped id at the head: with entryCount_ 5 and id 8, ids
    // 7, 6 and 5 are pushed and 5 is handed out first.
    entries_[skipped] = Entry{nullptr, 0, freeHead_, 0};
    freeHead_ = static_cast<uint16_t>(skipped);
  }
  entries_[id] = Entry{nullptr, 0, kNoId, 0};
  entryCount_ = id + 1;
}

void SymbolManager::UnlinkFree(uint16_t id) {
  for (uint16_t* link = &freeHead_; *link != kNoId; link = &entries_[*link].link) {
    if (*link == id) {
      *link = entries_[id].link;
      entries_[id].link = kNoId;
      return;
    }
  }
}

void SymbolManager::MakeSpare(uint16_t id) {
  if (id < entryCount_) {
    if (entries_[id].name != nullptr) return;  // named or already spare
    UnlinkFree(id);
  } else {
    EnsureEntry(id);
  }
  entries_[id] = Entry{kSpareMarker, 0, kNoId, 0};
}

bool SymbolManager::AddFixedAt(uint16_t id, const char* name) {
  if (id == 0 || id > kLastId || name == nullptr || *name == '\0') return false;
  const uint16_t found = Find(name);
  if (found != 0) {
    if (found != id) return false;
    entries_[id].flags |= kFixed;
    return true;
  }
  if (IsNamed(id)) return false;
  // A free id must leave the free list before Store reuses its link for the hash chain, or the
  // free list would run on into that chain. A spare id is in neither, so it can be claimed
  // directly.
  if (id < entryCount_) {
    if (entries_[id].name == nullptr) UnlinkFree(id);
  } else {
    EnsureEntry(id);
  }
  Store(id, name, HashSymbolName(name), true);
  entries_[id].flags |= kFixed;
  return true;
}

SymbolFileLoad SymbolManager::LoadNames(SymbolNameSource& source) {
  SymbolFileLoad result;
  const uint32_t largest = source.LargestId();
  // A file reaching id 70000 is read up to 65533, and outOfRange becomes 4467.
  const uint32_t last = std::min<uint32_t>(largest, kLastId);
  if (largest > last) {
    result.outOfRange = largest - last;
    Log("[Symbols] symbol ids above %u left out (the file goes up to %u)", last, largest);
  }
  loadedCount_ = std::max(loadedCount_, last);
  for (uint32_t j = 1; j <= last; ++j) {
    const auto id = static_cast<uint16_t>(j);
    const char* name = source.NameOf(j);
    if (name[0] == '\0') {
      MakeSpare(id);  // the file leaves it unnamed: no run-time name takes it
      continue;
    }
    if (AddFixedAt(id, name)) {
      // Loading the same file again finds the count above 0 and adds no second reference.
      if (entries_[id].count == 0) AddRef(id);  // a file id never drops to 0
      ++result.entered;
      continue;
    }
    ++result.conflicts;
    const uint16_t other = Find(name);
    if (other != 0) {
      Log("[Symbols] \"%s\" given id %u is already id %u: left out", name, j, other);
    } else {
      Log("[Symbols] id %u given to \"%s\" already names \"%s\": left out", j, name, entries_[id].name);
    }
    // Has no effect when the id holds another name; an id still free is withheld from run-time
    // names.
    MakeSpare(id);
  }
  if (!sparesReserved_) {
    // The end is exclusive: after a file ending at 100 it is 3100, and ids 101 to 3099 become
    // spare unless a run-time name already holds them.
    const uint32_t end = std::min<uint32_t>(last + kSpareIds, kLastId);
    for (uint32_t id = last + 1; id < end; ++id) MakeSpare(static_cast<uint16_t>(id));
    spareEnd_ = static_cast<uint16_t>(end);
    sparesReserved_ = true;
  }
  return result;
}

void SymbolManager::AddRef(uint16_t id) {
  if (id == 0 || !IsNamed(id)) return;
  Entry& entry = entries_[id];
  if (entry.count != kSaturatedCount) ++entry.count;
}

void SymbolManager::Release(uint16_t id) {
  if (id == 0 || !IsNamed(id)) return;
  Entry& entry = entries_[id];
  // A saturated count no longer knows its holders: it stays, or it could reach 0 while held.
  if (entry.count == kSaturatedCount || entry.count == 0) return;
  if (entry.count == 1 && (entry.flags & kFixed) != 0) return;
  if (--entry.count == 0) RemoveSymbol(id);
}

void SymbolManager::RemoveSymbol(uint16_t id) {
  if (id == 0 || !IsNamed(id)) return;
  Entry& entry = entries_[id];
  // The chain is found by hashing the stored text, so this has to run before that text is deleted.
  for (uint16_t* link = &chains_[HashSymbolName(entry.name)]; *link != kNoId; link = &entries_[*link].link) {
    if (*link == id) {
      *link = entry.link;
      break;
    }
  }
  if ((entry.flags & kOwnsName) != 0) delete[] entry.name;
  // The freed id becomes the head of the free list, so the next new name takes it and a stale copy
  // of the id would then mean that name.
  entry = Entry{nullptr, 0, freeHead_, 0};
  freeHead_ = id;
}

const char* SymbolManager::Name(uint16_t id) const { return IsNamed(id) ? entries_[id].name : nullptr; }

uint16_t SymbolManager::Count(uint16_t id) const { return id < entryCount_ ? entries_[id].count : 0; }

bool SymbolManager::IsSpare(uint16_t id) const { return id < entryCount_ && entries_[id].name == kSpareMarker; }

uint32_t SymbolManager::CountSymbols() const {
  uint32_t count = 0;
  for (uint16_t head : chains_) {
    for (uint16_t id = head; id != kNoId; id = entries_[id].link) ++count;
  }
  return count;
}

void SymbolManager::ReleaseGlobal() {
  if (g_symbols == nullptr) return;
  // Returns without lowering the count, so a later call can still destroy the table once its names
  // are gone.
  if (g_symbols->tableRefs_ < 2 && g_symbols->CountSymbols() != 0) return;
  if (--g_symbols->tableRefs_ == 0) {
    delete g_symbols;
    g_symbols = nullptr;
  }
}

SymbolManager& GetSymbolManager() {
  if (g_symbols == nullptr) {
    g_symbols = new SymbolManager;
    g_symbols->AddTableRef();  // the program's reference, dropped by ReleaseGlobal
  }
  return *g_symbols;
}

SymbolManager* FindSymbolManager() { return g_symbols; }

}  // namespace zyn
