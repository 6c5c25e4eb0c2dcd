/*
 * Gives the cover point an NPC holds in reserve as a muzzle marker, or returns false with the
 * output untouched when there is none.
 */
#include <cstring>

#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/senses/NpcSightQuery.h"

bool HeldCoverMarker(const NpcComponent& npc, MuzzleMarker* out) {
  if (!npc.commands.coverReserved) return false;
  const zyn::CoverPoint* point = ResolveNpcCover(npc.coverRefs[NpcComponent::kReservedCover]);
  if (point == nullptr) return false;
  static_assert(sizeof out->world.m <= sizeof point->frame + sizeof point->position);
  // The copy runs from the frame into the position, so the two must lead CoverPoint side by side.
  std::memcpy(out->world.m, point, sizeof out->world.m);
  out->definition = nullptr;
  return true;
}
