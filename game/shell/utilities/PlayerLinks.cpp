/*
 * Tells whether a stored link still leads to a live instance, and undoes the links of an instance
 * that leaves its carrier. The release runs the player-only steps through the PlayerMoves slot
 * first, then the hierarchy step that players and other instances share.
 */
#include "game/shell/utilities/PlayerLinks.h"

#include "game/player/records/PlayerList.h"

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/shell/utilities/PlayerMoves.h"

namespace zyn {

namespace {
/// Instances of this object are always portable.
constexpr uint32_t kPortableObjectId = 50;
}  // namespace

Instance* GetLinkedInstanceIfValid(const PlayerLink& link) {
  if (link.object == nullptr) return nullptr;
  // An unset handle gives nothing to look up, so the stored pointer is returned as it is.
  if (!link.handle.IsSet()) return link.object;
  return GetInstance(link.handle) != nullptr ? link.object : nullptr;
}

void ReleaseInstanceLinks(Instance& instance) {
  Player* player = GetPlayerList().FindPlayerOf(instance);
  if (player != nullptr) {
    PlayerMoves& moves = PlayerMovesSlot().Get();
    // Runs before ReleaseLink, because the instance is read from the link that the next call
    // releases.
    if (player->IsLinkedInstanceValid()) moves.ReleaseScriptHandle(*player->GetLinkedInstance());
    moves.ReleaseLink(*player);
    if (moves.GetTarget(*player) == nullptr) moves.ClearTargetRecord(*player);
  }
  HierarchyComponent* hierarchy = HierarchyComponent::Of(&instance);
  if (hierarchy == nullptr || hierarchy->linkedPlacementId == 0) return;
  if (Instance* carrier = FindInstanceByIntroID(hierarchy->linkedPlacementId)) {
    if (ObjectComponent* object = GetObjectComponent(carrier)) object->ClearFlag200();
  }
  // Forgotten even when no live carrier was found, so a second call stops at the zero check above.
  hierarchy->linkedPlacementId = 0;
}

bool IsPortableInstance(const Instance& instance) {
  if (instance.objectData != nullptr && instance.objectData->objectId == kPortableObjectId) return true;
  return FindPortableComponent(&instance) != nullptr;
}

}  // namespace zyn
