#pragma once
// Symbols: 16-bit ids of interned names with a reference count in the symbol table. Id 0
// means no symbol. A symbol made at run time is removed when its last reference goes;
// fixed symbols (loaded with the game, or marked permanent) never are.
//
//   zyn::Symbol name;
//   zyn::Symbol::FromName(name, "health", true);     // interned when new, referenced
//   zyn::Symbol copy = name;                         // another reference
//   const char* text = zyn::GetSymbolManager().Name(name.Id());

#include <cstdint>

namespace zyn {

class Symbol {
 public:
  Symbol() = default;
  /// References an existing id (0: no symbol).
  explicit Symbol(uint16_t id);
  Symbol(const Symbol& other);
  /// Releases the reference when the ids differ, then references the other id.
  Symbol& operator=(const Symbol& other);
  /// Releases the reference.
  ~Symbol();

  /// Sets symbol to the id of text, adding the name when add is set (id 0 when absent
  /// and not added), and references it.
  static void FromName(Symbol& symbol, const char* text, bool add);

  /// The id; 0 for no symbol.
  uint16_t Id() const { return id_; }

 private:
  uint16_t id_ = 0;
};

/// The table of symbol names and their reference counts.
class SymbolManager {
 public:
  /// Ids run from 1 to kMaxSymbols - 1.
  static constexpr uint32_t kMaxSymbols = 0x10000;
  /// A count that marks a permanent symbol.
  static constexpr uint16_t kPermanent = 0xFFFF;

  SymbolManager();
  ~SymbolManager();
  SymbolManager(const SymbolManager&) = delete;
  SymbolManager& operator=(const SymbolManager&) = delete;

  /// The id of a name, or 0.
  uint16_t Find(const char* name) const;
  /// The id of a name, adding it with count 0 when missing; 0 when the table is full.
  uint16_t Add(const char* name);
  /// Adds a fixed name (never removed) and returns its id.
  uint16_t AddFixed(const char* name);
  /// Enters a fixed name under a given id (1 and up) as loaded data names it: true when the
  /// id now holds that name; false when the id holds another name or the name sits under
  /// another id (ids in use keep their meaning).
  bool AddFixedAt(uint16_t id, const char* name);
  /// Adds a reference.
  void AddRef(uint16_t id);
  /// Drops a reference; a run-time symbol is removed at zero.
  void Release(uint16_t id);
  /// Unlinks a symbol from its chain and frees its name.
  void RemoveSymbol(uint16_t id);
  /// The name of an id, or null.
  const char* Name(uint16_t id) const;
  /// The reference count of an id.
  uint16_t Count(uint16_t id) const;

 private:
  struct Entry {
    char* name;
    uint16_t count;
    uint16_t chainNext;  // next id in the same hash bucket
    bool fixed;
  };
  static constexpr uint32_t kBuckets = 4096;

  uint16_t NewId(const char* name, bool fixed);
  void Enter(uint16_t id, const char* name, bool fixed);

  Entry* entries_;
  uint16_t* buckets_;
  uint16_t freeSearchStart_ = 1;
};

/// The game's symbol table.
SymbolManager& GetSymbolManager();

}  // namespace zyn
