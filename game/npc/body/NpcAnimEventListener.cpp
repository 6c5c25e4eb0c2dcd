/*
 * Turns the notifications of an animated component into NPC events. Listen registers the static
 * Hear with this object as its data; Hear decodes a clip record or a state change and passes it to
 * NpcAnimEventCallback. State changes come back from there through GetAnimEventListener to
 * OnEventObject, which notifies the node and remembers it. StopListening undoes the registration
 * and forgets the node.
 */
#include "game/npc/body/NpcAnimEventListener.h"

#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/EventTracks.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcAnimEventHosts.h"
#include "game/npc/body/NpcAnimEvents.h"

namespace {

constexpr uint16_t kSubTypeBits = 0x0003;
constexpr uint32_t kEventTypeShift = 4;
constexpr uint16_t kEventTypeBits = 0x003F;
constexpr uint32_t kKindByte = 0xFF;
constexpr uint32_t kHalfShift = 16;
constexpr uint32_t kHalfBits = 0xFFFF;
// Payload words an instruction and an animation state need.
constexpr uint32_t kInstructionWords = 2;
constexpr uint32_t kStateWords = 1;

// The NPC's event a clip-track record carries; false for another record or one too short.
bool ReadClipEvent(const zyn::EventTrackRecord& record, NpcAnimEvent* event, int32_t* type) {
  // The low two header bits hold the sub-type: header 0x0041 has sub-type 1 and, shifted right by
  // 4, event type 4.
  if ((record.header & kSubTypeBits) != kNpcAnimEventSubType) return false;
  *type = (record.header >> kEventTypeShift) & kEventTypeBits;
  const uint32_t* payload = record.Payload();
  if (*type == NpcAnimEvent::kInstruction) {
    if (record.PayloadWords() < kInstructionWords) return false;
    event->instructionKind = static_cast<uint8_t>(payload[0] & kKindByte);
    event->instruction.opcode = static_cast<uint16_t>(payload[1] & kHalfBits);
    // The cast restores the sign of the high half: word 0xFFFF007A gives opcode 122 and argument
    // -1.
    event->instruction.argument = static_cast<int16_t>(payload[1] >> kHalfShift);
  } else if (*type == NpcAnimEvent::kAnimationState) {
    if (record.PayloadWords() < kStateWords) return false;
    event->animationState = static_cast<int32_t>(payload[0]);
  }
  // Other types are accepted without a look at the payload; their event keeps its default fields.
  return true;
}

}  // namespace

void NpcAnimEventListener::Listen(NpcComponent& npc) {
  if (Listening() || npc.instance == nullptr) return;
  zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(*npc.instance);
  // Nothing is stored before this point, so a call on a later frame tries again.
  if (animated == nullptr) return;
  animated->AddListener(&Hear, this);
  npc_ = &npc;
  heard_ = npc.instance->handle;
}

void NpcAnimEventListener::StopListening() {
  if (!Listening()) return;
  // The instance is looked up again by handle rather than through npc_, since it may have gone
  // since Listen.
  if (const zyn::Instance* instance = zyn::GetInstance(heard_)) {
    if (zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(*instance)) animated->RemoveListener(&Hear, this);
  }
  heard_ = {0, 0};
  npc_ = nullptr;
  activeObject_ = nullptr;
}

void NpcAnimEventListener::OnEventObject(void* object, bool on) {
  GetNpcAnimEventHosts().NotifyEventObject(object, on);
  if (on) {
    activeObject_ = object;
  } else if (activeObject_ == object) {
    activeObject_ = nullptr;
  }
}

int32_t NpcAnimEventListener::Hear(void* data, uint32_t kind, void* payload, int32_t argument) {
  NpcAnimEventListener& self = *static_cast<NpcAnimEventListener*>(data);
  if (self.npc_ == nullptr || payload == nullptr) return -1;
  NpcAnimEvent event;
  int32_t type = 0;
  if (kind == zyn::kAnimNotifyEvent) {
    const zyn::AnimEventNotice& notice = *static_cast<const zyn::AnimEventNotice*>(payload);
    if (notice.record == nullptr || !ReadClipEvent(*notice.record, &event, &type)) return -1;
  } else if (kind == zyn::kAnimNotifyStateEntered || kind == zyn::kAnimNotifyStateLeaving) {
    event.object = static_cast<const zyn::AnimStateChange*>(payload)->node;
    type = kind == zyn::kAnimNotifyStateEntered ? NpcAnimEvent::kObjectOn : NpcAnimEvent::kObjectOff;
  } else {
    return -1;
  }
  NpcAnimEventCallback(event, type, argument, self.npc_->locomotion);
  // The callback's answer is dropped; the animation gets -1 on every path.
  return -1;
}

zyn::AnimEventListener* GetAnimEventListener(const zyn::Instance* instance) {
  NpcComponent* npc = GetInstanceNpcComponent(instance);
  return npc != nullptr ? &npc->animEvents : nullptr;
}
