/*
 * Fires the events a clip passes between two times, converting the times to frames and handing the
 * weight over as raw float bits. A missing component or event track fires nothing.
 */
#include "engine/anim/graph/AnimClipEvents.h"

#include <cmath>
#include <cstring>

#include "engine/anim/graph/AnimComponentAccess.h"
#include "engine/instance/EventTracks.h"

namespace zyn {

namespace {
constexpr float kFramesPerUnit = 0.01f;
}  // namespace

// Rounds to the nearest frame: 240 gives 2, 260 gives 3.
int32_t ClipEventFrame(float time) { return static_cast<int32_t>(std::floor(time * kFramesPerUnit + 0.5f)); }

void FireClipEvents(AnimComponentAccess* component, uint16_t index, const AnimClipEventWindow& window) {
  if (component == nullptr) return;
  const EventTrack track = component->GetClipEvents(index);
  if (track.bytes == nullptr) return;
  uint32_t weightBits = 0;
  std::memcpy(&weightBits, &window.weight, sizeof(weightBits));
  RunAnimationTrackEvents(ClipEventFrame(window.from), ClipEventFrame(window.to), track, weightBits,
                          window.dispatchFlag, window.hasLooped, window.eventClass, component);
}

}  // namespace zyn
