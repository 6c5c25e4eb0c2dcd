#pragma once
// The statements of an object source's progression record ("record progression", see
// ObjectSources.h):
//   level TABLE KIND V1 V2 V3 [AWARD]    an award level of table 0 or 1 (kind 131: empty); its
//                                        key is made from the award name
//   award-notice TABLE NAME-ID DESCRIPTION-ID UNLOCK-ITEM|none ACHIEVEMENT-ID|none [REWARD-ID|none]
//                                        what the last level of the table shows and unlocks
//                                        when earned (none: no item, achievement id 131, and
//                                        without a reward id or with none, reward -1)
//   achievement ID BIT [TEXT]            the achievement word's bit (0 to 63) an achievement id
//                                        sets, and the one-word text a social post carries
//   trait NAME-ID CATEGORY TYPE TIER PREREQUISITE NAME [no-record]    the next trait (index 0
//                                        up); PREREQUISITE is a trait index or -1; NAME is its
//                                        name text; no-record keeps its gain out of the profile
//   upgrade KIND NAME-ID [TRAIT...]      the upgrade list of weapon kind 0, 1, 2, 3 or 14 (at
//                                        most 255 traits) and the kind's localized name id
//   records56 COUNT                      zeroed 56-byte records
//   value FIELD NUMBER                   a single field: special-trait-1, setting-48,
//                                        trait-value-50, special-trait-2, setting-54,
//                                        default-outfit, achievement-trait, mp-data
//   entry ID WORD WORD                   a 12-byte record of the id index

#include <sstream>
#include <string>

#include "tools/packer/archives/BankWriters.h"

namespace packer {

/// Applies one statement above to the source; false with `problem` set when it is malformed
/// or unknown.
bool ReadProgressionLine(const std::string& keyword, std::istringstream& in, ProgressionSource* source,
                         std::string* problem);

}  // namespace packer
