#pragma once
// What the sound layer asks of the game's sound components and barks: their per-frame pass,
// the reset of the bark state between levels and the set-up of the bark groups from the
// global sound data. The game's sound folder installs its own; until then nothing happens.
//
//   zyn::GetSoundComponentHooks().UpdateComponents();   // the in-game frame's sound pass

#include <cstdint>
#include <string>

#include "engine/core/statics/Service.h"

namespace zyn {

class SoundComponentHooks {
 public:
  virtual ~SoundComponentHooks() = default;
  /// The sound components' pass, then the barks' and the world sound objects' triggers.
  virtual void UpdateComponents() = 0;
  /// Level start and unload: the bark queue, histories, groups and team switches.
  virtual void ResetBarks() = 0;
  /// The global sound data's bark group definitions (`count` records of `size` bytes).
  virtual void SetUpBarkGroups(const uint8_t* definitions, uint32_t count, uint32_t size) = 0;
  /// The components' and barks' counts for the sound line ("" for none).
  virtual std::string SummaryText() = 0;
};

class LeastSoundComponentHooks final : public SoundComponentHooks {
 public:
  void UpdateComponents() override {}
  void ResetBarks() override {}
  void SetUpBarkGroups(const uint8_t*, uint32_t, uint32_t) override {}
  std::string SummaryText() override { return ""; }
};

ServiceSlot<SoundComponentHooks>& SoundComponentHooksSlot();
inline SoundComponentHooks& GetSoundComponentHooks() { return SoundComponentHooksSlot().Get(); }

}  // namespace zyn
