/*
 * Sends numbered transition events by name to a section's instance and keeps the section's state
 * in step with them. All the senders end in Send, which formats the name and attaches a payload
 * only when there is another instance to name. The raising functions first check that the instance
 * has a section, then change the flags, and send last, so a receiver of the event finds the new
 * state.
 */
#include "game/components/families/uber/UberSectionTransitions.h"

#include <cstdio>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"

namespace zyn {
namespace {

constexpr int kUseTransition = 25;
constexpr int kReleaseTransition = 27;
constexpr int kLeaveTransition = 28;

// Four zero words, then the other instance's handle.
struct TransitionPayload {
  uint32_t zero[4];
  InstanceHandle other;
};
static_assert(sizeof(TransitionPayload) == 24, "transition payload");

// Builds names such as "ObjTrans_25". The 16-byte buffer leaves room for six characters of number
// after the nine-character prefix and the terminator; snprintf cuts off anything longer.
void Send(Instance& instance, int number, const Instance* other) {
  char name[16];
  std::snprintf(name, sizeof(name), "ObjTrans_%d", number);
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  if (other == nullptr) {
    events->SendByName(name, &instance, 0, nullptr, 0);
    return;
  }
  auto* payload = static_cast<TransitionPayload*>(QueryScratchBuffer::Alloc(sizeof(TransitionPayload)));
  std::memset(payload, 0, sizeof(*payload));
  payload->other = HandleOf(other);
  events->SendByName(name, &instance, sizeof(*payload), payload, 0);
}

// Unlike event 25, a null `other` is accepted here: the flag is still cleared and the event goes
// out without a payload.
void RaiseRelease(Instance* sectionInstance, const Instance* other, int number) {
  if (sectionInstance == nullptr || UberObjectSection_VN8::FromInstance(sectionInstance) == nullptr) return;
  if (ObjectComponent* object = GetObjectComponent(sectionInstance)) object->ClearFlag200();
  Send(*sectionInstance, number, other);
}

}  // namespace

void SendObjectTransition(Instance& instance, int number) { Send(instance, number, nullptr); }

void RaiseObjectTransition25(Instance* sectionInstance, const Instance* other) {
  UberObjectSection_VN8* section =
      sectionInstance != nullptr ? UberObjectSection_VN8::FromInstance(sectionInstance) : nullptr;
  if (section == nullptr || other == nullptr) return;
  // The result is not checked, so an instance that holds no slot still turns the held flag on and
  // has the event sent for it.
  section->MarkOccupant(other);
  if (ObjectComponent* object = GetObjectComponent(sectionInstance)) object->stateFlags |= ObjectComponent::kHeld;
  Send(*sectionInstance, kUseTransition, other);
}

void RaiseObjectTransition27(Instance* sectionInstance, const Instance* other) {
  RaiseRelease(sectionInstance, other, kReleaseTransition);
}

void RaiseObjectTransition28(Instance* sectionInstance, const Instance* other) {
  RaiseRelease(sectionInstance, other, kLeaveTransition);
}

}  // namespace zyn
