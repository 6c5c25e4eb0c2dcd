/*
 * Routes the messages, frame steps and queries that reach a section's instance, handling a few
 * cases here and leaving the rest to the base section. The three entry points look the section up
 * afresh through FromInstance, so an instance without one falls through to a more general path or
 * does nothing. The state handler acts on its own messages first and then passes the same message
 * on, while the query routine returns at once for the ids it answers itself.
 */
#include "game/components/families/uber/UberSectionHandlers.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"
#include "game/components/families/uber/UberSectionTransitions.h"
#include "game/physics/ObjectFamilyBaseQuery.h"

namespace zyn {
namespace {

constexpr int kTransition29 = 29;
constexpr int kTransition30 = 30;

// Does nothing without a game flag component. Otherwise only the held bit changes: a word of 0x13
// becomes 0x03 when switched off, and the other bits survive.
void SwitchHeldFlag(Instance& instance, bool on) {
  if (instance.gameFlags == nullptr) return;
  uint32_t& flags = instance.gameFlags->gameFlags;
  flags = on ? (flags | kSectionHeldGameFlag) : (flags & ~kSectionHeldGameFlag);
}

uintptr_t SectionWorldMatrix(Instance& instance, const UberObjectSection_VN8& section) {
  Matrix world;
  const int16_t segment = section.descriptor != nullptr ? section.descriptor->modelSegment : kNoSegment;
  // GetWorldMatrix is the fallback both for a negative segment and for one the lookup cannot
  // resolve.
  if (segment < 0 || !FindInstanceSegmentMatrix(&instance, kSegmentModel, segment, world)) instance.GetWorldMatrix(world);
  return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushMatrix(&world));
}

}  // namespace

uintptr_t UberSectionStateHandler(Instance* instance, const StateMessage& message) {
  if (instance != nullptr && UberObjectSection_VN8::FromInstance(instance) != nullptr) {
    switch (message.id) {
      case kSectionTransition30Message: SendObjectTransition(*instance, kTransition30); break;
      case kSectionTransition29Message: SendObjectTransition(*instance, kTransition29); break;
      case kSectionHeldFlagOnMessage: SwitchHeldFlag(*instance, true); break;
      case kSectionHeldFlagOffMessage: SwitchHeldFlag(*instance, false); break;
      default: break;  // the two hook messages have nothing to do in the game's sections
    }
  }
  // The cases above break instead of returning, so a message handled here still reaches the base
  // handler, and its result is the answer.
  return SectionStateHandler(instance, message);
}

void UberSectionProcess(Instance* instance, void*) {
  if (instance != nullptr && UberObjectSection_VN8::FromInstance(instance) != nullptr) RunSectionMotorFrame(*instance);
}

uintptr_t UberSectionQuery(Instance* instance, uint32_t queryId) {
  const UberObjectSection_VN8* section = UberObjectSection_VN8::FromInstance(instance);
  if (section == nullptr) return ObjectFamilyBaseQuery(instance, queryId);
  switch (queryId) {
    case kSectionQueryWorldMatrix:
      return SectionWorldMatrix(*instance, *section);
    case kSectionQueryEntry: {
      // The section's own entry wins; a portable component is asked, with the same query id, only
      // when that entry is null.
      if (section->interactionPoint != nullptr) return reinterpret_cast<uintptr_t>(section->interactionPoint);
      const PortableComponent* portable = FindPortableComponent(instance);
      return portable != nullptr ? PortableComponentQuery(*portable, queryId) : 0;
    }
    default:
      return SectionQuery(instance, queryId);
  }
}

}  // namespace zyn
