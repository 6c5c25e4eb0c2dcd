#pragma once
// A throwable taken from an object that hands them out (its throwable-source interaction): a
// fresh instance of one of the source's object ids is born in the NPC's hand and becomes the
// object it carries, to be taken into the hand as any carried object.
//
//   zyn::Instance* made = TakeThrowableFrom(npc, pile);  // null: nothing was made

class NpcComponent;
namespace zyn {
class Instance;
}

/// Births one of the source's throwables, drawn at random, at the hand marker of the NPC's
/// kind (its own place when the marker does not resolve) and names it the carried object
/// (none when nothing was born); the source then hears its carry transition. Nothing at all
/// happens for an object without a throwable-source interaction. Nothing is born, and null is
/// answered, for an empty list, an object not loaded, a refused or failed birth, or on a
/// network client (the host makes it).
zyn::Instance* TakeThrowableFrom(NpcComponent& npc, zyn::Instance& source);
