#include "game/components/families/PlacedFamilyParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyRecordBytes.h"

namespace zyn {

std::span<const std::byte> LeastPlacedFamilyParts::IntroFamilyRecord(Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  const IntroRecord* placement = intro != nullptr ? intro->placementRecord : nullptr;
  const auto* data = placement != nullptr ? static_cast<const std::byte*>(placement->birthParameters.Get()) : nullptr;
  const StreamComponent* stream = GetStreamComponent(&instance);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(static_cast<int32_t>(stream->placementUnitId)) : nullptr;
  if (data == nullptr || unit == nullptr || unit->unitData == nullptr) return {};
  // The record comes with the unit's file: it reaches no further than the unit's section.
  const auto* begin = reinterpret_cast<const std::byte*>(unit->unitData);
  if (data < begin) return {};
  const uintptr_t at = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(begin);
  if (at >= unit->unitDataSize) return {};
  return {data, unit->unitDataSize - at};
}

std::span<const std::byte> LeastPlacedFamilyParts::ObjectFamilyRecord(Instance& instance) {
  return FamilyRecordBytes(instance);
}

PhysicsBody* LeastPlacedFamilyParts::PieceBody(Instance& object, uint8_t piece) {
  if (piece != 0) return nullptr;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&object);
  return rigid != nullptr ? rigid->body : nullptr;
}

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot() {
  static LeastPlacedFamilyParts least;
  static ServiceSlot<PlacedFamilyParts> slot(least);
  return slot;
}

}  // namespace zyn
