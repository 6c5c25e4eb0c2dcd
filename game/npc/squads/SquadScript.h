#pragma once
// What the script of a squad object hears of its squad: the handlers a script of the squad
// script type ("squadbase") defines for members added and leaving, the squad emptied,
// waypoints reached and routes finished, reservations (hold points) activated and released,
// and members hurt. The script system binds them with
// the squad natives; until then the least default calls nothing. Squad code calls these only
// where a script would be called; the binding checks the script object's type.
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
};

zyn::ServiceSlot<SquadScript>& SquadScriptSlot();
inline SquadScript& GetSquadScript() { return SquadScriptSlot().Get(); }
