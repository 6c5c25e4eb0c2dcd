/*
 * Writes three kinds of light data into a unit's layout: placed light records and light
 * descriptors, both hung from the contents, and the light table hung from the settings. Each
 * function stores its count first, then appends its block and points the owner's field at it.
 * Lights and descriptors go through a list of pointers to separately appended records, while the
 * table holds its entries side by side. Values that have a live and a saved or authored copy get
 * the same number in both, so they start out in agreement.
 */
#include "tools/packer/units/UnitLightsWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightRecord.h"

namespace packer {

void LayOutPlacedLights(ByteLayout& out, uint32_t contents, const std::vector<PlacedLightSource>& lights) {
  using zyn::LightRecord;
  // The count is written even when it is zero. The list pointer is set only when there is a list
  // to point at.
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, lightCount), static_cast<uint32_t>(lights.size()));
  if (lights.empty()) return;
  // One 4-byte pointer slot per light, reserved in one piece before the records. Records are
  // appended one by one afterwards, so the slots stay contiguous whatever follows them: the slot
  // of light 2 is at list + 8.
  const uint32_t list = out.Append(lights.size() * sizeof(uint32_t));
  out.Point(contents + offsetof(zyn::UnitContents, lights), list);
  for (size_t i = 0; i < lights.size(); ++i) {
    const PlacedLightSource& light = lights[i];
    const uint32_t record = out.Append(sizeof(LightRecord));
    out.Point(list + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
    // A step of five floats walks the diagonal of a 4x4 matrix, elements 0, 5, 10 and 15, which
    // makes it the identity.
    for (int row = 0; row < 4; ++row) {
      out.Put<float>(record + offsetof(LightRecord, matrix) + static_cast<uint32_t>(row * 5 * sizeof(float)), 1.0f);
    }
    // Elements 12 to 14 are the first three of row 3, the position. Element 15 keeps the 1 written
    // above.
    for (int c = 0; c < 3; ++c) {
      out.Put<float>(record + offsetof(LightRecord, matrix) + static_cast<uint32_t>((12 + c) * sizeof(float)),
                     light.position[c]);
    }
    // No slot yet: the record is stored as not registered.
    out.Put<int32_t>(record + offsetof(LightRecord, slot), -1);
    out.Put<uint16_t>(record + offsetof(LightRecord, unitLightUnit), light.entryUnit);
    out.Put<uint8_t>(record + offsetof(LightRecord, unitLightIndex), light.entryIndex);
    out.Put<int32_t>(record + offsetof(LightRecord, type), light.type);
    out.Put<float>(record + offsetof(LightRecord, radius), light.radius);
    // Intensity goes to the live and the saved field, and the range scale below to its live, saved
    // and effective fields. Changing only one of them would make the light begin in a state that
    // differs from its saved one.
    out.Put<float>(record + offsetof(LightRecord, intensity), light.intensity);
    out.Put<float>(record + offsetof(LightRecord, savedIntensity), light.intensity);
    out.Put<float>(record + offsetof(LightRecord, rangeScale), light.rangeScale);
    out.Put<float>(record + offsetof(LightRecord, savedRangeScale), light.rangeScale);
    out.Put<float>(record + offsetof(LightRecord, effectiveRangeScale), light.rangeScale);
    for (uint32_t c = 0; c < 3; ++c) {
      out.Put<uint8_t>(record + offsetof(LightRecord, colour) + c, light.colour[c]);
      out.Put<uint8_t>(record + offsetof(LightRecord, savedColour) + c, light.colour[c]);
    }
    out.Put<uint8_t>(record + offsetof(LightRecord, modeFlags), light.modeFlags);
    out.Put<uint16_t>(record + offsetof(LightRecord, group), light.group);
    out.Put<uint8_t>(record + offsetof(LightRecord, distanceFade), light.distanceFade);
    out.Put<uint8_t>(record + offsetof(LightRecord, distanceFadeReversed), light.distanceFadeReversed);
    out.Put<float>(record + offsetof(LightRecord, fadeStart), light.fadeStart);
    out.Put<float>(record + offsetof(LightRecord, fadeRange), light.fadeRange);
    out.Put<uint8_t>(record + offsetof(LightRecord, disabled), light.disabled);
  }
}

// Each descriptor takes several appended pieces: the record itself, its name, an optional word and
// its own type data. The record is appended first, since its offset is needed to set the pointers
// to the others.
void LayOutLightDescriptors(ByteLayout& out, uint32_t contents, const std::vector<LightDescriptorSource>& descriptors) {
  using zyn::LightDescriptor;
  using zyn::LightTypeData;
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, lightDescriptorCount), static_cast<uint32_t>(descriptors.size()));
  if (descriptors.empty()) return;
  const uint32_t list = out.Append(descriptors.size() * sizeof(uint32_t));
  out.Point(contents + offsetof(zyn::UnitContents, lightDescriptors), list);
  for (size_t i = 0; i < descriptors.size(); ++i) {
    const LightDescriptorSource& source = descriptors[i];
    const uint32_t at = out.Append(sizeof(LightDescriptor));
    out.Point(list + static_cast<uint32_t>(i * sizeof(uint32_t)), at);
    for (uint32_t row = 0; row < 4; ++row) {
      out.Put<float>(at + offsetof(LightDescriptor, matrix) + row * 5 * sizeof(float), 1.0f);
    }
    for (uint32_t c = 0; c < 3; ++c) {
      out.Put<float>(at + offsetof(LightDescriptor, matrix) + (12 + c) * sizeof(float), source.position[c]);
    }
    // The text is appended before Point runs, as it is an argument of the call, so the name's
    // offset is known by then.
    out.Point(at + offsetof(LightDescriptor, name), out.AppendText(source.name));
    out.Put<int32_t>(at + offsetof(LightDescriptor, slot), -1);
    // The value is stored whether or not its flag is set, and the flag beside it records whether
    // the descriptor gives one of its own. The radius works the same way.
    out.Put<float>(at + offsetof(LightDescriptor, intensity), source.intensity);
    out.Put<uint8_t>(at + offsetof(LightDescriptor, hasIntensity), source.hasIntensity);
    out.Put<float>(at + offsetof(LightDescriptor, radius), source.radius);
    out.Put<uint8_t>(at + offsetof(LightDescriptor, hasRadius), source.hasRadius);
    // The mask is spread over five bytes, lowest bit first: 0x5 becomes 1, 0, 1, 0, 0. Bits above
    // the fifth are not stored.
    for (uint32_t bit = 0; bit < 5; ++bit) {
      out.Put<uint8_t>(at + offsetof(LightDescriptor, modeBits) + bit, (source.modeBits >> bit) & 1);
    }
    // The field is a pointer, so a non-zero word gets four bytes of its own, with the value in the
    // first two. A zero word appends nothing and sets no pointer.
    if (source.word != 0) {
      const uint32_t word = out.Append(sizeof(uint32_t));
      out.Put<int16_t>(word, source.word);
      out.Point(at + offsetof(LightDescriptor, word), word);
    }
    // Type data is appended for each descriptor, even when two descriptors have equal values, so
    // none is shared.
    const uint32_t type = out.Append(sizeof(LightTypeData));
    out.Point(at + offsetof(LightDescriptor, type), type);
    out.Put<uint32_t>(type + offsetof(LightTypeData, type), source.type);
    out.Put<float>(type + offsetof(LightTypeData, radius), source.typeRadius);
    out.Put<float>(type + offsetof(LightTypeData, intensity), source.typeIntensity);
    for (uint32_t c = 0; c < 3; ++c) out.Put<uint8_t>(type + offsetof(LightTypeData, colour) + c, source.typeColour[c]);
    // The falloff is a straight ramp that drops by one per step: 255, 254, 253 and so on.
    for (uint32_t step = 0; step < zyn::LightRecord::kFalloffSteps; ++step) {
      out.Put<uint8_t>(type + offsetof(LightTypeData, falloff) + step, static_cast<uint8_t>(255 - step));
    }
  }
}

// Entries lie directly in the table, so entry i is found by its size times i and needs no pointer
// list. The current fields are filled from the authored ones.
void LayOutUnitLightTable(ByteLayout& out, uint32_t settings, const std::vector<UnitLightEntrySource>& entries) {
  using zyn::UnitLightEntry;
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, lightEntryCount), static_cast<uint32_t>(entries.size()));
  if (entries.empty()) return;
  const uint32_t table = out.Append(entries.size() * sizeof(UnitLightEntry));
  out.Point(settings + offsetof(zyn::UnitSettings, lightEntries), table);
  for (size_t i = 0; i < entries.size(); ++i) {
    const UnitLightEntrySource& entry = entries[i];
    const auto at = static_cast<uint32_t>(table + i * sizeof(UnitLightEntry));
    out.Put<uint8_t>(at + offsetof(UnitLightEntry, authoredOn), entry.on);
    out.Put<uint8_t>(at + offsetof(UnitLightEntry, flags), entry.flags);
    out.Put<float>(at + offsetof(UnitLightEntry, authoredIntensity), entry.intensity);
    out.Put<float>(at + offsetof(UnitLightEntry, authoredRange), entry.range);
    out.Put<uint32_t>(at + offsetof(UnitLightEntry, switchMode), entry.switchMode);
    out.Put<uint16_t>(at + offsetof(UnitLightEntry, controllerId), entry.controllerId);
    out.Put<float>(at + offsetof(UnitLightEntry, currentIntensity), entry.intensity);
    out.Put<float>(at + offsetof(UnitLightEntry, currentRange), entry.range);
    // The current state is a float while the authored one is a byte, and any non-zero byte becomes
    // 1.0.
    out.Put<float>(at + offsetof(UnitLightEntry, currentOn), entry.on != 0 ? 1.0f : 0.0f);
  }
}

}  // namespace packer
