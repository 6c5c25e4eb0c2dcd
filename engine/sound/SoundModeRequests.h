#pragma once
// Requests for the sound modes (ten mixes the game can ask for, each at a level). The
// sound system installs its own; the least one keeps the last request and plays nothing.
//
//   zyn::GetSoundModeRequests().SetSoundModeRequest(3, 80);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Sound modes run from 0 to this count minus one.
inline constexpr int32_t kSoundModeCount = 10;

class SoundModeRequests {
 public:
  virtual ~SoundModeRequests() = default;
  virtual void SetSoundModeRequest(int32_t mode, int32_t level) = 0;
};

class LeastSoundModeRequests final : public SoundModeRequests {
 public:
  void SetSoundModeRequest(int32_t mode, int32_t level) override {
    lastMode = mode;
    lastLevel = level;
  }
  int32_t lastMode = 0;
  int32_t lastLevel = 0;
};

ServiceSlot<SoundModeRequests>& SoundModeRequestsSlot();
inline SoundModeRequests& GetSoundModeRequests() { return SoundModeRequestsSlot().Get(); }

}  // namespace zyn
