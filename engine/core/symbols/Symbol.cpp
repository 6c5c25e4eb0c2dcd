#include "engine/core/symbols/Symbol.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/hash/NameHash.h"

namespace zyn {

Symbol::Symbol(uint16_t id) : id_(id) { GetSymbolManager().AddRef(id_); }

Symbol::Symbol(const Symbol& other) : id_(other.id_) { GetSymbolManager().AddRef(id_); }

Symbol& Symbol::operator=(const Symbol& other) {
  if (other.id_ != id_) {
    GetSymbolManager().AddRef(other.id_);
    GetSymbolManager().Release(id_);
    id_ = other.id_;
  }
  return *this;
}

Symbol::~Symbol() {
  if (id_ != 0) GetSymbolManager().Release(id_);
}

void Symbol::FromName(Symbol& symbol, const char* text, bool add) {
  SymbolManager& manager = GetSymbolManager();
  const uint16_t id = add ? manager.Add(text) : manager.Find(text);
  manager.AddRef(id);
  manager.Release(symbol.id_);
  symbol.id_ = id;
}

SymbolManager::SymbolManager()
    : entries_(new Entry[kMaxSymbols]()), buckets_(new uint16_t[kBuckets]()) {}

SymbolManager::~SymbolManager() {
  for (uint32_t id = 1; id < kMaxSymbols; ++id) delete[] entries_[id].name;
  delete[] entries_;
  delete[] buckets_;
}

uint16_t SymbolManager::Find(const char* name) const {
  if (name == nullptr || *name == '\0') return 0;
  for (uint16_t id = buckets_[HashStringNoCase(name, 0) % kBuckets]; id != 0; id = entries_[id].chainNext) {
    if (strcmp(entries_[id].name, name) == 0) return id;
  }
  return 0;
}

void SymbolManager::Enter(uint16_t id, const char* name, bool fixed) {
  Entry& entry = entries_[id];
  const size_t length = strlen(name);
  entry.name = new char[length + 1];
  memcpy(entry.name, name, length + 1);
  entry.count = 0;
  entry.fixed = fixed;
  uint16_t& bucket = buckets_[HashStringNoCase(name, 0) % kBuckets];
  entry.chainNext = bucket;
  bucket = id;
}

uint16_t SymbolManager::NewId(const char* name, bool fixed) {
  for (uint32_t id = freeSearchStart_; id < kMaxSymbols; ++id) {
    if (entries_[id].name != nullptr) continue;
    Enter(static_cast<uint16_t>(id), name, fixed);
    freeSearchStart_ = static_cast<uint16_t>(id + 1);
    return static_cast<uint16_t>(id);
  }
  FatalError("Symbol table full: cannot add \"%s\"\n", name);
}

uint16_t SymbolManager::Add(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  const uint16_t found = Find(name);
  return found != 0 ? found : NewId(name, false);
}

uint16_t SymbolManager::AddFixed(const char* name) {
  const uint16_t id = Add(name);
  if (id != 0) entries_[id].fixed = true;
  return id;
}

bool SymbolManager::AddFixedAt(uint16_t id, const char* name) {
  if (id == 0 || name == nullptr || *name == '\0') return false;
  const uint16_t found = Find(name);
  if (found != 0 && found != id) return false;
  Entry& entry = entries_[id];
  if (entry.name == nullptr) {
    Enter(id, name, true);
  } else if (strcmp(entry.name, name) != 0) {
    return false;
  }
  entry.fixed = true;
  return true;
}

void SymbolManager::AddRef(uint16_t id) {
  if (id == 0) return;
  Entry& entry = entries_[id];
  if (entry.count != kPermanent) ++entry.count;
}

void SymbolManager::Release(uint16_t id) {
  if (id == 0) return;
  Entry& entry = entries_[id];
  if (entry.count == kPermanent || entry.count == 0) return;
  if (--entry.count == 0 && !entry.fixed) RemoveSymbol(id);
}

void SymbolManager::RemoveSymbol(uint16_t id) {
  Entry& entry = entries_[id];
  if (entry.name == nullptr) return;
  for (uint16_t* link = &buckets_[HashStringNoCase(entry.name, 0) % kBuckets]; *link != 0;
       link = &entries_[*link].chainNext) {
    if (*link == id) {
      *link = entry.chainNext;
      break;
    }
  }
  delete[] entry.name;
  entry = Entry{};
  if (id < freeSearchStart_) freeSearchStart_ = id;
}

const char* SymbolManager::Name(uint16_t id) const { return entries_[id].name; }

uint16_t SymbolManager::Count(uint16_t id) const { return entries_[id].count; }

SymbolManager& GetSymbolManager() {
  // Never destroyed: symbols held by statics may be released during exit.
  static SymbolManager* manager = new SymbolManager;
  return *manager;
}

}  // namespace zyn
