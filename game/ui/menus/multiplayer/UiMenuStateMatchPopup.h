#pragma once
// The pop-ups between a set-up and the lobby (searching, match found): their panel's button
// grid holds one close button, which acts as back; the pointer over it highlights it.

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateMatchPopup : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;

  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
};

}  // namespace zyn
