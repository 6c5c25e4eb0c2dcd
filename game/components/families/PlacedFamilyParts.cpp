#include "game/components/families/PlacedFamilyParts.h"

#include "engine/instance/Instance.h"
#include "engine/world/markup/MarkupManager.h"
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

void* LeastPlacedFamilyParts::AcquireMarkupEntry(Instance& instance, uint32_t introId) {
  MarkupManager* markups = GetMarkupManager();
  if (markups == nullptr) return nullptr;
  constexpr float kKeyOnly = -1.0f;  // no nearest markup stands in for a keyed one
  Markup* entry = markups->FindMarkupNear(kMarkupAnchorEntryKind, introId, instance.position, kKeyOnly);
  if (entry != nullptr && entry->data != nullptr) entry->data->introId = static_cast<int16_t>(introId & 0xFFFFu);
  return entry;
}

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot() {
  static LeastPlacedFamilyParts least;
  static ServiceSlot<PlacedFamilyParts> slot(least);
  return slot;
}

}  // namespace zyn
