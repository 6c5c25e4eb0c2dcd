#pragma once
// The statements of object sources (see ObjectSources.h) for the interactions NPCs use
// (laid out as their use entry, game/components/interact/InteractUseEntry.h), and for any
// interaction's character types and start state. The statements after the first apply to
// the block's last interaction.
//   use-interaction KIND BAND-MIN RADIUS FACING   an interaction of kind 2 (a turret), 20 (a
//                                  use place) or 21 (an attack marker): the user comes within
//                                  the band BAND-MIN to RADIUS of its point, facing it within
//                                  FACING degrees (180: no facing)
//   use-manner USE-FLAGS PLACE-FLAGS APPROACH ATTACH   use flags (0x2 consume, 0x4 random use
//                                  animation, 0x8 run there, 0x10 use animation by the point),
//                                  place flags (0x1 use in place, 0x8 leave on high alert), the
//                                  approach type (0 plain, 1 no facing, 3 glide) and the attach
//                                  mode (0 none, 1 to the object, 2 to the point's bone, 3 moved
//                                  to the object, 4 moved to the point)
//   use-limits USES USERS WAIT COOLDOWN THREAT CLASS   uses before leaving (-1: no limit), users
//                                  needed (at least 1), the longest wait for them and the
//                                  object's cooldown (seconds), the threat radius (0: no test)
//                                  and the usability class
//   use-point BONE                 one more interaction point, at the bone or marker
//   use-animations LIST REQUEST... requests (non-zero) of a list: enter, exit, use, wait,
//                                  reload, turn, aim-idle, primary or secondary
//   use-condition OPERATOR NAME SCOPE bool|int|float VALUE   a condition the user meets: the
//                                  variable compared by < <= == != > or >= with the value
//   use-assign first|last NAME SCOPE bool|int|float VALUE   an assignment applied at the
//                                  first use, or after the last
//   use-turret MIN MAX PRIMARY SECONDARY MODE AIM YAW PITCH   a turret's range band, its fire
//                                  intervals (seconds), fire mode (0 to 3), aim tolerance
//                                  (degrees), greatest aiming yaw speed and pitch limit (degrees)
//   attack-throws ALLIANCE OBJECTS [VARIABLE SCOPE]   what an attack interaction (kind 21)
//                                  asks of things thrown at it: the alliance whose friends do not
//                                  throw at it in a network game, the objects a throw asks for
//                                  (0: any thrown object; 1: the carriable object that answers
//                                  to the variable), and that variable
//   attack-throw-condition OPERATOR NAME SCOPE bool|int|float VALUE   a condition the thrower
//                                  meets before it throws at the attack interaction
//   interaction-character-types TYPE...   the character types it is offered to (negative:
//                                  groups); without the statement, every type
//   interaction-start enabled|disabled    whether it starts enabled (the default)

#include <sstream>
#include <string>

#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `block`; false with `problem` set when the statement is malformed.
bool ReadUseInteractionLine(const std::string& keyword, std::istringstream& in, InteractBlockContents* block,
                            bool* handled, std::string* problem);

}  // namespace packer
