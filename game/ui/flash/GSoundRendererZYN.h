#pragma once
// The sound renderer the kit's audio state is given: it plays nothing. Menu and HUD sounds go
// through the movies' "PlaySound" and "StopSound" calls to the game instead.

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class GSoundRendererZYN final : public flashkit::SoundRenderer {
 public:
  /// The audio state's synchronisation values.
  static constexpr float kMaxTimeDifference = 0.1f;
  static constexpr uint32_t kCheckFrameInterval = 15;
  static constexpr uint32_t kSyncType = 2;

  bool GetRenderCaps(uint32_t*) override { return false; }
  int32_t CreateSampleData(int32_t) override { return 0; }
  void* CreateSampleChannel() override { return nullptr; }
  int32_t GetSampleCount() override { return 0; }
  int32_t PlaySample(void*) override { return 0; }
  float GetMasterVolume() override { return 1.0f; }
  void SetMasterVolume(float) override {}
  float Update() override { return 0.0f; }
  void Mute(bool) override {}
  void ReleaseResources() override {}
};

}  // namespace zyn
