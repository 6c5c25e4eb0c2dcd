/*
 * Walks the packed records of an event track, picks those that match a kind and time window, and
 * hands them to the event handler parts. Both routes share the walker and the selection test: one
 * resolves each record's target instance, the other passes records to a visitor, which the posting
 * function uses to reach an animation node. Records are read in place, so the track's bytes must
 * outlive the call.
 */
#include "engine/instance/events/EventTracks.h"

#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

namespace {

constexpr int32_t kOpenEnd = -1;

IntroInstanceResolver& Resolver() {
  static IntroInstanceResolver resolver = nullptr;
  return resolver;
}

bool Selected(const EventTrackRecord& record, int32_t from, int32_t to, uint32_t kind) {
  if ((record.header & EventTrackRecord::kTrackKindBits) != (kind & EventTrackRecord::kTrackKindBits)) return false;
  if ((record.header & EventTrackRecord::kDisabled) != 0) return false;
  // A non-zero kind ignores the time window altogether.
  if (kind != 0) return true;
  const int32_t time = record.time;
  if (time < from) return false;
  // With a window of 10 to 20, time 10 is taken and time 20 is left for the next window, so
  // adjoining windows do not run a record twice.
  return !(time >= to && from >= 0 && to != kOpenEnd);
}

// Calls `visit` for each whole record before the end header, within the track's bytes.
template <typename Visit>
void ForEachRecord(const EventTrack& track, Visit&& visit) {
  if (track.bytes == nullptr) return;
  uint32_t at = 0;
  // `at` advances only by lengths that were checked to fit, so this subtraction cannot wrap.
  while (track.size - at >= sizeof(uint16_t)) {
    const auto* record = reinterpret_cast<const EventTrackRecord*>(track.bytes + at);
    // The end header is tested before the full head size, because a track may close with just
    // those two bytes.
    if (record->header == EventTrackRecord::kEnd || track.size - at < sizeof(EventTrackRecord)) return;
    // The header's top four bits count payload words: 0x2010 has 2, making the record 12 + 8 = 20
    // bytes long.
    const uint32_t length = static_cast<uint32_t>(sizeof(EventTrackRecord)) + record->PayloadWords() * 4;
    if (track.size - at < length) return;
    visit(*record);
    at += length;
  }
}

Instance* TargetOf(const EventTrackRecord& record) {
  Instance* target = FindInstanceByIntroID(record.targetId);
  // The resolver is asked only after the lookup of live instances has failed.
  if (target == nullptr && Resolver() != nullptr) target = Resolver()(record.targetId);
  if (target == nullptr || record.section == EventTrackRecord::kNoSection) return target;
  // Only a composite's first user data makes the record's section its target.
  const InstanceUserData* first = target->userData != nullptr ? target->userData->head : nullptr;
  if (dynamic_cast<const UberObjectComposite*>(first) == nullptr) return target;
  return static_cast<const UberObjectComposite*>(first)->GetSectionInstance(record.section);
}

}  // namespace

void SetIntroInstanceResolver(IntroInstanceResolver resolver) { Resolver() = resolver; }

void RunTrackEventsForIntros(int32_t from, int32_t to, uint32_t kind, const EventTrack& track) {
  EventHandlerParts& parts = EventHandlerPartsSlot().Get();
  ForEachRecord(track, [&](const EventTrackRecord& record) {
    if (!Selected(record, from, to, kind)) return;
    if (Instance* target = TargetOf(record)) parts.RunTrackEvent(*target, record.Key(), record.Payload(), record.PayloadWords());
  });
}

void ForEachAnimationTrackEvent(int32_t from, int32_t to, const EventTrack& track, bool skipRequested, uint32_t kind,
                                AnimationTrackVisitor visit, void* user) {
  ForEachRecord(track, [&](const EventTrackRecord& record) {
    if (!Selected(record, from, to, kind)) return;
    if (skipRequested && (record.header & EventTrackRecord::kSkipWhenRequested) != 0) return;
    visit(user, record);
  });
}

void RunAnimationTrackEvents(int32_t from, int32_t to, const EventTrack& track, uint32_t value, uint32_t argument,
                             bool skipRequested, uint32_t kind, void* node) {
  // A lambda passed as a plain function pointer cannot capture, so its values travel through
  // `user`. The struct can sit on the stack because the walk ends before this function returns.
  struct Post {
    EventHandlerParts& parts;
    void* node;
    uint32_t value;
    uint32_t argument;
  } post = {EventHandlerPartsSlot().Get(), node, value, argument};
  ForEachAnimationTrackEvent(from, to, track, skipRequested, kind, [](void* user, const EventTrackRecord& record) {
    const Post& p = *static_cast<const Post*>(user);
    p.parts.PostAnimationEvent(p.node, record.Key(), record.Payload(), record.PayloadWords(), p.value, p.argument);
  }, &post);
}

}  // namespace zyn
