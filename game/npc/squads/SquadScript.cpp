/*
 * Passes squad happenings on to the script of the squad's own object. Handlers that name another
 * instance go through TellOwnerScriptOf, those with a plain word or nothing through
 * RaiseOwnerScriptEvent, and the two reservation handlers through TellGatherPoint, which first
 * builds a script value. The handlers keep no state, so a single static instance serves all squads
 * as the slot's default.
 */
#include "game/npc/squads/SquadScript.h"

#include <cstring>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/script/PopulationScriptEvents.h"
#include "game/npc/squads/Squad.h"

namespace {

using zyn::TypeEvent;

// The argument every entry into the member table carries.
constexpr uint32_t kEnteredWord = 1;

// The squad object's script, when it is of the squad script type, hears of its squad.
class SquadScriptEvents final : public SquadScript {
 public:
  void MemberJoined(zyn::Instance& squadObject, zyn::Instance& member) override {
    TellOwnerScriptOf(squadObject, TypeEvent::kSquadMemberJoined, &member);
  }
  void ReinforcementsDone(zyn::Instance& squadObject) override {
    RaiseOwnerScriptEvent(squadObject, TypeEvent::kSquadRecruitingDone, 0, nullptr);
  }
  void MemberAdded(zyn::Instance& squadObject) override {
    RaiseOwnerScriptEvent(squadObject, TypeEvent::kSquadMemberEntered, 1, &kEnteredWord);
  }
  void MemberLeft(zyn::Instance& squadObject, zyn::Instance& member) override {
    TellOwnerScriptOf(squadObject, TypeEvent::kSquadMemberLeft, &member);
  }
  void SquadEmptied(zyn::Instance& squadObject) override {
    RaiseOwnerScriptEvent(squadObject, TypeEvent::kSquadEmptied, 0, nullptr);
  }
  void WaypointReached(zyn::Instance& squadObject, int32_t previousIndex) override {
    // The index travels as raw 32 bits, so -1 would arrive as 0xFFFFFFFF and has to be read back
    // as signed.
    const auto word = static_cast<uint32_t>(previousIndex);
    RaiseOwnerScriptEvent(squadObject, TypeEvent::kSquadNodeReached, 1, &word);
  }
  void WaypointSetFinished(zyn::Instance& squadObject) override {
    RaiseOwnerScriptEvent(squadObject, TypeEvent::kSquadRouteEnded, 0, nullptr);
  }
  void ReservationActivated(zyn::Instance& squadObject, const zyn::StreamUnit&, const zyn::SquadMarker&) override {
    TellGatherPoint(squadObject, TypeEvent::kSquadAtGatherPoint, nullptr);
  }
  void ReservationReleased(zyn::Instance& squadObject, const zyn::StreamUnit&, const zyn::SquadMarker&,
                           uint8_t reason) override {
    const uint32_t word = reason;
    TellGatherPoint(squadObject, TypeEvent::kSquadLeftGatherPoint, &word);
  }
  void MemberDamaged(zyn::Instance& squadObject, zyn::Instance& member) override {
    TellOwnerScriptOf(squadObject, TypeEvent::kSquadMemberDamaged, &member);
  }
  void MergedInto(zyn::Instance& squadObject, zyn::Instance& receiver) override {
    TellOwnerScriptOf(squadObject, TypeEvent::kSquadDissolved, &receiver);
  }

 private:
  // The squad's gather point goes to the script as a value in the script heap, with the reason.
  static void TellGatherPoint(zyn::Instance& squadObject, TypeEvent event, const uint32_t* reason) {
    // The point is read from the squad, not from the marker passed in, so useReservation and its
    // dynamic id must still name the point when this runs; Squad::ReleaseReservation clears only
    // its flags before calling.
    const Squad* squad = GetSquadOfInstance(&squadObject);
    if (squad == nullptr) return;
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(kGatherPointValueBytes));
    // Without script memory the event is dropped, not raised without its point.
    if (value == nullptr) return;
    StoreGatherPointValue(value, {squad->useReservation, squad->useReservationDynamicId});
    // The null pointer, not the value, marks a missing reason: a release with reason 0 still sends
    // two words, an activation sends one.
    const uint32_t words[] = {zyn::Ptr32<uint8_t>(value).Word(), reason != nullptr ? *reason : 0};
    RaiseOwnerScriptEvent(squadObject, event, reason != nullptr ? 2 : 1, words);
    // Freed only after the raise returns, because words[0] refers to this block.
    zyn::ScriptFree(value);
  }
};

}  // namespace

zyn::ServiceSlot<SquadScript>& SquadScriptSlot() {
  static SquadScriptEvents events;
  // The slot is built on `events`, so that is declared first and, as a static, is destroyed last.
  static zyn::ServiceSlot<SquadScript> slot(events);
  return slot;
}
