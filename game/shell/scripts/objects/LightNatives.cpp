/*
 * Lets scripts switch and tune placed lights through a value of two pointers, the light's id in
 * script data and its record. Construct stores only the id; Attach searches the loaded units for
 * the record, and the natives work from what it stored. Natives that change a light go through the
 * record's slot to the entry in the world light manager, while the lit test reads the record
 * itself. The printing natives share one text builder and need no manager.
 */
#include "game/shell/scripts/objects/LightNatives.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"

using zyn::BuiltNative;
using zyn::LightRecord;

namespace light_natives {
namespace {

LightValue ReadLight(const void* place) {
  LightValue value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

/// The registered light of the value (its scene-light table entry), or null.
LightRecord* TableEntry(const void* self) {
  if (self == nullptr) return nullptr;
  const LightRecord* record = ReadLight(self).record.Get();
  const zyn::WorldLightManager* manager = zyn::GetWorldLightManager();
  // The slot is checked before it is used as an index: a record with kNoSlot is not registered,
  // and the setters then do nothing.
  if (record == nullptr || record->slot == zyn::WorldLightManager::kNoSlot || manager == nullptr) return nullptr;
  return manager->GetLight(record->slot);
}

/// The package of the unit's own script object; 0 without one.
uint16_t UnitPackage(const zyn::StreamUnit& unit) {
  const auto* object = static_cast<const zyn::ScriptObject*>(unit.scriptObject);
  return object != nullptr && object->Type() != nullptr ? object->Type()->PackageSymbol() : 0;
}

// 0: the same non-null record; no argument leaves the result.
void SameLight(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self == nullptr || other == nullptr) return;
  const LightRecord* mine = ReadLight(self).record.Get();
  // Identity goes by record, not by id, so two values whose ids sit at different addresses are
  // equal once both have found the same light, and two without a record are not.
  zyn::StoreBoolResult(result, mine != nullptr && mine == ReadLight(other).record.Get());
}

// 1: switches the light.
void SwitchLight(void* self, uint32_t n, const uint32_t* a, void*) {
  // The record stores "off", so the script's argument is turned round: true writes 0 and false
  // writes 1.
  if (LightRecord* entry = TableEntry(self)) entry->disabled = zyn::BoolArgument(n, a, 0) ? 0 : 1;
}

// 2: lit, by the light's own off byte.
void IsLightOn(void* self, uint32_t, const uint32_t*, void* result) {
  const LightRecord* record = self != nullptr ? ReadLight(self).record.Get() : nullptr;
  zyn::StoreBoolResult(result, record != nullptr && record->slot != zyn::WorldLightManager::kNoSlot && record->disabled == 0);
}

// 3: intensity, unclamped; 4: range scale within its bounds.
void SetIntensity(void* self, uint32_t n, const uint32_t* a, void*) {
  if (LightRecord* entry = TableEntry(self)) entry->intensity = zyn::FloatArgument(n, a, 0);
}
// An argument of 0 is stored as 0.0001 and one of 2.5 as 1.0, so the scale never becomes zero or
// negative.
void SetRangeScale(void* self, uint32_t n, const uint32_t* a, void*) {
  if (LightRecord* entry = TableEntry(self))
    entry->rangeScale = std::clamp(zyn::FloatArgument(n, a, 0), kLeastLightRangeScale, kMostLightRangeScale);
}

/// "Light ID[id]", or "Bad Light Init" for a value without a record.
void Describe(const void* self, char (&text)[32]) {
  // A null receiver is treated like an empty value, so both print the same failure text.
  const LightValue value = self != nullptr ? ReadLight(self) : LightValue{};
  if (value.record.Get() == nullptr || value.lightId.Get() == nullptr) {
    std::snprintf(text, sizeof text, "Bad Light Init");
    return;
  }
  // The longest text, with the id -2147483648, takes 21 characters and a terminator, which fits
  // the 32 bytes. An id above 2147483647 prints as negative.
  std::snprintf(text, sizeof text, "Light ID[%d]", static_cast<int32_t>(*value.lightId.Get()));
}

// 5: to the log line; 6: to the screen line for a time.
void PrintLight(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[32];
  Describe(self, text);
  zyn::AppendLogLine(text, zyn::BoolArgument(n, a, 0));
}
void ShowLight(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[32];
  Describe(self, text);
  zyn::AppendScreenLine(text, zyn::FloatArgument(n, a, 0), zyn::BoolArgument(n, a, 1));
}

constexpr BuiltNative kLightNatives[] = {{0, &SameLight},     {1, &SwitchLight}, {2, &IsLightOn}, {3, &SetIntensity},
                                    {4, &SetRangeScale}, {5, &PrintLight},  {6, &ShowLight}};
static_assert(std::size(kLightNatives) == 7);

}  // namespace
}  // namespace light_natives

void LightNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  LightValue fresh;
  // Only the address is kept; the id is read at attach and again at each print, so the script's
  // data must stay in place.
  fresh.lightId = static_cast<const uint32_t*>(initialValue);
  std::memcpy(value, &fresh, sizeof fresh);
}

void LightNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // memmove allows source and destination to overlap, as when a value is assigned to itself.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(LightValue));
}

void LightNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  if (value == nullptr || owner == nullptr || owner->Type() == nullptr) return;
  LightValue attached = light_natives::ReadLight(value);
  const uint32_t* id = attached.lightId.Get();
  // Without an id there is nothing to look up, and the value stays as it was.
  if (id == nullptr) return;
  const uint16_t package = owner->Type()->PackageSymbol();
  LightRecord* found = nullptr;
  bool outside = false;
  // The loop has no early exit, so the last match wins: if slots 1 and 3 both give a light, the
  // record from slot 3 is kept.
  for (int slot = 0; slot < zyn::kStreamUnitSlots; ++slot) {
    const zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
    // The state is tested first, so the script object of a unit that is not loaded is not touched.
    if (unit.GetState() != zyn::StreamUnit::kLoaded || light_natives::UnitPackage(unit) != package) continue;
    LightRecord* light = zyn::FindPlacedLight(unit, *id);
    if (light != nullptr) found = light;
    else outside = true;
  }
  if (found == nullptr) {
    // Logged only when a loaded unit of the right package gave no light and no other did; with no
    // such unit loaded the attach fails silently. Either way the stored record is left unchanged.
    if (outside) zyn::Log("[Script] light %u is outside its unit's light list: the light names nothing", *id);
    return;
  }
  attached.record = found;
  std::memcpy(value, &attached, sizeof attached);
}

std::span<const BuiltNative> LightNatives() { return light_natives::kLightNatives; }
