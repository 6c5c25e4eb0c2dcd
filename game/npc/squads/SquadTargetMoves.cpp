// The moves the squad's target asks of the squad: toward the target's position, again to the
// destination, and back to its gathering place once the target is gone.
#include "game/npc/squads/Squad.h"

void Squad::MoveTowardTarget(const zyn::Vector3& point) { RequestDestination(point); }

void Squad::ResendDestination() { MoveTo(homePoint); }

void Squad::ReturnAfterTarget() { ResumeRoute(); }
