#pragma once
// Time-in: waits its seconds (game time, scaled), then builds its child record in its place.
// Without a child it is a silence that ends when the time runs out.

#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

class SoundPlexTimeIn final : public SoundPlex {
 public:
  /// `resourceId` -1 takes the child record's.
  SoundPlexTimeIn(float seconds, const SoundNodeRecord* child, const SoundParams* params,
                  const SoundProperties* props, SoundOwner* owner, int32_t resourceId = -1);

  SoundPlex* Update(float dt) override;
  bool ReleaseResource(const void* data) override;
  void Stop(int32_t reason) override;
  float Remaining() const { return remaining_; }

 private:
  float remaining_;
  const SoundNodeRecord* child_;
};

}  // namespace zyn
