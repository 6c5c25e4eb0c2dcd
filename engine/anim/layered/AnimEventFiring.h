#pragma once
// Sends an animation's events to its channel's event callback: timed events of a window of
// frames, or every event of a class (started, stopped, restarted).
//
//   zyn::FireAnimEvents(channel, zyn::kAnimEventTimed, from, to, layer.playSerial);

#include <cstdint>

namespace zyn {

class AnimChannel;

/// The packed kind of an event record: (kind << 24) | (0xFF << 16) | (value << 8) | filter.
uint32_t PackedEventKind(uint16_t flags, uint8_t kind);

/// The byte count of the payload of an event this file fired (its record's header lies just
/// before it, in the set's event list).
uint32_t FiredEventPayloadBytes(const void* payload);

/// Fires the events of `eventClass` that pass the channel's filters; timed events only with a
/// frame in [from x 0.01, to x 0.01) (times in units).
void FireAnimEvents(const AnimChannel& channel, uint32_t eventClass, float from, float to, uint32_t serial);

}  // namespace zyn
