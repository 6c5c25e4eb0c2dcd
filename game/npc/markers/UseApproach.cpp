/*
 * Fills the record that describes one walk up to a use object, complete after a single Init call.
 */
#include "game/npc/markers/UseApproach.h"

#include "game/npc/NpcComponent.h"

namespace zyn {
namespace {

constexpr float kHalfTurn = 1.5707964f;
constexpr float kDefaultMotion[2][3] = {{2.0f, 20.0f, 5.0f}, {1.5f, 10.0f, 2.0f}};

}  // namespace

// The reset comes first so that a reused record keeps nothing from its last approach; range and
// speed stay 0 afterwards.
void UseApproach::Init(Instance* who, const void* useObject, float a, float b, int32_t approachMode, float c, float d) {
  *this = {};
  user = who;
  object = useObject;
  values[0] = a;
  values[1] = b;
  values[2] = c;
  values[3] = d;
  mode = approachMode;
  angle = kHalfTurn;
  lowerLimit = -1.0f;
  upperLimit = 1.0f;
  indices[0] = indices[1] = -1;
  // Any mode other than 1 reads set 0, so the index stays within the two sets.
  const uint32_t set = approachMode == kModeClose ? 1 : 0;
  const NpcComponent* npc = GetInstanceNpcComponent(who);
  const float* source = npc != nullptr ? npc->npcData->approachMotion[set] : kDefaultMotion[set];
  for (uint32_t i = 0; i < 3; ++i) motion[i] = source[i];
}

}  // namespace zyn
