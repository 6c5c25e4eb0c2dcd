#pragma once
// A getter's own list of the graph variable names it serves, interned on first use and kept
// for the program's life, so the getter can switch on the symbol it is asked for.
//
//   static zyn::GraphNames names({"player_analogl_forward", "player_analogl_right"});
//   switch (names.IndexOf(context->symbol)) { case 0: ... }

#include <cstdint>
#include <initializer_list>

#include "engine/core/symbols/Symbol.h"

namespace zyn {

class GraphNames {
 public:
  static constexpr uint32_t kMaxNames = 16;

  /// Interns every name (at most kMaxNames).
  GraphNames(std::initializer_list<const char*> names);
  /// The name's place in the list, -1 for a symbol not in it.
  int32_t IndexOf(uint16_t symbol) const;
  uint16_t SymbolOf(uint32_t index) const { return index < count_ ? symbols_[index].Id() : 0; }

 private:
  Symbol symbols_[kMaxNames];
  uint32_t count_ = 0;
};

}  // namespace zyn
