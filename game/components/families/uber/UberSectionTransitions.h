#pragma once
// Object-transition events of NPC-usable sections: "ObjTrans_<n>" sent by name to the section
// instance, with a payload naming the other instance (four zero words, then its handle).
//
//   zyn::RaiseObjectTransition25(bench, npc);   // npc is marked and the section held
//   zyn::RaiseObjectTransition27(bench, npc);   // the hold is released

namespace zyn {

class Instance;

/// Marks `other` on the instance's section, sets the section instance's held flag and sends
/// event 25. Nothing for a null other or a missing section.
void RaiseObjectTransition25(Instance* sectionInstance, const Instance* other);
/// Clears the held flag (unless the object data holds it) and sends event 27, or 28.
void RaiseObjectTransition27(Instance* sectionInstance, const Instance* other);
void RaiseObjectTransition28(Instance* sectionInstance, const Instance* other);

/// Sends "ObjTrans_<number>" to the instance with no payload.
void SendObjectTransition(Instance& instance, int number);

}  // namespace zyn
