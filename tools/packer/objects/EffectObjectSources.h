#pragma once
// The statements of object sources (see ObjectSources.h) that give an object its effects:
//   effect-set DTP-ID [player-bound]     the object's default effect set; the emitter and
//                                        wind statements below add to it
//   emitter                              starts the set's next emitter record
//   emitter-flags A [B ... I]            the record's flag bytes (A: 1 enabled, 2 allowed in
//                                        network games)
//   emitter-kind KIND-BITS MODE-BITS     its kind and mode bytes
//   emitter-count BASE [EXTRA]           particles it starts with, and the random extra
//   emitter-float OFFSET VALUE           a float of the record's float block (60 to 268)
//   emitter-vector N X Y Z               stored vector N (0 to 9)
//   emitter-colour R G B A               its base colour bytes
//   emitter-gradient G R G B A           colour gradient G (0 or 1) at that colour over all its keys
//   emitter-track N KEY [KEY x15]        track N (0 to 25): one key makes a constant track
//   emitter-sheet COLUMNS ROWS [FIRST LAST]  its texture sheet and frame range (1-based)
//   emitter-point X Y                    a spawn-shape point
//   emitter-event LIST TIME VALUE        a particle event of list 0 or 1
//   effect-wind OVERRIDES-UNIT OVERRIDES-PART   starts a wind source of the set (bytes)
//   wind-node ...                        a node of the last wind source (WindSources.h)
//   effect-value VALUE                   the object's effect value (-32768 to 32767)
//   instinct-hold SECONDS                how long the instinct overlay holds on its instances

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when it is malformed or out of place.
bool ReadEffectObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem);

}  // namespace packer
