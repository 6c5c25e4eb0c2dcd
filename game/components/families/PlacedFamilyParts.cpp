#include "game/components/families/PlacedFamilyParts.h"

#include "engine/instance/Instance.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyRecordBytes.h"

namespace zyn {

std::span<const std::byte> LeastPlacedFamilyParts::IntroFamilyRecord(Instance& instance) { return IntroRecordBytes(instance); }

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
