#pragma once
// The directions the local player was hurt from, as the reticle shows them: one entry a source,
// in order of arrival, fading over 3 s (new damage from the same source starts its time again).
// Each frame the entries with time left are shown with their fade; the first one whose time is
// out is destroyed and taken off, one a frame.
//
//   const int32_t id = record.damageIndicators.Add(source->handle);   // a new source hurts her
//   record.damageIndicators.Update(step, sink);                        // per frame

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

/// What the entries show and take away.
class HudDamageSink {
 public:
  virtual ~HudDamageSink() = default;
  /// A direction still shown, with its fade (1 new, toward 0).
  virtual void ShowDirection(InstanceHandle source, float fade) = 0;
  virtual void DestroyDirection(int32_t id) = 0;
};

class HudDamageIndicators {
 public:
  static constexpr float kSeconds = 3.0f;

  /// A new entry for the source with the next running id (from 1); its id.
  int32_t Add(InstanceHandle source);
  /// The source's entry, when listed, gets its 3 s back; false when it is not listed.
  bool Refresh(InstanceHandle source);
  /// The frame's step (seconds): see the header comment.
  void Update(float step, HudDamageSink& sink);
  uint32_t Count() const { return entries_.Count(); }
  void Clear() { entries_.Clear(); }

 private:
  struct Entry {
    InstanceHandle source;
    int32_t id;
    float remaining;
  };
  Array<Entry> entries_;
  int32_t nextId_ = 1;
};

}  // namespace zyn
