#pragma once
// Symbols: 16-bit ids of interned names, each non-zero handle holding one reference on its
// table entry. Id 0 is the empty name and means no symbol. A name made at run time goes
// with its last reference; the names of the symbol-id file (and fixed ones) never do.
//
//   zyn::Symbol name;
//   zyn::Symbol::FromName(name, "health", true);     // interned when new, referenced
//   zyn::Symbol copy = name;                         // another reference
//   const char* text = zyn::GetSymbolManager().Name(name.Id());

#include <cstdint>

#include "engine/core/symbols/SymbolManager.h"

namespace zyn {

class Symbol {
 public:
  Symbol() = default;
  /// References an existing id (0: no symbol).
  explicit Symbol(uint16_t id);
  Symbol(const Symbol& other);
  /// Releases the reference when the ids differ, then references the other id.
  Symbol& operator=(const Symbol& other);
  /// Releases the reference (nothing once the table is gone at exit).
  ~Symbol();

  /// A handle on an id, referenced.
  static Symbol FromId(uint16_t id) { return Symbol(id); }
  /// Sets symbol to the id of text, adding a copy of the name when add is set (id 0 when
  /// absent and not added, and for a null or empty text), and references it.
  static void FromName(Symbol& symbol, const char* text, bool add);

  /// The id; 0 for no symbol.
  uint16_t Id() const { return id_; }

 private:
  uint16_t id_ = 0;
};

/// Two symbols side by side; the second is released before the first.
struct SymbolPair {
  Symbol first;
  Symbol second;
};

}  // namespace zyn
