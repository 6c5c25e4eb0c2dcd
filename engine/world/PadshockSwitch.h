#pragma once
// A switch over the pad-shock effects of the game's table, for camera controllers, action
// graphs, the player and menus: one effect is selected, and on-flags by position say who wants
// it; position 0 is the effect itself, which starts when its flag goes on. The table's effects
// are the game's (its input layer starts them); the least starter starts nothing. The switch
// holds the effect object its last start returned until `Release` (or its own end) deletes it.
//
//   zyn::PadshockSwitch rumble;
//   rumble.Select(3, true);     // effect 3 selected and started
//   rumble.Select(-1, false);   // none: effect 3's flag goes off
//   rumble.Release();           // the running effect object deletes itself
//
// Main thread only.

#include <array>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A running pad-shock effect; its owner tells it when to go.
class PadshockEffect {
 public:
  /// Deletes the object itself (the starter made it); the pointer is not used after.
  virtual void Delete() = 0;

 protected:
  ~PadshockEffect() = default;
};

class PadshockEffectStarter {
 public:
  virtual ~PadshockEffectStarter() = default;
  /// Starts the effect of the table's index; the running effect, or null when none started.
  virtual PadshockEffect* Start(int32_t effect) = 0;
};
ServiceSlot<PadshockEffectStarter>& PadshockEffectStarterSlot();

class PadshockSwitch {
 public:
  PadshockSwitch() = default;
  ~PadshockSwitch() { Release(); }
  PadshockSwitch(const PadshockSwitch&) = delete;
  PadshockSwitch& operator=(const PadshockSwitch&) = delete;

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
  /// Tells the held effect object, if any, to delete itself, and forgets it.
  void Release();

  int32_t Selected() const { return selected_; }
  bool IsFlagOn(uint32_t position) const { return position < kPositions && flags_[position] != 0; }
  bool HoldsEffect() const { return held_ != nullptr; }

 private:
  /// Starts the selected effect and holds what it returns; an effect held from an earlier
  /// start is released first, so none is left behind.
  void StartSelected();

  PadshockEffect* held_ = nullptr;
  int32_t selected_ = kNone;
  std::array<uint8_t, kPositions> flags_ = {};
};

}  // namespace zyn
