#pragma once
// The sound side of world streaming: a unit that arrives registers its propagation zones and
// gives its world sound objects their sounds (the data's resource ids resolved) and handles;
// one that moves with the world origin moves its zones and its objects' sounds; one that
// leaves stops its objects' sounds and unregisters.
//
//   zyn::SoundOnUnitLoaded(unit);             // the game notifier's arrival and move notices
//   zyn::SoundOnUnitMoved(unit, offset);
//   zyn::SoundOnUnitUnloaded(unit);           // the unload's sound step

#include "engine/core/math/Vector.h"

namespace zyn {

struct StreamUnit;

void SoundOnUnitLoaded(StreamUnit& unit);
void SoundOnUnitMoved(StreamUnit& unit, const Vector3& offset);
void SoundOnUnitUnloaded(StreamUnit& unit);

}  // namespace zyn
