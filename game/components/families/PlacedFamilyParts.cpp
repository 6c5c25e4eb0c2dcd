#include "game/components/families/PlacedFamilyParts.h"

#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/instance/Instance.h"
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

PhysicsBody* GamePlacedFamilyParts::PieceBody(Instance& object, uint8_t piece) {
  if (piece >= Instance::Query(&object, kQueryBodyCount)) return nullptr;
  const auto* pieces = reinterpret_cast<Instance* const*>(Instance::Query(&object, kQueryBodyList));
  Instance* part = pieces != nullptr ? pieces[piece] : nullptr;
  const RigidbodyComponent* rigid = part != nullptr ? FindRigidbodyComponent(part) : nullptr;
  return rigid != nullptr ? rigid->body : nullptr;
}

void* GamePlacedFamilyParts::AcquireMarkupEntry(Instance& instance, uint32_t introId) {
  MarkupManager* markups = GetMarkupManager();
  if (markups == nullptr) return nullptr;
  constexpr float kKeyOnly = -1.0f;  // no nearest markup stands in for a keyed one
  Markup* entry = markups->FindMarkupNear(kMarkupAnchorEntryKind, introId, instance.position, kKeyOnly);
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
  SetAnimatedByFamily(instance);
  AnimateInstance(instance, frames);
}

void GamePlacedFamilyParts::ReleasePhysics(Instance& instance) { GetMultibodyClient().RemoveInstance(instance); }

ServiceSlot<PlacedFamilyParts>& PlacedFamilyPartsSlot() {
  static GamePlacedFamilyParts parts;
  static ServiceSlot<PlacedFamilyParts> slot(parts);
  return slot;
}

}  // namespace zyn
