/*
 * Fades an object out over the lifetime in its family record, then removes it or just releases its
 * physics. FaderInit attaches the state, FaderUpdate advances the time and picks the ending, and a
 * save-data message restores the variant that selects an entry in the record's table. The record
 * is read again whenever it is needed rather than kept in the state. Two file-wide counters track
 * live and ended faders.
 */
#include "game/components/families/FaderFamily.h"

#include <cmath>
#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/PlacedFamilyParts.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/ObjectFamilyBaseQuery.h"

namespace zyn {
namespace fader_family {

constexpr uint32_t kFaderFamily = 59;
constexpr uint32_t kControlSaveData = 0x8DBA43B4;
constexpr uint32_t kEffectReadyFlag = 0x8;
constexpr uint32_t kEnded = 0x100;  ///< a stateFlags bit: the lifetime ran out

uint32_t g_counted = 0;  // main thread only
uint32_t g_ended = 0;

template <typename T>
T Read(std::span<const std::byte> bytes, size_t offset) {
  // Copying the bytes allows any alignment. There is no bounds check here, so the caller must have
  // made sure that offset plus the size of T fits.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

FaderState* StateOf(const Instance* instance) {
  return instance != nullptr && instance->userData != nullptr ? dynamic_cast<FaderState*>(instance->userData->head)
                                                              : nullptr;
}

// The variant's entry, or empty when the table has no such entry.
std::span<const std::byte> VariantEntry(const FaderRecord& record, int32_t variant) {
  // The division counts whole entries only, and the negative test comes before the cast, which
  // would turn -1 into a huge index.
  const size_t count = record.variants.size() / FaderRecord::kVariantSize;
  if (variant < 0 || static_cast<size_t>(variant) >= count) return {};
  return record.variants.subspan(static_cast<size_t>(variant) * FaderRecord::kVariantSize, FaderRecord::kVariantSize);
}

}  // namespace fader_family

bool ReadFaderRecord(std::span<const std::byte> bytes, FaderRecord* out, const char** why) {
  using fader_family::Read;
  // The variant table starts at kVariants, so this one test covers the fixed fields read below and
  // keeps the subtraction for room from wrapping.
  if (bytes.size() < FaderRecord::kVariants) {
    *why = "shorter than a fader record";
    return false;
  }
  FaderRecord record;
  record.lifetime = Read<float>(bytes, FaderRecord::kLifetime);
  // Refuses NaN, infinities and negative times, but lets zero through; a zero lifetime ends the
  // fader on its first update.
  if (!std::isfinite(record.lifetime) || record.lifetime < 0.0f) {
    *why = "the lifetime is not a time";
    return false;
  }
  const uint32_t count = Read<uint32_t>(bytes, FaderRecord::kVariantCount);
  // The count is compared with the entries that fit instead of being multiplied first, so a huge
  // count cannot overflow its way past the test.
  const size_t room = (bytes.size() - FaderRecord::kVariants) / FaderRecord::kVariantSize;
  if (count > room) {
    *why = "the variant table runs past the record";
    return false;
  }
  // A view, not a copy: the record can be used only as long as the bytes it was read from.
  record.variants = bytes.subspan(FaderRecord::kVariants, count * FaderRecord::kVariantSize);
  *out = record;
  return true;
}

void FaderInit(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    FaderState* state = fader_family::StateOf(instance);
    if (state == nullptr) return;
    // The counted mark pairs this decrement with the increment at birth, and the zero test keeps
    // the unsigned counter from wrapping.
    if (state->counted != 0 && fader_family::g_counted > 0) --fader_family::g_counted;
    instance->userData->Unlink(state);
    delete state;
    return;
  }
  auto* state = new FaderState();
  state->counted = 1;
  ++fader_family::g_counted;
  GetOrCreateUserDataComponent(*instance).Push(state);
  SetStateHandler(*instance, &FaderMessageHandler, 0);
}

uintptr_t FaderMessageHandler(Instance* instance, const StateMessage& message) {
  FaderState* state = fader_family::StateOf(instance);
  if (state == nullptr) return 0;
  if (message.id != fader_family::kControlSaveData) return HandleStandardMessage(*instance, message);
  const EventManager* events = GetEventManager();
  const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
  // Too short a payload leaves the state unchanged, including ready.
  if (message.argument == 0 || size < static_cast<int32_t>(sizeof(int32_t))) return 0;  // no variant in it
  std::memcpy(&state->variant, reinterpret_cast<const void*>(message.argument), sizeof state->variant);
  // Set before the record is read, so the fader becomes ready even when its record is unreadable
  // or has no entry for the variant.
  state->ready = 1;
  FaderRecord record;
  const char* why = nullptr;
  if (!ReadFaderRecord(GetPlacedFamilyParts().ObjectFamilyRecord(*instance), &record, &why)) return 0;
  const std::span<const std::byte> entry = fader_family::VariantEntry(record, state->variant);
  if (!entry.empty()) GetPlacedFamilyParts().SetModelVariant(*instance, static_cast<uint8_t>(entry[0]));
  return 0;
}

void FaderUpdate(Instance* instance, void*) {
  FaderState* state = fader_family::StateOf(instance);
  // The ended bit makes the ending below run once, even if a kept instance goes on being updated.
  if (state == nullptr || (state->stateFlags & fader_family::kEnded) != 0) return;
  PlacedFamilyParts& parts = GetPlacedFamilyParts();
  if (state->ready != 0) parts.ClearEffectFlag(*instance, fader_family::kEffectReadyFlag);
  FaderRecord record;
  const char* why = nullptr;
  if (!ReadFaderRecord(parts.ObjectFamilyRecord(*instance), &record, &why)) record = FaderRecord{};
  const float frames = GetShellNeighbour().FrameTime();
  const float t = frames / FrameTimeScale::kFramesPerSecond;
  // A step that would reach the lifetime exactly already ends the fade. The test also keeps a zero
  // lifetime away from the division below as long as time does not run backwards.
  if (record.lifetime > state->elapsed + t) {
    // Uses the time before this step, so the first update shows 1. With a lifetime of 2 and 0.5
    // elapsed the value is 0.75.
    const float colour[4] = {1.0f - state->elapsed / record.lifetime, 0.0f, 0.0f, 0.0f};
    parts.SetColourParameter(*instance, colour);
    parts.AdvanceAnimation(*instance, frames);
    state->elapsed += t;
    return;
  }
  state->stateFlags |= fader_family::kEnded;
  ++fader_family::g_ended;
  const std::span<const std::byte> entry = fader_family::VariantEntry(record, state->variant);
  // Without a matching variant entry the flags are 0, so the instance is queued for removal.
  const uint32_t flags = entry.empty() ? 0 : fader_family::Read<uint32_t>(entry, FaderRecord::kVariantFlags);
  if ((flags & FaderRecord::kKeepInstance) != 0) {
    parts.ReleasePhysics(*instance);
  } else {
    QueueInstanceRemoval(*instance);
  }
}

uintptr_t FaderQuery(Instance* instance, uint32_t queryId) {
  const FaderState* state = fader_family::StateOf(instance);
  if (queryId != kQueryStateBlob || state == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  // The answer is read before the next query.
  static int32_t variant = 0;
  static StateBlob blob;
  // The answer is the same four-byte variant that FaderMessageHandler reads back from a save-data
  // message, so the two must change together.
  variant = state->variant;
  blob = StateBlob{sizeof variant, &variant};
  return reinterpret_cast<uintptr_t>(&blob);
}

uint32_t CountLiveFaders() { return fader_family::g_counted; }
uint32_t CountEndedFaders() { return fader_family::g_ended; }

void RegisterFaderFamily() {
  ObjectFamilyHandlers handlers;
  // Handlers registered earlier are kept for the entries not set here.
  if (const ObjectFamilyHandlers* current = FindObjectFamily(fader_family::kFaderFamily)) handlers = *current;
  handlers.birth = &FaderInit;
  handlers.removal = &FaderInit;
  handlers.update = &FaderUpdate;
  handlers.query = &FaderQuery;
  RegisterObjectFamily(fader_family::kFaderFamily, handlers);
}

}  // namespace zyn
