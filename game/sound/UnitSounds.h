#pragma once
// The sound side of world streaming: a unit that arrives registers its propagation zones and
// gives its world sound objects their sounds (the data's resource ids resolved) and the objects
// of its active parts their handles; a part that becomes active gives its objects handles, one
// that goes inactive stops theirs; a unit that moves with the world origin moves its zones and
// its objects' sounds; one that leaves stops its objects' sounds and unregisters.
//
//   zyn::SoundOnUnitLoaded(unit);             // the game notifier's arrival and move notices
//   zyn::SoundOnUnitMoved(unit, offset);
//   zyn::SoundOnUnitPartStarted(unit, part);  // the part activation's sound steps
//   zyn::SoundOnUnitPartStopped(unit, part);
//   zyn::SoundOnUnitUnloaded(unit);           // the unload's sound step

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;

void SoundOnUnitLoaded(StreamUnit& unit);
void SoundOnUnitMoved(StreamUnit& unit, const Vector3& offset);
/// The world sound objects of `part` (their part word) get their handles.
void SoundOnUnitPartStarted(StreamUnit& unit, int32_t part);
/// The world sound objects of `part` stop their sounds, free their handles and reset their
/// triggers.
void SoundOnUnitPartStopped(StreamUnit& unit, int32_t part);
void SoundOnUnitUnloaded(StreamUnit& unit);

}  // namespace zyn
