/*
 * Checks that the pointers and counts in loaded cloth stay within one section of memory. Both
 * entry points work from the outside in: a structure is tested before its tables, and a table
 * before a pointer or count is read from its elements. The helpers return null or a fixed message,
 * and the entry points pass the first message straight up, so checking stops there. Nothing is
 * written, and only extents are tested, not values such as the particle indices in an edge.
 */
#include "game/physics/cloth/ClothSpans.h"

#include <cstring>

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {
namespace {

// A table of `count` elements at `at`: nothing is read through an empty one.
template <typename T>
bool TableInside(const T* at, uint64_t count, const void* section, uint32_t size) {
  // The zero test comes first, so an empty table passes whatever its pointer holds, null included.
  // A pass therefore allows reading elements below the count and nothing more.
  return count == 0 || ElementsInsideSection(at, count, section, size);
}

const char* ParamSetsFault(const ClothData& data, const void* section, uint32_t size) {
  const ClothParams* sets = data.paramSets.Get();
  if (!TableInside(sets, data.paramSetCount, section, size)) return "cloth: parameter sets outside the section";
  for (uint32_t i = 0; i < data.paramSetCount; ++i) {
    // The table of sets has passed by now, so reading sets[i] stays inside the section.
    if (!TableInside(sets[i].pieces.Get(), sets[i].pieceCount, section, size) ||
        !TableInside(sets[i].colliderSets.Get(), sets[i].colliderSetCount, section, size))
      return "cloth: a parameter set's lists outside the section";
  }
  return nullptr;
}

const char* BurnFault(const ClothData& data, const void* section, uint32_t size) {
  const ClothBurnSettings* burns = data.burnSettings.Get();
  if (!TableInside(burns, data.burnSettingsCount, section, size)) return "cloth: burn settings outside the section";
  for (uint32_t i = 0; i < data.burnSettingsCount; ++i) {
    const ClothCurve* curve = burns[i].curve.Get();
    // A burn setting may have no curve. When there is one, the curve itself is tested before its
    // points and count are read, so these conditions must keep their order.
    if (!TableInside(burns[i].rowPieces.Get(), burns[i].rowCount, section, size) ||
        (curve != nullptr && !ElementsInsideSection(curve, 1, section, size)) ||
        (curve != nullptr && !TableInside(curve->points.Get(), curve->count, section, size)))
      return "cloth: a burn setting's rows or curve outside the section";
  }
  return nullptr;
}

const char* ParticleFault(const ClothParticleDef& particle, const void* section, uint32_t size) {
  if (!TableInside(particle.weights.Get(), particle.weightCount, section, size))
    return "cloth: bone weights outside the section";
  // A null list is accepted. Otherwise the count is read only once the first entry is known to be
  // inside, and the one added for that entry is added in 64 bits, so a count of 0xFFFFFFFF gives
  // 0x100000000 and does not wrap to 0.
  const ClothIncidentEntry* incident = particle.incident.Get();
  if (incident == nullptr) return nullptr;
  // The first entry holds the count of the vectors after it.
  if (!ElementsInsideSection(incident, 1, section, size) ||
      !ElementsInsideSection(incident, uint64_t{ClothIncidentCount(particle)} + 1, section, size))
    return "cloth: an incident-edge list outside the section";
  return nullptr;
}

}  // namespace

const char* FindClothDataSpanFault(const ClothData& data, const void* section, uint32_t size) {
  if (!ElementsInsideSection(&data, 1, section, size)) return "cloth: data outside the section";
  const ClothConfiguration* configurations = data.configurations.Get();
  if (!TableInside(configurations, data.configurationCount, section, size))
    return "cloth: configurations outside the section";
  for (uint32_t i = 0; i < data.configurationCount; ++i) {
    if (!TableInside(configurations[i].paramSets.Get(), configurations[i].count, section, size))
      return "cloth: a configuration's sets outside the section";
  }
  if (const char* why = ParamSetsFault(data, section, size)) return why;
  const ClothColliderSet* colliderSets = data.colliderSets.Get();
  if (!TableInside(colliderSets, data.colliderSetCount, section, size))
    return "cloth: collider sets outside the section";
  for (uint32_t i = 0; i < data.colliderSetCount; ++i) {
    if (!TableInside(colliderSets[i].colliders.Get(), colliderSets[i].count, section, size))
      return "cloth: a collider set's colliders outside the section";
  }
  return BurnFault(data, section, size);
}

const char* FindModelClothSpanFault(const ModelClothEntry& entry, uint32_t boneCount, const void* section,
                                    uint32_t size) {
  if (!ElementsInsideSection(&entry, 1, section, size)) return "cloth: model entry outside the section";
  // The bone table carries no count that is read here: its length comes from the caller, and a
  // boneCount of 0 accepts any pointer.
  if (!TableInside(entry.bones.Get(), boneCount, section, size)) return "cloth: bone table outside the section";
  const ClothPieceDef* pieces = entry.definition.pieces.Get();
  if (!TableInside(pieces, entry.definition.pieceCount, section, size)) return "cloth: pieces outside the section";
  for (uint32_t p = 0; p < entry.definition.pieceCount; ++p) {
    const ClothPieceDef& piece = pieces[p];
    if (!TableInside(piece.particles.Get(), piece.particleCount, section, size) ||
        !TableInside(piece.edges.Get(), piece.edgeCount, section, size))
      return "cloth: a piece's particles or edges outside the section";
    // The particle table was tested just above, so each particle can be handed on by reference.
    for (uint32_t i = 0; i < piece.particleCount; ++i) {
      if (const char* why = ParticleFault(piece.particles.Get()[i], section, size)) return why;
    }
  }
  return nullptr;
}

}  // namespace zyn
