#pragma once
// The NPC's animation-event listener: it hears the notifications of the NPC's animation graph
// and hands the NPC's own events to NpcAnimEventCallback with the NPC's locomotion, and it is
// the listener the NPC's animation tells of the states it enters and leaves (handing each
// notice on to the state's node). It listens from the first frame the NPC's instance has an
// animated component until the NPC goes.
//
//   npc.animEvents.Listen(npc);   // each frame; registers once
//
// The NPC's events in the graph's clip tracks are the records of sub-type
// kNpcAnimEventSubType; the record's event type (header bits 4-9) is the callback's type.
// Type 4 (an instruction) carries its kind byte in the low byte of payload word 0 and its
// opcode (low half) and signed argument (high half) in payload word 1; type 13 its animation
// state in payload word 0. A record too short for its type is not handed on.

#include <cstdint>

#include "engine/anim/graph/components/AnimEventListener.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

class NpcComponent;

namespace zyn {
class Instance;
}

/// The sub-type of the clip-track records that are the NPC's animation events.
inline constexpr uint16_t kNpcAnimEventSubType = 1;

class NpcAnimEventListener final : public zyn::AnimEventListener {
 public:
  NpcAnimEventListener() = default;
  ~NpcAnimEventListener() override { StopListening(); }
  NpcAnimEventListener(const NpcAnimEventListener&) = delete;
  NpcAnimEventListener& operator=(const NpcAnimEventListener&) = delete;

  /// Starts hearing the NPC's animated component when it has one and is not heard yet.
  void Listen(NpcComponent& npc);
  /// Stops hearing it (nothing when not listening or when the component is gone).
  void StopListening();
  bool Listening() const { return heard_.IsSet(); }
  /// Hands the notice on to the state's node, and keeps the node the animation has on.
  void OnEventObject(void* object, bool on) override;
  /// The object the NPC's animation turned on last and has not turned off (null: none).
  void* ActiveObject() const { return activeObject_; }

 private:
  static int32_t Hear(void* data, uint32_t kind, void* payload, int32_t argument);

  NpcComponent* npc_ = nullptr;
  zyn::InstanceHandle heard_ = {0, 0};
  void* activeObject_ = nullptr;
};

/// The animation-event listener of an instance: an NPC's; none for any other (a player
/// character keeps none of its own yet).
zyn::AnimEventListener* GetAnimEventListener(const zyn::Instance* instance);
