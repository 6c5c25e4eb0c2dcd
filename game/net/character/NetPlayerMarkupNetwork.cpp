/*
 * Each call looks up the replicated player bound to the instance and works on its datasets; an
 * instance without one is handed to others_. Sending turns a Markup pointer into an id plus the
 * owner's network handle, and reading resolves that pair to a local pointer again, so no pointer
 * crosses the network. Reading also updates the segment count and position mode on the replicated
 * player, so it is not a pure query.
 */
#include "game/net/character/NetPlayerMarkupNetwork.h"

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/instances/NetInstance.h"

namespace zyn {
Markup* NetPlayerMarkupNetwork::ResolveMarkup(int16_t id, uint32_t introHandle) {
  MarkupManager* markups = GetMarkupManager();
  if (id == -1 || markups == nullptr) return nullptr;
  const NetInstance* owner = NetInstance::Resolve(introHandle);
  const Instance* instance = owner != nullptr ? owner->GetGameInstance() : nullptr;
  // Zero selects the static world, and it is also what a handle without a bound instance falls
  // back to.
  Markup* markup = markups->FindMarkup(id, instance != nullptr ? instance->uniqueId : 0);
  return markup != nullptr && markup->data != nullptr ? markup : nullptr;
}

bool NetPlayerMarkupNetwork::ControlsMarkup(Instance& player) {
  const NetPlayer* net = NetPlayer::OfInstance(player);
  return net != nullptr ? net->IsSettledMaster() : others_.ControlsMarkup(player);
}

Markup* NetPlayerMarkupNetwork::ReplicatedMarkup(Instance& player) {
  NetPlayer* net = NetPlayer::OfInstance(player);
  if (net == nullptr) return others_.ReplicatedMarkup(player);
  const int16_t id = net->m_dsMarkupID.m_ID;
  Markup* markup = ResolveMarkup(id, net->m_dsMarkupID.m_IntroHandle.GetValue());
  net->SetResolvedMarkupSegments(markup != nullptr ? markup->segmentCount : -1);
  // A markup not loaded here yet keeps the mode until a later read resolves it.
  if (markup != nullptr) {
    net->SetPositionMode(NetPlayer::kModeMarkup);
  } else if (id == -1) {
    // An id of -1 says there is no markup at all, unlike an id that merely failed to resolve, so
    // only this case frees the player.
    net->SetPositionMode(NetPlayer::kModeFree);
  }
  return markup;
}

float NetPlayerMarkupNetwork::ReplicatedParameter(Instance& player) {
  const NetPlayer* net = NetPlayer::OfInstance(player);
  return net != nullptr ? net->GetMarkupT() : others_.ReplicatedParameter(player);
}

void NetPlayerMarkupNetwork::SendMarkup(Instance& player, Markup* markup) {
  NetPlayer* net = NetPlayer::OfInstance(player);
  if (net == nullptr) {
    others_.SendMarkup(player, markup);
    return;
  }
  // The reference keeps its default values for a null markup or one without a unit record, though
  // the latter still passes on its own segment count below.
  MarkupReference reference;
  // Only a markup of a unit record has an id another station can find it by.
  if (markup != nullptr && markup->unitRecord != nullptr) {
    reference.id = markup->unitRecord->markupId;
    reference.introHandle = markup->owner != nullptr ? markup->owner->netHandle : 0;
  }
  net->SetMarkupAttachment(reference, markup != nullptr ? markup->segmentCount : -1);
  net->SendMarkupID();
}

void NetPlayerMarkupNetwork::SendParameter(Instance& player, float parameter) {
  if (NetPlayer* net = NetPlayer::OfInstance(player)) {
    net->SetMarkupT(parameter);
    return;
  }
  others_.SendParameter(player, parameter);
}

}  // namespace zyn
