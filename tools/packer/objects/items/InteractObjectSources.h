#pragma once
// The interact and loot statements of object sources (see ObjectSources.h). KEY is a whole
// number or SCOPE/NAME, the name hash of NAME in SCOPE ("Ammo/Salvage").
// The interact block ("InteractComponent"):
//   interact-profile NAME RADIUS [KEY...]   an interact profile usable within a sphere of the
//                                  radius around the object, by the keys (0 when none given)
//   carry-interaction FLAGS SEARCH APPROACH REACH FACING SPEED THROW-REACH BAND-MIN BAND-MAX THROW-FACING
//                                  a carry interaction (kind 22) that NPCs pick the object up
//                                  and throw it by: flags (bit 0 run to it, bit 1 no distance
//                                  run on the throw's approach), the pickup's search radius,
//                                  approach band (APPROACH to REACH) and facing (degrees), the
//                                  throw's approach speed scale, reach, band and facing (degrees)
//   carry-pickup-animations REQUEST...   the last carry interaction's pickup animations (action
//                                  requests, non-zero)
//   carry-throw-animations REQUEST...    ... its throw animations
//   carry-pickup-point WORD MARKER        ... one more pickup point, placed at the marker
//   throwable-source FLAGS ID...   a throwable-source interaction (kind 12) that hands NPCs a
//                                  fresh object of one of the ids (1 to 65535) to throw: flags
//                                  non-zero when one may be taken, bit 0 the NPC runs to it
//   carry-value VALUE                     ... the value its carrier publishes ("npc_heldobject")
//   carry-assign NAME SCOPE bool|int|float VALUE   ... an assignment made on the carrier while
//                                  it carries the object, undone when it lets go
//   carry-attach-segment WORD SEGMENT     ... one more segment of the object it is gripped by
//   use-interaction ... and the statements of its use entry, interaction-character-types and
//                                  interaction-start: UseInteractionSources.h
// The loot block ("LootComponent"):
//   loot-entry TABLE WEIGHT KIND KEY MINIMUM MAXIMUM   an entry of loot table TABLE (0 to 15,
//                                  made as needed): weight in percent, kind 0 item (KEY the
//                                  ammunition key), 1 experience, 2 to 4 KEY the reference
//   loot-fallback KIND KEY COUNT   the item given when every table yields nothing

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadInteractObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                            std::string* problem);

}  // namespace packer
