#include "game/shell/scripts/objects/WaterVolumeNatives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeParts.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

using zyn::BuiltNative;
using zyn::Instance;
using zyn::WaterVolume;

namespace water_volume_natives {
namespace {

/// The level a change of the current names by its default movement.
constexpr int16_t kDefaultMovement = -1;

WaterVolume* VolumeOf(void* self) { return zyn::FindWaterVolume(zyn::BoundInstance(self)); }

/// The height of the volume's range: from its base to its top, never negative.
float Range(const WaterVolume& volume) { return std::max(volume.topLevel - volume.baseHeight, 0.0f); }

/// The volume's marker a marker value (by address; its first word the marker's id) names.
bool FindMarker(WaterVolume& volume, uint32_t address, int32_t* id) {
  uint32_t word = 0;
  if (volume.owner == nullptr || !zyn::ReadFirstWord(address, word)) return false;
  bool found = false;
  for (const zyn::UnitMarkerPoint& marker : zyn::WaterVolumePartsSlot().Get().UnitMarkers(*volume.owner))
    found = found || marker.id == static_cast<int32_t>(word);
  *id = static_cast<int32_t>(word);
  return found;
}

/// Sends the volume's instance one of its messages, the payload in the frame's scratch.
template <class Message>
void Send(WaterVolume& volume, zyn::EventId id, const Message& message) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr || volume.owner == nullptr) return;
  auto* payload = static_cast<Message*>(zyn::QueryScratchBuffer::Alloc(sizeof(Message)));
  *payload = message;
  events->SendMessage(volume.owner, id, reinterpret_cast<uintptr_t>(payload));
}

void SetLevel(WaterVolume& volume, zyn::WaterLevelMode mode, int32_t value, int32_t time) {
  Send(volume, zyn::kWaterChangeLevel, zyn::WaterLevelChangeMessage{static_cast<int32_t>(mode), value, time});
}
void MoveCurrent(WaterVolume& volume, int16_t from, int16_t to, int32_t time) {
  Send(volume, zyn::kWaterChangeCurrent, zyn::WaterCurrentChangeMessage{from, to, time});
}

// 0: the current between two of the volume's markers.
void CurrentBetweenMarkers(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  int32_t from = 0, to = 0;
  if (volume == nullptr || !FindMarker(*volume, zyn::WordArgument(n, a, 0), &from) ||
      !FindMarker(*volume, zyn::WordArgument(n, a, 1), &to))
    return;
  MoveCurrent(*volume, static_cast<int16_t>(from), static_cast<int16_t>(to), zyn::IntArgument(n, a, 2));
}

// 1: a level above the base, kept within the range.
void MoveToLevel(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  if (volume == nullptr) return;
  const int32_t top = static_cast<int32_t>(Range(*volume));
  SetLevel(*volume, zyn::WaterLevelMode::kAboveBase, std::clamp(zyn::IntArgument(n, a, 0), 0, top), zyn::IntArgument(n, a, 1));
}

// 2: the level of one of the volume's markers.
void MoveToMarker(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  int32_t marker = 0;
  if (volume != nullptr && FindMarker(*volume, zyn::WordArgument(n, a, 0), &marker))
    SetLevel(*volume, zyn::WaterLevelMode::kMarker, marker, zyn::IntArgument(n, a, 1));
}

// 3: the current's default movement.
void DefaultCurrent(void* self, uint32_t n, const uint32_t* a, void*) {
  if (WaterVolume* volume = VolumeOf(self)) MoveCurrent(*volume, kDefaultMovement, kDefaultMovement, zyn::IntArgument(n, a, 0));
}

// 4: a fraction of the range (not a number counts as 0).
void MoveToFraction(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  if (volume == nullptr) return;
  const float asked = zyn::FloatArgument(n, a, 0);
  const float fraction = std::isnan(asked) ? 0.0f : std::clamp(asked, 0.0f, 1.0f);
  SetLevel(*volume, zyn::WaterLevelMode::kAboveBase, static_cast<int32_t>(Range(*volume) * fraction),
           zyn::IntArgument(n, a, 1));
}

// 5: the scale of the volume's flow (a value that is not finite is refused).
void SetFlowScale(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  const float scale = zyn::FloatArgument(n, a, 0);
  if (volume != nullptr && std::isfinite(scale)) volume->flowScale = scale;
}

// 6: the level above the base; 0.0 without a volume.
void LevelAboveBase(void* self, uint32_t, const uint32_t*, void* result) {
  const WaterVolume* volume = VolumeOf(self);
  zyn::StoreFloatResult(result, volume != nullptr ? volume->level - volume->baseHeight : 0.0f);
}

// 7, 8: enables or disables the volume; whether it has one and it is enabled.
void Enable(void* self, uint32_t n, const uint32_t* a, void*) {
  WaterVolume* volume = VolumeOf(self);
  if (volume != nullptr && volume->owner != nullptr) zyn::SetFamilyDisabled(*volume->owner, !zyn::BoolArgument(n, a, 0));
}
void IsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  const WaterVolume* volume = VolumeOf(self);
  const zyn::FamilyState* state = volume != nullptr ? zyn::FindFamilyState(volume->owner) : nullptr;
  zyn::StoreBoolResult(result, volume != nullptr && (state == nullptr || (state->stateFlags & zyn::FamilyState::kDisabled) == 0));
}

constexpr BuiltNative kWaterVolumeList[] = {
    {0, &CurrentBetweenMarkers}, {1, &MoveToLevel},  {2, &MoveToMarker},       {3, &DefaultCurrent}, {4, &MoveToFraction},
    {5, &SetFlowScale},          {6, &LevelAboveBase}, {7, &Enable},           {8, &IsEnabled},
};
static_assert(std::size(kWaterVolumeList) == 9);

}  // namespace
}  // namespace water_volume_natives

std::span<const BuiltNative> WaterVolumeNatives() { return water_volume_natives::kWaterVolumeList; }
