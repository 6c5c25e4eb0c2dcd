#pragma once
// The objects that hand an NPC something to throw (their throwable-source interaction, kind
// 12): the interaction an object offers the NPC, and the one near the NPC that its toss takes
// a throwable from (NpcComponent::FindThrowableSource).
//
//   const zyn::ThrowableSourceInteraction* source = ThrowableSourceOf(npc, object);
//   if (source != nullptr && source->CanBeTaken()) ...

namespace zyn {
class Instance;
struct ThrowableSourceInteraction;
}  // namespace zyn

class NpcComponent;

/// The object's throwable-source interaction for the NPC's character type, or null.
const zyn::ThrowableSourceInteraction* ThrowableSourceOf(const NpcComponent& npc, zyn::Instance* object);
