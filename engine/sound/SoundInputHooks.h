#pragma once
// The input device's hooks around sound pauses: the game shell's pause wrappers call them
// right after a pause group pauses or resumes. The shell's input devices have nothing of
// their own to do then, so the least hooks, which do nothing, stay in force.
//
//   zyn::PauseSoundGroups(key);   // ... then GetSoundInputHooks().OnSoundPaused()

#include "engine/core/statics/Service.h"

namespace zyn {

class SoundInputHooks {
 public:
  virtual ~SoundInputHooks() = default;
  /// A pause group has paused through the shell's wrappers.
  virtual void OnSoundPaused() = 0;
  /// A pause group has resumed through the shell's wrappers.
  virtual void OnSoundResumed() = 0;
};

class LeastSoundInputHooks final : public SoundInputHooks {
 public:
  void OnSoundPaused() override {}
  void OnSoundResumed() override {}
};

ServiceSlot<SoundInputHooks>& SoundInputHooksSlot();
inline SoundInputHooks& GetSoundInputHooks() { return SoundInputHooksSlot().Get(); }

}  // namespace zyn
