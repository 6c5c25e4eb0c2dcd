#pragma once
// Fires a playing clip's events: each record of the event track of its animation-list entry
// that the window selects reaches the component as an animation-event notification (kind 4)
// with the component as the node, the weight (as its bits) as the value and the advance's
// dispatch flag as the argument.
//
//   FireClipEvents(component, index, {kAnimClipEventsTimed, from, to, weight, flags, hasLooped});

#include <cstdint>

namespace zyn {

class AnimComponentAccess;
struct EventTrackRecord;

/// Notification: a clip fired an animation event (data: an AnimEventNotice).
inline constexpr uint32_t kAnimNotifyEvent = 4;

/// What an animation-event notification carries.
struct AnimEventNotice {
  void* node;  // the component that heard it (the event queue's node)
  const EventTrackRecord* record;
  uint32_t value;     // the weight's bits
  uint32_t argument;  // the advance's dispatch bit
};

/// Classes of event records (the track records' bits 10-11).
inline constexpr uint32_t kAnimClipEventsTimed = 0x000;
inline constexpr uint32_t kAnimClipEventsStarted = 0x400;
inline constexpr uint32_t kAnimClipEventsStopped = 0x800;

struct AnimClipEventWindow {
  uint32_t eventClass;  // timed events only lie in [from, to)
  float from;           // graph time units; frames are taken as floor(time x 0.01 + 0.5)
  float to;
  float weight;
  uint32_t dispatchFlag;  // the advance record's event-dispatch bit (0x08), or 0
  bool hasLooped;         // records for the first play-through only are skipped
};

/// The frame a clip time falls on for its events (0 for a negative or NaN time; a time past the
/// int range is held at its end).
int32_t ClipEventFrame(float time);

/// Runs the window's records of the clip of entry `index` (none without a component or track).
void FireClipEvents(AnimComponentAccess* component, uint16_t index, const AnimClipEventWindow& window);

}  // namespace zyn
