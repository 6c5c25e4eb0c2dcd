/*
 * Carries out the placed families' requests by passing each one to the system that holds the data:
 * record readers, object queries, markup manager, mesh, render model, animation and multibody
 * client. Targets are looked up again on each call and nothing is kept between calls, so one
 * static object serves all callers. A missing piece, manager, mesh or render model gives null or
 * no effect.
 */
#include "game/components/families/PlacedFamilyParts.h"

#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/MonitorDrawable.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

std::span<const std::byte> GamePlacedFamilyParts::IntroFamilyRecord(Instance& instance) {
  return IntroRecordBytes(instance);
}

std::span<const std::byte> GamePlacedFamilyParts::ObjectFamilyRecord(Instance& instance) {
  return FamilyRecordBytes(instance);
}

namespace placed_parts {

// An object without a family query routine answers as the routine every family falls back to.
uintptr_t PieceListQuery(Instance& object, uint32_t queryId) {
  const ObjectComponent* component = GetObjectComponent(&object);
  // PieceBody sends both of its queries through this one choice, so the count and the list are
  // answered by the same route.
  if (component == nullptr || component->handlers.query == nullptr) return ObjectFamilyBaseQuery(&object, queryId);
  return Instance::Query(&object, queryId);
}

}  // namespace placed_parts

PhysicsBody* GamePlacedFamilyParts::PieceBody(Instance& object, uint8_t piece) {
  // The count is asked first and bounds the index: with 3 pieces, 0 to 2 pass and 3 gives null.
  // The list comes back as an address in an integer and is cast to an array of instance pointers,
  // whose entries may be null.
  if (piece >= placed_parts::PieceListQuery(object, kQueryBodyCount)) return nullptr;
  const auto* pieces =
      reinterpret_cast<Instance* const*>(placed_parts::PieceListQuery(object, kQueryBodyList));
  Instance* part = pieces != nullptr ? pieces[piece] : nullptr;
  const RigidbodyComponent* rigid = part != nullptr ? FindRigidbodyComponent(part) : nullptr;
  return rigid != nullptr ? rigid->body : nullptr;
}

void* GamePlacedFamilyParts::AcquireMarkupEntry(Instance& instance, uint32_t introId) {
  MarkupManager* markups = GetMarkupManager();
  if (markups == nullptr) return nullptr;
  constexpr float kKeyOnly = -1.0f;  // no nearest markup stands in for a keyed one
  Markup* entry = markups->FindMarkupNear(kMarkupAnchorEntryKind, introId, instance.position, kKeyOnly);
  // Only the low 16 bits are kept, so id 0x12345 is stored as 0x2345. An entry without data is
  // still returned, just without the id written.
  if (entry != nullptr && entry->data != nullptr) entry->data->introId = static_cast<int16_t>(introId & 0xFFFFu);
  return entry;
}

void GamePlacedFamilyParts::SetModelVariant(Instance& instance, uint8_t modelIndex) {
  if (MeshComponent* mesh = MeshComponent::Of(&instance)) mesh->SetModel(modelIndex);
}

void GamePlacedFamilyParts::SetColourParameter(Instance& instance, const float colour[4]) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  RenderModelInstance* model = drawable != nullptr ? drawable->GetRenderModel() : nullptr;
  constexpr uint32_t kColourParameter = 0;
  if (model != nullptr) SetModelParamVector(*model, kColourParameter, colour[0], colour[1], colour[2], colour[3]);
}

void GamePlacedFamilyParts::AdvanceAnimation(Instance& instance, float frames) {
  // Set on every call, so a family needs no separate step before its first advance.
  SetAnimatedByFamily(instance);
  AnimateInstance(instance, frames);
}

void GamePlacedFamilyParts::ReleasePhysics(Instance& instance) { GetMultibodyClient().RemoveInstance(instance); }

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot() {
  // Declared before the slot that refers to it. Statics are destroyed in reverse order, so the
  // slot goes first and never outlives its default.
  static GamePlacedFamilyParts parts;
  static ServiceSlot<PlacedFamilyParts> slot(parts, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
