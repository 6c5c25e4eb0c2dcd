#pragma once
// The loadout selector a player opens during a multiplayer match: it shows the loadouts of the
// local player's side, steps between the open ones (281 and 285, or the panel's arrows) and,
// on accept (289), notes the chosen loadout as the requested one and closes every menu back to
// the game; back (83) closes without a request. It also closes once the local player may no
// longer choose a loadout.
//
//   Show(kMenuStateLoadoutSelector);  ...  OnButtonDown(kMenuCodeSelect)  ->  requestedLoadout

#include <cstdint>

#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateWeaponLoadoutSelector final : public UiMenuStateGeneric {
 public:
  /// The request of a selector that has not been accepted.
  static constexpr int32_t kNoRequest = -1;
  /// The current loadout when there is none.
  static constexpr int32_t kNoLoadout = -1;
  /// Key repeats are held back this long after a handled key.
  static constexpr float kKeyHoldSeconds = 0.3f;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void Update(float seconds) override;

  /// Moves the current loadout by `step` open loadouts, wrapping at both ends; 0 keeps it, or
  /// picks the first open one when there is none. Tells the panel ("SetLoadoutIndex").
  void StepLoadout(int32_t step);

  int32_t currentLoadout = 0;
  int32_t requestedLoadout = kNoRequest;

 private:
  /// Notes the current loadout as the request and closes back to the game.
  void Accept();
  /// Closes every menu back to the game.
  void CloseToGame();
};

}  // namespace zyn
