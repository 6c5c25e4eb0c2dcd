// What the replicated player's datasets do when an update reaches a duplica.

#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerCurrentUnit.h"
#include "game/net/character/NetPlayerInputActions.h"
#include "game/net/character/NetPlayerMarkupID.h"
#include "game/net/character/NetPlayerStateControl.h"
#include "game/net/character/NetPlayerTraits.h"
#include "net/objects/DOOperations.h"

namespace zyn {
namespace {

/// The duplica a dataset update reached; null for other operations, masters and other classes.
NetPlayer* UpdatedDuplica(Corvane::DOOperation& operation) {
  // Other operations share this hook, so the id test comes first and everything but a dataset
  // update ends here.
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return nullptr;
  Corvane::DuplicatedObject* target = operation.GetTarget();
  // The tests run left to right, so the null check guards both calls after it. A master holds the
  // values itself and must not apply its own update; the class check makes the downcast below
  // valid.
  if (target == nullptr || target->IsADuplicationMaster() || !target->IsAKindOf(NetPlayer::StaticClassId())) {
    return nullptr;
  }
  return static_cast<NetPlayer*>(target);
}

}  // namespace

void NetPlayerInputActions::AfterOperation(Corvane::DOOperation& operation) {
  if (NetPlayer* player = UpdatedDuplica(operation)) player->ApplyInputActions();
}

void NetPlayerStateControl::AfterOperation(Corvane::DOOperation& operation) {
  // Hands over the dataset that changed, since the player keeps a primary and a secondary state
  // control.
  if (NetPlayer* player = UpdatedDuplica(operation)) player->ReceiveStateControlRequests(*this);
}

void NetPlayerTraits::AfterOperation(Corvane::DOOperation& operation) {
  if (NetPlayer* player = UpdatedDuplica(operation)) player->ApplyTraits();
}

void NetPlayerCurrentUnit::AfterOperation(Corvane::DOOperation& operation) {
  if (NetPlayer* player = UpdatedDuplica(operation)) player->ApplyCurrentUnit();
}

void NetPlayerMarkupID::AfterOperation(Corvane::DOOperation& operation) {
  // Drops the segment count resolved for the earlier markup; -1 is also what PrepareLocalMaster
  // starts with.
  if (NetPlayer* player = UpdatedDuplica(operation)) player->SetResolvedMarkupSegments(-1);
}

}  // namespace zyn
