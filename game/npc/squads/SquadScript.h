#pragma once
// What the script of a squad object hears of its squad: the handlers a script of the squad
// script type ("squadbase") defines for members joining, entered and leaving, reinforcements
// complete, the squad emptied or merged into another, waypoints reached and routes finished,
// reservations (its gather points) activated and released, and members hurt. Binding
// "squadbase" records the handlers; the default runs them on the squad object's script
// object when that object is of the squad script type. Squad code calls these only where a
// script would be called.
//
//   GetSquadScript().WaypointReached(*squad.owner, previousIndex);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct SquadMarker;
struct StreamUnit;
}  // namespace zyn

class SquadScript {
 public:
  virtual ~SquadScript() = default;
  /// `member` joined the squad: on its own request, or as a reinforcement the squad made.
  virtual void MemberJoined(zyn::Instance& squadObject, zyn::Instance& member) = 0;
  /// The squad has no reinforcement left to make.
  virtual void ReinforcementsDone(zyn::Instance& squadObject) = 0;
  /// An NPC was entered into the squad's member table (its handler is given 1).
  virtual void MemberAdded(zyn::Instance& squadObject) = 0;
  /// `member` left the squad.
  virtual void MemberLeft(zyn::Instance& squadObject, zyn::Instance& member) = 0;
  /// The squad's last member left.
  virtual void SquadEmptied(zyn::Instance& squadObject) = 0;
  /// The squad went on from waypoint `previousIndex`.
  virtual void WaypointReached(zyn::Instance& squadObject, int32_t previousIndex) = 0;
  /// The squad's route ended (a walk-once set) or wrapped (a looping one).
  virtual void WaypointSetFinished(zyn::Instance& squadObject) = 0;
  /// The squad arrived at the squad marker of `unit` it holds.
  virtual void ReservationActivated(zyn::Instance& squadObject, const zyn::StreamUnit& unit,
                                    const zyn::SquadMarker& marker) = 0;
  /// The squad gave up the squad marker of `unit` for `reason` (SquadReleaseReason).
  virtual void ReservationReleased(zyn::Instance& squadObject, const zyn::StreamUnit& unit,
                                   const zyn::SquadMarker& marker, uint8_t reason) = 0;
  /// A member of the squad was hurt.
  virtual void MemberDamaged(zyn::Instance& squadObject, zyn::Instance& member) = 0;
  /// The squad handed its members to `receiver`'s squad and removes itself.
  virtual void MergedInto(zyn::Instance& squadObject, zyn::Instance& receiver) = 0;
};

zyn::ServiceSlot<SquadScript>& SquadScriptSlot();
inline SquadScript& GetSquadScript() { return SquadScriptSlot().Get(); }
