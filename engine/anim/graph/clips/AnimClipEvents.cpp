#include "engine/anim/graph/clips/AnimClipEvents.h"

#include <cmath>
#include <cstring>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/instance/events/EventTracks.h"

namespace zyn {

namespace {
constexpr float kFramesPerUnit = 0.01f;
}  // namespace

int32_t ClipEventFrame(float time) {
  // A time from broken data (NaN, infinite, beyond the frames an int counts) has no frame of
  // its own: it is held at the ends of the frames an event can carry.
  constexpr float kLastFrame = 2147483520.0f;  // the largest float below 2^31
  const float frame = std::floor(time * kFramesPerUnit + 0.5f);
  if (!(frame > 0.0f)) return 0;
  return frame < kLastFrame ? static_cast<int32_t>(frame) : static_cast<int32_t>(kLastFrame);
}

void FireClipEvents(AnimComponentAccess* component, uint16_t index, const AnimClipEventWindow& window) {
  if (component == nullptr) return;
  const EventTrack track = component->GetClipEvents(index);
  if (track.bytes == nullptr) return;
  uint32_t weightBits = 0;
  std::memcpy(&weightBits, &window.weight, sizeof(weightBits));
  struct Firing {
    AnimComponentAccess* component;
    uint32_t value;
    uint32_t argument;
  } firing = {component, weightBits, window.dispatchFlag};
  ForEachAnimationTrackEvent(ClipEventFrame(window.from), ClipEventFrame(window.to), track, window.hasLooped,
                             window.eventClass, [](void* user, const EventTrackRecord& record) {
                               const Firing& f = *static_cast<const Firing*>(user);
                               AnimEventNotice notice = {f.component, &record, f.value, f.argument};
                               f.component->Notify(kAnimNotifyEvent, &notice, 0);
                             }, &firing);
}

}  // namespace zyn
