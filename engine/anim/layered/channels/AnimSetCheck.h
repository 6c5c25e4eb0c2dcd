#pragma once
// The load check of an animation set: every list the player walks lies inside the object
// data, every list ends inside it, every index names a real slot. A set that fails is refused
// (the object keeps no set) and the failure is named in the log.
//
//   if (zyn::CheckAnimSet(set, extent) != zyn::AnimSetCheck::kGood) ... refuse

#include <cstdint>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/layered/channels/AnimSetData.h"

namespace zyn {

enum class AnimSetCheck : uint8_t {
  kGood,
  kSetOutside,          // the set record itself
  kListOutside,         // a table or list with its count
  kRequestListOutside,  // a request's id or entry list
  kEventOwnerBad,       // an animation row's owner word is not a record of the owner table
  kEventListOutside,    // an event list runs past the data without its end mark
  kWeightTableOutside,  // a bone weight table runs past the data without its end range
  kWeightSlotBad,       // an id-map slot past the table count
  kProgramBad,          // a program record or its code outside the data, or an entry outside its code
};

/// Name of a check outcome, for the log.
const char* AnimSetCheckName(AnimSetCheck check);

/// Checks `set` against the object data it lies in.
AnimSetCheck CheckAnimSet(const AnimSetData* set, const AnimDataExtent& data);

/// Checks and logs a refusal naming `owner`; true when the set may be used.
bool AcceptAnimSet(const AnimSetData* set, const AnimDataExtent& data, const char* owner);

}  // namespace zyn
