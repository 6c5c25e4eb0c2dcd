/*
 * Flattens a placed light's descriptor into one LightRecord and registers it with the world light
 * manager. The build works in layers: zeroes first, then the light type's data, then the values
 * the descriptor sets itself, and last the saved copies taken from the result. A later layer wins,
 * so the order of the steps matters. AddLightFromDescriptor runs the build on a temporary record,
 * passes that to the manager and writes the outcome back into the descriptor.
 */
#include "engine/world/lights/LightDescriptors.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/instance/units/LightDescriptor.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

/// A byte whose bit i is set when flag byte i is non-zero.
template <size_t N>
uint8_t PackBits(const uint8_t (&flags)[N]) {
  uint8_t bits = 0;
  for (size_t i = 0; i < N; ++i) {
    // Any non-zero byte counts as set: {1, 0, 5} packs to binary 101, which is 5. N must not
    // exceed 8, since the cast drops bit 8 and above.
    if (flags[i] != 0) bits |= static_cast<uint8_t>(1u << i);
  }
  return bits;
}

void CopyType(LightRecord& out, const LightTypeData& type) {
  out.type = static_cast<int32_t>(type.type);
  out.radius = type.radius;
  out.intensity = type.intensity;
  std::memcpy(out.typeWords, type.words, sizeof out.typeWords);
  std::memcpy(out.colour, type.colour, sizeof out.colour);
  std::memcpy(out.falloff, type.falloff, sizeof out.falloff);
  std::memcpy(out.typeBytes, type.bytes, sizeof out.typeBytes);
  out.typeWordsB[0] = type.wordA;
  // The second word counts only when the first type byte is set; otherwise the record holds 0.
  out.typeWordsB[1] = type.bytes[0] != 0 ? type.wordB : 0;
  out.typeWordsB[2] = type.wordC;
  std::memcpy(out.typeFloats, type.fiveWords, sizeof out.typeFloats);
  out.specular = type.specular;
  out.typeWordC = type.word612;
  out.typeByte = type.byte686;
  std::memcpy(out.typeWordsD, type.sixWords, sizeof out.typeWordsD);
  std::memcpy(out.typeWordsE, type.eighteenWords, sizeof out.typeWordsE);
}

// The flags are tested in order of precedence, so a descriptor with both the attached and the own
// cell flag gets kPlacementAttached. With no flag set the mode is 0.
uint8_t PlacementMode(const LightDescriptor& descriptor) {
  if (descriptor.placementAttached != 0) return LightRecord::kPlacementAttached;
  if (descriptor.placementOwnCell != 0) return LightRecord::kPlacementOwnCell;
  if (descriptor.placementWithWords != 0) return LightRecord::kPlacementWithWords;
  return 0;
}

}  // namespace

void BuildLightFromDescriptor(LightRecord& out, const LightDescriptor& descriptor) {
  // The clear starts after the two matrices: `matrix` is overwritten next, while `relative` keeps
  // what the caller had there, zeroes for the value-initialised record of AddLightFromDescriptor.
  std::memset(reinterpret_cast<uint8_t*>(&out) + offsetof(LightRecord, relativeStored), 0,
              sizeof(LightRecord) - offsetof(LightRecord, relativeStored));
  std::memcpy(out.matrix.m, descriptor.matrix, sizeof out.matrix.m);
  out.name = descriptor.name;
  out.slot = WorldLightManager::kNoSlot;
  if (const LightTypeData* type = descriptor.type.Get()) CopyType(out, *type);
  // The has flags choose between type and descriptor: with a type intensity of 2 and a descriptor
  // intensity of 5, the record keeps 2 unless hasIntensity is set. These lines must follow
  // CopyType, which would overwrite them.
  if (descriptor.hasIntensity != 0) out.intensity = descriptor.intensity;
  if (descriptor.hasColour != 0) std::memcpy(out.colour, descriptor.colour, sizeof out.colour);
  if (descriptor.hasRadius != 0) out.radius = descriptor.radius;
  out.coneByte = descriptor.coneByte;
  std::memcpy(out.coneFloats, descriptor.coneFloats, sizeof out.coneFloats);
  out.castsShadowMap = descriptor.shadowByte;
  std::memcpy(out.shadowFloats, descriptor.shadowFloats, sizeof out.shadowFloats);
  out.fadeStart = descriptor.fadeStart;
  out.distanceFade = descriptor.fadeOn;
  out.fadeRange = descriptor.fadeRange;
  std::memcpy(out.sceneBytes, descriptor.sceneBytes, sizeof out.sceneBytes);
  out.modeFlags = PackBits(descriptor.modeBits);
  out.globalCellGroup = descriptor.globalCellGroup;
  out.descriptorWord = descriptor.word != nullptr ? static_cast<uint16_t>(*descriptor.word) : 0;
  out.renderFlags[0] = PackBits(descriptor.renderBitsA);
  out.renderFlags[1] = PackBits(descriptor.renderBitsB);
  out.descriptorFlags = PackBits(descriptor.descriptorBits);
  out.placementMode = PlacementMode(descriptor);
  std::memcpy(out.placementWords, descriptor.placementWords, sizeof out.placementWords);
  out.renderFlagsB[0] = PackBits(descriptor.renderBitsC);
  out.renderFlagsB[1] = PackBits(descriptor.renderBitsD);
  out.tintIndex = descriptor.tintIndex;
  out.disabled = descriptor.disabled;
  std::memcpy(out.projection, descriptor.projection, sizeof out.projection);
  out.effectiveRangeScale = 1.0f;
  out.rangeScale = 1.0f;
  // Taken only after the overrides. LightState.cpp compares intensity and rangeScale with these
  // copies to tell whether a placed light has changed.
  out.savedIntensity = out.intensity;
  out.savedRangeScale = out.rangeScale;
  std::memcpy(out.savedColour, out.colour, sizeof out.savedColour);
}

int32_t AddLightFromDescriptor(LightDescriptor& descriptor, StreamUnit& unit) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return WorldLightManager::kNoSlot;
  auto record = std::make_unique<LightRecord>();
  BuildLightFromDescriptor(*record, descriptor);
  record->unit = &unit;
  const int32_t slot = manager->AddLight(*record, true);
  // The scene light is read back from the record after AddLight, because the build leaves it null.
  // The temporary record is freed on return.
  descriptor.slot = slot;
  descriptor.sceneLight = record->sceneLight;
  return slot;
}

}  // namespace zyn
