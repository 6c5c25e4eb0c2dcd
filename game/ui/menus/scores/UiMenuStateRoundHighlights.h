#pragma once
// The round highlights, over a results screen between rounds: the local player's accolades and
// achievements of the round, a level-up banner with the items the levels gained unlock (shown
// once the first second has passed and every character image has arrived), and the countdown,
// which goes on driving the results screen's music stop and fade-out. Back or the grid button
// returns to the results; up and down skip the items the panel disables.
//
//   unlock list: count, then per unlock: name, value (a character's image once it arrives),
//                whether it is a loadout slot

#include <cstdint>
#include <vector>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/scores/RoundCountdownClock.h"
#include "game/ui/menus/scores/UiRoundUnlocks.h"

namespace zyn {

class UiMenuStateRoundHighlights final : public UiMenuStateGeneric, public IImageReceiver {
 public:
  /// The wait before the unlocks show, and the input lock of the entry.
  static constexpr float kUnlockDelaySeconds = 1.0f;
  static constexpr float kEntryInputLockSeconds = 0.5f;
  /// The item selected on entry.
  static constexpr int32_t kFirstItem = 1;

  UiMenuStateRoundHighlights(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void ReleasePanelValues() override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// "ShowLevelUp" and "SetUnlockCount" with the unlocks of the levels gained; nothing without
  /// a level gained.
  void BuildUnlockList();
  /// Reads the items' enabled states again (the panel's answers may change).
  void RefreshItemAccess() { ReadItemAccess(); }
  const std::vector<flashkit::Value>& UnlockList() const { return unlockList_; }
  uint32_t UnlockCount() const;

  int32_t pendingImages = 0;
  float unlockDelay = kUnlockDelaySeconds;
  bool unlocksShown = false;

 private:
  /// Appends an accepted offer of level `level`; false when it is refused.
  bool Offer(int32_t level, int32_t prestige, const RoundUnlockOffer& offer);
  void ShowUnlocksWhenReady();
  /// The panel's "GetNavItemIsAccessible" answers that are bools become the items' enabled
  /// states.
  void ReadItemAccess();
  /// Up or down, skipping one item the panel disables.
  void NavigateSkippingDisabled(int32_t code, bool repeat);

  RoundCountdownClock clock_;
  std::vector<flashkit::Value> unlockList_;
  MenuImageRequests images_;
};

}  // namespace zyn
