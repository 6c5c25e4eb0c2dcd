#pragma once
// Which getter computes each published animation-graph variable of the player: the
// publishing asks here by name and binds the least getter of the name's kind only where no
// provider is listed. The camera names have two providers: her network object's camera for a
// player it drives, her local camera otherwise.
//
//   if (const zyn::PlayerGraphProvider* p = zyn::FindPlayerGraphProvider(name, replica)) ...

#include "engine/core/variables/VariableSlot.h"

namespace zyn {

struct PlayerGraphProvider {
  const char* name;
  VariableSlot::FloatGetter floatGetter;
  VariableSlot::VectorGetter vectorGetter;  ///< vectors and rotations
  VariableSlot::BoolGetter truthGetter;
};

/// The provider of the name (`replica`: a player driven by her network object); null when
/// the name has none yet.
const PlayerGraphProvider* FindPlayerGraphProvider(const char* name, bool replica);

}  // namespace zyn
