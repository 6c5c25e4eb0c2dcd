#pragma once
// The standard screen: announces its entry, pre-exit and exit ("evMenuStateChanged"), moves
// its selection with the direction codes (a press holds the repeats back 300 ms, each repeat
// 100 ms), selects with 289, and as an overlay only closes back to the state it was opened
// over. The screens of the menus derive from it; ids without a screen of their own yet are
// bare generic screens.

#include <cstdint>

#include "game/ui/menus/UiMenuStateBase.h"

namespace zyn {

class UiMenuStateGeneric : public UiMenuStateBase {
 public:
  using UiMenuStateBase::UiMenuStateBase;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnPreExit(int32_t from, int32_t to, float delay) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  /// The selected item was chosen (289 with something other than the back button selected).
  virtual void OnSelect(int32_t /*index*/) {}

 private:
  /// After the selection moved: the highlight follows, and repeats wait `lockSeconds`.
  void AfterMove(float lockSeconds);
};

}  // namespace zyn
