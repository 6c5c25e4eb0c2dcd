#include "engine/core/symbols/Symbol.h"

namespace zyn {
namespace {

// Statics may release their symbols after the table was given up at exit.
void ReleaseIfTable(uint16_t id) {
  if (SymbolManager* table = FindSymbolManager()) table->Release(id);
}

}  // namespace

Symbol::Symbol(uint16_t id) : id_(id) { GetSymbolManager().AddRef(id_); }

Symbol::Symbol(const Symbol& other) : id_(other.id_) { GetSymbolManager().AddRef(id_); }

Symbol& Symbol::operator=(const Symbol& other) {
  if (other.id_ != id_) {
    ReleaseIfTable(id_);
    id_ = other.id_;
    GetSymbolManager().AddRef(id_);
  }
  return *this;
}

Symbol::~Symbol() {
  if (id_ != 0) ReleaseIfTable(id_);
}

void Symbol::FromName(Symbol& symbol, const char* text, bool add) {
  SymbolManager& table = GetSymbolManager();
  const uint16_t id = add ? table.FindOrAdd(text, true) : table.Find(text);
  // Referenced before the old id goes, so re-naming a symbol to its own name keeps it.
  table.AddRef(id);
  table.Release(symbol.id_);
  symbol.id_ = id;
}

}  // namespace zyn
