/*
 * Interns names in list order until the array is full, dropping the rest, then finds a symbol by
 * linear search; symbol 0 matches nothing.
 */
#include "game/player/handlers/graph/PlayerGraphNames.h"

namespace zyn {

GraphNames::GraphNames(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (count_ == kMaxNames) break;
    Symbol::FromName(symbols_[count_++], name, true);
  }
}

int32_t GraphNames::IndexOf(uint16_t symbol) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (symbol != 0 && symbols_[i].Id() == symbol) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace zyn
