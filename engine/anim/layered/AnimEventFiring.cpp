/*
 * Walks the packed event list of a channel's animation and calls the channel's callback for each
 * record that matches the class, the frame window and the channel's status. Every record is a
 * fixed header and a payload whose length sits in the header's flags, so the list can only be read
 * from its start.
 */
#include "engine/anim/layered/AnimEventFiring.h"

#include <cstring>

#include "engine/anim/layered/channels/AnimChannel.h"

namespace zyn {

namespace {

bool PassesFilter(uint16_t flags, uint32_t status) {
  if (flags & kAnimEventDisabled) return false;
  if ((flags & kAnimEventSkipWhenLooped) && (status & kChannelLooped)) return false;
  const uint16_t filter = flags & kAnimEventFilterMask;
  // Filter 2 reaches the end of the function and passes whatever the status says.
  if (filter == 0) return !(status & kChannelFilterZero);
  if (filter == 1 || filter == 3) return !(status & kChannelFilterOdd);
  return true;
}

}  // namespace

uint32_t PackedEventKind(uint16_t flags, uint8_t kind) {
  // Kind 5 with value 3 and filter 1 packs to 0x05FF0301.
  const uint32_t value = (flags >> kAnimEventValueShift) & kAnimEventValueMask;
  return (static_cast<uint32_t>(kind) << 24) | (0xFFu << 16) | (value << 8) | (flags & kAnimEventFilterMask);
}

uint32_t FiredEventPayloadBytes(const void* payload) {
  uint16_t flags;
  memcpy(&flags, static_cast<const uint8_t*>(payload) - kAnimEventHeaderBytes, sizeof flags);
  return (flags >> kAnimEventPayloadShift) * kAnimEventUnitBytes;
}

void FireAnimEvents(const AnimChannel& channel, uint32_t eventClass, float from, float to, uint32_t serial) {
  if (channel.owner == nullptr || channel.callback == nullptr) return;
  // The set's load check proved that every list ends inside its data.
  const uint8_t* at = channel.owner->events.Get();
  if (at == nullptr) return;
  const float first = from * kAnimEventFramesPerUnit;
  const float last = to * kAnimEventFramesPerUnit;
  while (true) {
    uint16_t flags, frame;
    memcpy(&flags, at, sizeof flags);
    if (flags == kAnimEventListEnd) return;
    memcpy(&frame, at + 2, sizeof frame);
    const uint8_t kind = at[4];
    const uint8_t* payload = at + kAnimEventHeaderBytes;
    // Stepped before the tests, so that each `continue` below lands on the next record.
    at = payload + (flags >> kAnimEventPayloadShift) * kAnimEventUnitBytes;
    if (((flags >> kAnimEventClassShift) & 0x3) != eventClass) continue;
    // Half open: units 800 to 1000 cover frames 8 and 9, and frame 10 is left to the next window.
    if (eventClass == kAnimEventTimed && !(first <= frame && frame < last)) continue;
    if (!PassesFilter(flags, channel.status)) continue;
    channel.callback(channel.layer, serial, channel.owner->ownerData.Get(), channel.index, kAnimCallbackEvent,
                     static_cast<int32_t>(PackedEventKind(flags, kind)), reinterpret_cast<intptr_t>(payload),
                     channel.callbackUser);
  }
}

}  // namespace zyn
