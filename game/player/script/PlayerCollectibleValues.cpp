// The collectible value: a catalogue record's texts and numbers, its region and discovery
// texts, and the playback of its two sound clips (one sound held at a time).

#include <cstdio>

#include "engine/core/Ptr32.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/CollectibleCatalog.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/script/ProgressionValueTypes.h"
#include "game/player/services/presentation/CollectibleSoundService.h"

namespace zyn {

namespace collectible_values {
namespace {

// Each native takes the script value as self, reads the catalogue record whose address the value
// keeps as a 32-bit word, and stores its answer in result; without a record the getters answer
// with empty text, zero or false. Playback natives also work on the value's sound handle and its
// playing flag. The handle stands for one reference in the sound service, so replacing the record,
// destroying the value or assigning over it has to settle that reference first.
constexpr const char* kDiscoveredKey = "StatusMenu_CollectibleLocationDiscovered";
// The discovery text's buffer: the localised text, one space and the region name.
constexpr size_t kDiscoveryTextSize = 512;
// Root states of a sound that is ending or has ended.
constexpr uint32_t kRootStateMask = 0xF;
constexpr uint32_t kEndingState = 4;
constexpr uint32_t kEndedState = 5;

CollectibleValue* ValueOf(void* self) { return static_cast<CollectibleValue*>(self); }

// Turns the stored word back into a pointer. Callers test the result for null before reading a
// field.
const CollectibleRecord* RecordOf(const CollectibleValue& value) {
  return Ptr32<const CollectibleRecord>::FromWord(value.record).Get();
}

// Gives back the value's reference and zeroes the handle, so a later call cannot release the same
// reference twice.
void DropSound(CollectibleValue& value) {
  GetCollectibleSoundService().Release(value.sound);
  value.sound = 0;
}

// Stops a live held sound; a dead handle is only let go. The handle stays held.
void StopHeld(CollectibleValue& value) {
  CollectibleSoundService& sounds = GetCollectibleSoundService();
  if (value.sound == 0) return;
  if (sounds.IsAlive(value.sound))
    sounds.Stop(value.sound, CollectibleSoundService::kStopReason);
  else
    DropSound(value);
}

// A dead handle is already dropped by StopHeld, in which case the second drop only releases handle
// 0.
void StopAndDrop(CollectibleValue& value) {
  StopHeld(value);
  DropSound(value);
  value.playing = 0;
}

void PlaySound(CollectibleValue& value, uint32_t soundId) {
  StopHeld(value);
  const uint32_t next = GetCollectibleSoundService().Play(soundId);
  // The old handle must go before the new one is stored, because DropSound releases and zeroes
  // whatever the field holds. The new handle is not retained here: the value keeps the reference
  // that Play returned until a later drop.
  DropSound(value);
  value.sound = next;
  value.playing = 1;
}

// More than a query: a dead handle is dropped on the way. Holding no sound counts as ended.
bool HasEnded(CollectibleValue& value) {
  CollectibleSoundService& sounds = GetCollectibleSoundService();
  if (value.sound == 0) return true;
  if (!sounds.IsAlive(value.sound)) {
    DropSound(value);
    return true;
  }
  // Only the low four bits are compared, so a root state of 0x15 gives 5 and counts as ended.
  const uint32_t state = sounds.GetRootState(value.sound) & kRootStateMask;
  return state == kEndingState || state == kEndedState;
}

// One getter serves several text fields, the field being chosen at compile time by member pointer.
template <uint16_t CollectibleRecord::*kText>
void Text(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  StoreTextResult(result, record != nullptr ? GetLocalizedString(record->*kText) : "");
}

template <uint16_t CollectibleRecord::*kNumber>
void Number(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  StoreIntResult(result, record != nullptr ? record->*kNumber : 0);
}

// Lets a script ask first, since the text getter looks up an id of 0 like any other.
void HasOptionalText(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  StoreBoolResult(result, record != nullptr && record->optionalTextId != 0);
}

// A sound id of 0 means the record has no such clip; the answer is then false and a sound already
// playing is left alone. True says the clip exists and was requested.
template <uint32_t CollectibleRecord::*kSound>
void Play(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  const bool playable = record != nullptr && record->*kSound != 0;
  if (playable) PlaySound(*ValueOf(self), record->*kSound);
  StoreBoolResult(result, playable);
}

void TogglePause(void* self, uint32_t, const uint32_t*, void*) {
  if (self == nullptr) return;
  CollectibleValue& value = *ValueOf(self);
  CollectibleSoundService& sounds = GetCollectibleSoundService();
  if (value.sound != 0) {
    if (sounds.IsAlive(value.sound)) {
      // The flag still holds the state before the toggle: at 1 the sound is paused and the flag
      // becomes 0, and the next call resumes it and sets 1.
      sounds.SetPaused(value.sound, value.playing != 0);
      value.playing = value.playing != 0 ? 0 : 1;
    } else {
      DropSound(value);
    }
  }
  const CollectibleRecord* record = RecordOf(value);
  // Reached after the toggle too. With nothing held, or a sound that has ended, the call starts
  // the first clip from the beginning, even if the second was the last one played.
  if (HasEnded(value) && record != nullptr && record->firstSound != 0) PlaySound(value, record->firstSound);
}

void Stop(void* self, uint32_t, const uint32_t*, void*) {
  if (self != nullptr) StopAndDrop(*ValueOf(self));
}

void Ended(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreBoolResult(result, HasEnded(*ValueOf(self)));
}

void Id(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  StoreIntResult(result, record != nullptr ? static_cast<int32_t>(record->id) : 0);
}

void RegionName(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  StoreTextResult(result, record != nullptr ? RegionManager::GetInstance().GetRegionName(record->region) : "");
}

void DiscoveryText(void* self, uint32_t, const uint32_t*, void* result) {
  const CollectibleRecord* record = self != nullptr ? RecordOf(*ValueOf(self)) : nullptr;
  if (record == nullptr) {
    StoreTextResult(result, "");
    return;
  }
  char text[kDiscoveryTextSize];
  // Longer text is cut to 511 characters plus the terminator.
  snprintf(text, sizeof text, "%s %s", GetProfileServices().LocalizeUiString(kDiscoveredKey),
           RegionManager::GetInstance().GetRegionName(record->region));
  StoreTextResult(result, text);
}

constexpr BuiltNative kNatives[] = {
    {0, &Text<&CollectibleRecord::nameId>},
    {1, &Text<&CollectibleRecord::descriptionId>},
    {2, &Number<&CollectibleRecord::number0>},
    {3, &Number<&CollectibleRecord::number1>},
    {4, &HasOptionalText},
    {5, &Text<&CollectibleRecord::optionalTextId>},
    {6, &Play<&CollectibleRecord::firstSound>},
    {7, &Play<&CollectibleRecord::secondSound>},
    {8, &TogglePause},
    {9, &Stop},
    {10, &Ended},
    {11, &Id},
    {12, &RegionName},
    {13, &DiscoveryText},
};

}  // namespace
}  // namespace collectible_values

// Script storage is raw bytes that the functions below cast to this struct, so its size is pinned
// at 12 bytes.
static_assert(sizeof(CollectibleValue) == 3 * sizeof(uint32_t));

const CollectibleRecord* CollectibleOf(const void* value) {
  return value != nullptr ? collectible_values::RecordOf(*static_cast<const CollectibleValue*>(value)) : nullptr;
}

// The value must already be constructed, because its old sound is stopped and released before the
// record changes.
void StorePlayerCollectible(void* value, const CollectibleRecord* record) {
  if (value == nullptr) return;
  CollectibleValue& collectible = *static_cast<CollectibleValue*>(value);
  collectible_values::StopAndDrop(collectible);
  collectible.record = Ptr32<const CollectibleRecord>(record).Word();
}

void PlayerCollectibleNativeType::Construct(uint8_t* value, const void* initialValue) {
  TableNativeType::Construct(value, initialValue);
  if (value == nullptr || initialValue == nullptr) return;
  WeakRefTable::Create(WeakRefTable::kDefaultCount);
  // The initial value is a catalogue id, not another collectible value; the lookup turns it into
  // the record.
  const uint32_t id = LoadWord(static_cast<const uint8_t*>(initialValue));
  reinterpret_cast<CollectibleValue*>(value)->record =
      Ptr32<const CollectibleRecord>(GetCollectibleCatalog().FindById(CollectibleCatalog::kValueKind, id)).Word();
}

void PlayerCollectibleNativeType::Destroy(uint8_t* value) {
  // Must come before the base class destroys the value, while the handle can still be read.
  if (value != nullptr) collectible_values::StopAndDrop(*reinterpret_cast<CollectibleValue*>(value));
  TableNativeType::Destroy(value);
}

void PlayerCollectibleNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  auto& to = *reinterpret_cast<CollectibleValue*>(destination);
  const auto& from = *reinterpret_cast<const CollectibleValue*>(source);
  CollectibleSoundService& sounds = GetCollectibleSoundService();
  // Retaining first means the count never dips when both values hold the same handle. Afterwards
  // each value owns its own reference to the shared sound. The destination's old sound is released
  // here without being stopped.
  sounds.Retain(from.sound);
  sounds.Release(to.sound);
  to = from;
}

std::span<const BuiltNative> PlayerCollectibleNatives() { return collectible_values::kNatives; }

}  // namespace zyn
