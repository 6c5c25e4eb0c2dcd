#pragma once
// The statements of a part object's record (object family 30), after "record part-object" in
// an object source (see ObjectSources.h):
//   part-object HITS PIN NAV VALUE   hits needed before a hit trigger arms, 1 to pin the
//                                    object to the world, 1 for a navigation obstacle, the
//                                    value shared over the parts (0: none)
//   part SEGMENT HIT-POINTS FADE-AFTER FADE   a part showing the model SEGMENT: its hit points,
//                                    the 30 Hz frames from its release to its fade and of the
//                                    fade (0: never fades)
//   part-trigger FLAGS THRESHOLD ID KIND DELAY ACTION-FLAGS   a trigger: its condition flags
//                                    (0x4 any kind-6 hit, 0x200 contacts), the contact
//                                    strength that arms it, then its action: id, kind (0
//                                    release, 1 at a segment, 2 delayed, 3 delayed at a
//                                    segment), delay in frames and flags; no animations
//   part-shake AX AY AZ FX FY FZ DURATION    the last trigger's shake: amplitudes,
//                                    frequencies and its duration in seconds (flag 0x40)

#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/objects/PartObjectRecordWriter.h"

namespace packer {

/// The arguments of a `part` statement (SEGMENT HIT-POINTS FADE-AFTER FADE) as one more piece;
/// false with `problem` set when malformed or past the 28 pieces.
bool ReadPieceLine(std::istringstream& in, std::vector<PieceContents>* pieces, std::string* problem);
/// Applies one statement of the list above to `contents`; false with `problem` set for an
/// unknown or malformed statement.
bool ReadPartObjectLine(const std::string& keyword, std::istringstream& in, PartObjectContents* contents,
                        std::string* problem);
/// False with `problem` set when the record has no parts.
bool FinishPartObject(const PartObjectContents& contents, std::string* problem);

}  // namespace packer
