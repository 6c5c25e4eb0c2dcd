#pragma once
// Event tracks of animations and cinematic streams: timed records that act on instances.
// The readers pick the records of a time window (or of a kind) and route each to its target
// intro's instance (an uber composite's section when the record names one) or to an
// animation node's event queue. A track ends at a header of 0xFFFF or at its bytes' end.
//
//   zyn::RunTrackEventsForIntros(from, to, 0, {track, size});
//   zyn::SetIntroInstanceResolver(&GameFindsIntroInstance);   // start-up

#include <cstddef>
#include <cstdint>

namespace zyn {

class Instance;

/// The 12-byte head of a track record (loaded, read in place); the payload follows.
struct EventTrackRecord {
  static constexpr uint16_t kEnd = 0xFFFF;
  static constexpr uint16_t kKeyBits = 0x03F3;
  static constexpr uint16_t kDisabled = 0x0004;
  static constexpr uint16_t kSkipWhenRequested = 0x0008;
  static constexpr uint16_t kTrackKindBits = 0x0C00;
  static constexpr uint32_t kPayloadWordsShift = 12;
  static constexpr uint16_t kNoSection = 0xFFFF;

  uint16_t header;
  uint16_t time;
  uint32_t targetId;  ///< the target intro's unique id
  uint16_t section;   ///< the target composite's section, or kNoSection
  uint8_t group;
  uint8_t reserved11;

  uint32_t PayloadWords() const { return header >> kPayloadWordsShift; }
  const uint32_t* Payload() const { return reinterpret_cast<const uint32_t*>(this + 1); }
  /// The event key the record's event is run with.
  uint32_t Key() const {
    constexpr uint32_t kKeyMarker = 0xFF000;
    constexpr uint32_t kGroupShift = 20;
    constexpr uint32_t kKeyShift = 4;
    constexpr uint16_t kSubBits = 0x03F0;
    constexpr uint16_t kLowBits = 0x0003;
    return ((static_cast<uint32_t>(group) << kGroupShift | (header & kSubBits) | kKeyMarker) << kKeyShift) |
           (header & kLowBits);
  }
};
static_assert(sizeof(EventTrackRecord) == 12, "loaded track record head");
static_assert(offsetof(EventTrackRecord, targetId) == 4 && offsetof(EventTrackRecord, group) == 10);

/// A track and the bytes it may use.
struct EventTrack {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

/// The fallback for an intro id without a live instance (null: none).
using IntroInstanceResolver = Instance* (*)(uint32_t uniqueId);
void SetIntroInstanceResolver(IntroInstanceResolver resolver);

/// Runs the records of the kind (its bits 10-11) on their targets; with kind 0 only those
/// whose time lies in [from, to) (from < 0 or to == -1: no upper bound); disabled ones never.
void RunTrackEventsForIntros(int32_t from, int32_t to, uint32_t kind, const EventTrack& track);
/// Calls `visit(user, record)` for each record selected as for an animation node's queue
/// (below), in track order.
using AnimationTrackVisitor = void (*)(void* user, const EventTrackRecord& record);
void ForEachAnimationTrackEvent(int32_t from, int32_t to, const EventTrack& track, bool skipRequested, uint32_t kind,
                                AnimationTrackVisitor visit, void* user);
/// Posts the records selected alike (skipping those flagged skip-when-requested when asked)
/// to an animation node's event queue with the value and the argument.
void RunAnimationTrackEvents(int32_t from, int32_t to, const EventTrack& track, uint32_t value, uint32_t argument,
                             bool skipRequested, uint32_t kind, void* node);

}  // namespace zyn
