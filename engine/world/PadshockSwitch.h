#pragma once
// A switch over the pad-shock effects of the game's table, for camera controllers, action
// graphs, the player and menus: one effect is selected, and on-flags by position say who wants
// it; position 0 is the effect itself, which starts when its flag goes on. The table's effects
// are the game's (its input layer starts them); the least starter starts nothing.
//
//   zyn::PadshockSwitch rumble;
//   rumble.Select(3, true);     // effect 3 selected and started
//   rumble.Select(-1, false);   // none: effect 3's flag goes off
//
// Main thread only.

#include <array>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class PadshockEffectStarter {
 public:
  virtual ~PadshockEffectStarter() = default;
  /// Starts the effect of the table's index.
  virtual void Start(int32_t effect) = 0;
};
ServiceSlot<PadshockEffectStarter>& PadshockEffectStarterSlot();

class PadshockSwitch {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr uint32_t kPositions = 8;
  /// The position of the effect itself.
  static constexpr uint32_t kEffectPosition = 0;

  /// Nothing when `index` is selected already; else the old effect's flag goes off, `index`
  /// is selected, and with `start` a valid effect whose flag is off is switched on and started.
  void Select(int32_t index, bool start);
  /// Sets an off flag; at the effect's position, the selected effect starts. Positions beyond
  /// the array are ignored.
  void SetFlag(uint32_t position);
  void ClearFlag(uint32_t position);

  int32_t Selected() const { return selected_; }
  bool IsFlagOn(uint32_t position) const { return position < kPositions && flags_[position] != 0; }

 private:
  int32_t selected_ = kNone;
  std::array<uint8_t, kPositions> flags_ = {};
};

}  // namespace zyn
