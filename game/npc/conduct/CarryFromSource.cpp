/*
 * Creates a random throwable from a source's list and puts it into the NPC's hands. BirthThrowable
 * picks the id and creates the instance at the place HandPlace finds, then TakeThrowableFrom
 * stores it as carried and sends the source a notice. Clients create nothing.
 */
#include "game/npc/conduct/CarryFromSource.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/actions/ranged/ThrowableSource.h"
#include "game/npc/conduct/CarryNotices.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnServices.h"

namespace {

/// Where the throwable is born: the hand marker's frame, else the NPC's own place.
void HandPlace(NpcComponent& npc, zyn::Vector3* position, zyn::Euler* rotation) {
  // Row 3 of the frame holds the translation, so its first three entries become the position.
  zyn::Matrix frame;
  if (zyn::ResolvePointSpecMatrix(&frame, npc.instance, TossHandMarker(*npc.npcData))) {
    *position = {frame.m[3][0], frame.m[3][1], frame.m[3][2], 0.0f};
    rotation->FromMatrix(frame);
    return;
  }
  *position = npc.instance->position;
  *rotation = npc.instance->rotation;
}

/// A new instance of one of the listed ids, or null.
zyn::Instance* BirthThrowable(NpcComponent& npc, const zyn::ThrowableSourceInteraction& source) {
  // An empty list hands nothing out (and draws nothing).
  const uint32_t count = source.ThrowableCount();
  if (count == 0) return nullptr;
  // With three ids the index is 0, 1 or 2. The draw comes before the role check, so a client draws
  // too.
  const uint16_t id = source.throwables.Get()[zyn::RandomBelow(count)];
  const zyn::ObjectData* definition = LoadedSpawnDefinition(id);
  const NpcNetRole role = GetNpcNetwork().Role();
  // An id whose definition is not loaded also yields nothing; no other id is tried.
  if (definition == nullptr || role == NpcNetRole::kClient) return nullptr;
  zyn::Vector3 position;
  zyn::Euler rotation;
  HandPlace(npc, &position, &rotation);
  return GetSpawnBirths().Birth(*definition, population::CurrentUnitOf(*npc.instance), position, rotation, nullptr,
                                role == NpcNetRole::kHost);
}

}  // namespace

zyn::Instance* TakeThrowableFrom(NpcComponent& npc, zyn::Instance& source) {
  const zyn::ThrowableSourceInteraction* throwables = ThrowableSourceOf(npc, &source);
  if (throwables == nullptr || npc.instance == nullptr || npc.npcData == nullptr) return nullptr;
  zyn::Instance* made = BirthThrowable(npc, *throwables);
  if (made != nullptr) ++GetGoapKindCounts().sourceTakes;
  // Also reached with null when no instance was made; the notice still goes out, and only the
  // count above depends on success.
  StoreCarriedObject(npc, made, false);
  SendCarryTransition(source, CarryNotice(*npc.instance, 0));
  return made;
}
