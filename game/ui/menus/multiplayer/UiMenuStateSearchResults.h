#pragma once
// The sessions a search found: the first ten are named, every one can be chosen; accept joins
// the highlighted one with the player's character, and the join's session events lead on.

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateSearchResults final : public UiMenuStateGeneric {
 public:
  static constexpr int32_t kShownResults = 10;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
};

}  // namespace zyn
