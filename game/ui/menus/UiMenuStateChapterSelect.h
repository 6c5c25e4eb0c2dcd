#pragma once
// Chapter select: the chapters of the chapter table, by name; accepting one starts the game at
// the chapter's beginning as a chapter replay (main to game loads its level).

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateChapterSelect final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  void OnAccept(int32_t value) override;
  /// "SetChapters" with every chapter's name, in table order.
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
};

}  // namespace zyn
