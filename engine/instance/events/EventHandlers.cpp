/*
 * Turns raw event records into decoded calls on the event handler parts. Both entry points refuse
 * a null record or one under four bytes, read fields through a bounds-checked reader and fetch the
 * parts from their slot during the call. An effect event is decoded in full, common fields first
 * and then the floats of its kind, before a single call carries it out; a sound event branches on
 * its kind, and each kind has a call of its own.
 */
#include "engine/instance/events/EventHandlers.h"

#include <algorithm>
#include <cstring>

#include "engine/instance/events/EventHandlerParts.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

namespace {

constexpr float kHundredths = 100.0f;
constexpr int32_t kFadeFramesPerSecond = 30;
constexpr float kAngleRadiansPerDegree = 0.017453292f;
constexpr uint8_t kNoSectionByte = 255;

// Reads within the record's bytes; past them a field reads as 0.
struct RecordReader {
  const uint8_t* bytes;
  uint32_t size;
  template <typename T>
  T At(uint32_t offset) const {
    T value = {};
    // A field must fit whole: in a 6-byte record a 32-bit read at 4 would end at 8, so it yields
    // 0. Copying the bytes also allows offsets that are not aligned for the type.
    if (offset + sizeof(T) <= size) std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
  }
  float Percent(uint32_t offset) const { return static_cast<float>(At<uint8_t>(offset)) / kHundredths; }
};

// The floats each kind reads (the rest of its fields stay raw words).
void DecodeFloats(const RecordReader& in, EffectEvent& event) {
  switch (event.kind) {
    case 0:
      event.floats[0] = in.At<float>(8);
      break;
    case 2:
      // Four 16-bit values at +4, +6, +8 and +10, followed by two percent bytes, where 50 becomes
      // 0.5.
      for (uint32_t i = 0; i < 4; ++i) event.floats[i] = static_cast<float>(in.At<uint16_t>(4 + 2 * i));
      event.floats[4] = in.Percent(12);
      event.floats[5] = in.Percent(13);
      break;
    case 3:
    case 11:
      event.floats[0] = in.At<float>(4);
      event.floats[1] = in.At<float>(8);
      break;
    case 5:
    case 7:
      for (uint32_t i = 0; i < 4; ++i) event.floats[i] = in.Percent(4 + i);
      break;
    case 8:
      for (uint32_t i = 0; i < 3; ++i) event.floats[i] = static_cast<float>(in.At<uint8_t>(4 + i));
      break;
    case kEffectRumble:
      event.floats[0] = in.At<float>(8);
      break;
    case kEffectCameraAngle:
      event.floats[0] = in.At<float>(4) * kAngleRadiansPerDegree;
      break;
    default:
      break;
  }
}

// A vocal line's name: the record's text from +4, ended within the record.
const char* VocalName(const RecordReader& in) {
  constexpr uint32_t kNameAt = 4;
  if (in.size <= kNameAt) return nullptr;
  const auto* name = reinterpret_cast<const char*>(in.bytes + kNameAt);
  // The result points into the record and lives no longer than it does; text without a terminator
  // inside the record counts as no name.
  return std::memchr(name, '\0', in.size - kNameAt) != nullptr ? name : nullptr;
}

}  // namespace

void RunEffectEvent(const uint8_t* record, uint32_t bytes, Instance& instance) {
  if (record == nullptr || bytes < sizeof(uint32_t) || !instance.IsNetMaster()) return;
  const RecordReader in = {record, bytes};
  EffectEvent event;
  event.kind = in.At<uint8_t>(0);
  if (event.kind > kLastEffectKind) return;
  event.curve = in.At<int8_t>(1);
  event.subMode = in.At<int16_t>(2);
  // The bytes at +2 and +3 are read both as one 16-bit value and as two single bytes; the kind
  // decides which reading matters.
  event.blendByte = in.At<uint8_t>(2);
  event.blendFlags = in.At<uint8_t>(3);
  event.seconds = static_cast<float>(event.subMode) / kHundredths;
  // Integer arithmetic rounds down, and the floor of 1 catches short or negative durations: 150
  // hundredths give 150 * 30 / 100 = 45 frames, while 2 give 0 and become 1.
  event.fadeFrames = std::max(1, event.subMode * kFadeFramesPerSecond / static_cast<int32_t>(kHundredths));
  for (uint32_t i = 0; i < 3; ++i) event.words[i] = in.At<uint32_t>(4 + 4 * i);
  DecodeFloats(in, event);
  CountInstanceEffect(InstanceEffectCount::kEffectEvents);
  EventHandlerPartsSlot().Get().ApplyEffectEvent(instance, event);
}

void RunSoundEvent(const uint8_t* record, uint32_t bytes, Instance* instance, const Vector3* position,
                   uint32_t surface, bool setValue, uint32_t value, bool remap) {
  if (record == nullptr || instance == nullptr || bytes < sizeof(uint32_t)) return;
  const RecordReader in = {record, bytes};
  SoundEvent event;
  event.kind = in.At<uint8_t>(0);
  event.flags = in.At<uint8_t>(1);
  event.segment = in.At<int16_t>(2);
  EventHandlerParts& parts = EventHandlerPartsSlot().Get();
  switch (event.kind) {
    case SoundEvent::kVocalLine:
      if (const char* name = VocalName(in)) parts.PlayVocalLine(*instance, name);
      break;
    case SoundEvent::kComponentAction: {
      Instance* target = instance;
      const uint8_t section = in.At<uint8_t>(5);
      // Section 255, or an instance that is not uber-driven, keeps the action on the instance
      // itself. Once a section is named there is no falling back: a missing composite or section
      // drops the action.
      if ((instance->flags & Instance::kUberDriven) != 0 && section != kNoSectionByte) {
        const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
        target = composite != nullptr ? composite->GetSectionInstance(section) : nullptr;
      }
      if (target != nullptr) parts.RunSoundAction(*target, in.At<uint8_t>(4));
      break;
    }
    case SoundEvent::kSound:
      event.soundId = in.At<uint32_t>(4);
      parts.StartSound(*instance, event, position, surface, setValue, value, remap);
      break;
    default:
      break;
  }
}

}  // namespace zyn
