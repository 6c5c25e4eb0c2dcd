#pragma once
// The matchmaking options: which downloadable map packs matchmaking may use. Each pack row
// shows its profile flag as "included" (a set flag excludes the pack); row 0 switches every
// available pack at once and shows 2 while they differ. A pack that is not there is shown
// disabled and cannot be changed; with none there, only back is left.
//
//   rows: 0 all packs, 1-4 map packs 1-4 (profile content flags 3-6), 5 back

#include <cstdint>

#include "game/ui/menus/options/UiMenuStateOptionsParent.h"

namespace zyn {

class UiMenuStateMatchmakingOptions final : public UiMenuStateOptionsParent {
 public:
  static constexpr int32_t kAllPacksRow = 0;
  static constexpr int32_t kPackCount = 4;
  static constexpr int32_t kBackRow = 5;
  /// The states of row 0 over the available packs.
  enum AllPacksState : int32_t { kAllExcluded = 0, kAllIncluded = 1, kMixed = 2 };

  using UiMenuStateOptionsParent::UiMenuStateOptionsParent;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override { return OptionsExit(from, to); }
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void PlayMenuSound(int32_t kind) override { PlayOptionListSound(kind); }

  /// Row 0 from the available packs' included values: its state, "SetPackInfo" and its
  /// enabled flag.
  void UpdateAllPacksRow();
  /// Whether pack row `row` (1-4) is there, and whether it is included.
  static bool IsPackRowAvailable(int32_t row);
  static bool IsPackRowIncluded(int32_t row);

  bool anyPackAvailable = false;
  int32_t allPacksState = kAllExcluded;

 private:
  /// Left or right on a row: a pack flipped, or every available pack set.
  void ChangeRow(int32_t code);
  void SendPackInfo(int32_t row, bool available, int32_t value);
  void EnableRow(int32_t row, bool on);
};

}  // namespace zyn
