// The player-info's progression calls: experience, salvage, prestige, the profile's initial
// progression and the collection tools go to the host, which alone changes the statistics;
// an instant adaptation goes from the host to every station.

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/OneWayCalls.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {

// The callable gets the context by reference and must not keep it, because the context is released
// as soon as the callable returns.
template <class Send>
void NetPlayerInfo::SendOneWay(uint32_t target, Send send) {
  Corvane::RMCContext* call = OneWayCall(target);
  send(*call);
  call->Release();
}

void NetPlayerInfo::SetXP(int32_t xp) {
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) { RMC_SetXP(call, xp); });
}

// A station that does not own this player drops the call silently, so the amount sent to the
// master comes from her own station.
void NetPlayerInfo::SetSalvage(int32_t salvage) {
  if (!IsOwnedByLocalStation()) return;
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) { RMC_SetSalvage(call, salvage); });
}

void NetPlayerInfo::SetPrestige(int32_t prestige) {
  if (!IsOwnedByLocalStation()) return;
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) { RMC_SetPrestige(call, prestige); });
}

// The host branch comes first, so the host adjusts any player's salvage directly, her owner or
// not. Elsewhere the owner's station sends the same delta, and RMC_AdjustSalvage applies it on the
// master.
void NetPlayerInfo::AdjustSalvage(int16_t delta) {
  if (NetManagerBase::IsHost()) {
    m_dsStats.AdjustSalvage(delta);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) { RMC_AdjustSalvage(call, delta); });
}

// The lambda captures both vectors by reference, which holds because SendOneWay runs it before
// returning.
void NetPlayerInfo::SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                          const Corvane::MemberVector<int32_t>& collected,
                                          const Corvane::MemberVector<int32_t>& actions) {
  if (!IsOwnedByLocalStation()) return;
  // The three rankings travel as 0 and are not used.
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) {
    RMC_SetInitialProgression(call, xp, prestige, salvage, collected, actions, 0.0f, 0.0f, 0.0f);
  });
}

// The host fires the key on the spot; the owner's station asks for the same through
// RMC_GiveCollectionTool, and other stations do nothing.
void NetPlayerInfo::GiveCollectionTool(uint32_t key) {
  if (NetManagerBase::IsHost()) {
    MultiplayerAdaptationManager::GetInstance().FireByKey(*this, key);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  SendOneWay(kToObjectMaster, [&](Corvane::RMCContext& call) { RMC_GiveCollectionTool(call, key); });
}

// The call carries a signed byte, so an index arrives unchanged only up to 127; 128 would be
// received as -128.
void NetPlayerInfo::StartInstantAdaptation(uint8_t index) {
  if (!NetManagerBase::IsHost()) return;
  SendOneWay(kToObjectDuplicas, [&](Corvane::RMCContext& call) { RMC_StartInstantAdaptation(call, static_cast<int8_t>(index)); });
}

// The host's side.

void NetPlayerInfo::RMC_SetXP(int32_t xp) { m_dsStats.SetXp(xp); }
void NetPlayerInfo::RMC_SetSalvage(int32_t salvage) { m_dsStats.SetSalvage(salvage); }
void NetPlayerInfo::RMC_SetPrestige(int32_t prestige) { m_dsStats.SetPrestige(prestige); }
void NetPlayerInfo::RMC_AdjustSalvage(int16_t salvage) { m_dsStats.AdjustSalvage(salvage); }

// The three unnamed floats stay in the signature because the call carries them; nothing here reads
// them.
void NetPlayerInfo::RMC_SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                              const Corvane::MemberVector<int32_t>& vecCollectibles,
                                              const Corvane::MemberVector<int32_t>& vecActionCounters,
                                              float /*matchRank*/, float /*matchRating*/, float /*matchVolatility*/) {
  m_dsStats.ApplyInitialProgression(xp, prestige, salvage, vecCollectibles, vecActionCounters);
}

// The host test is repeated on the receiving side, so the key reaches the adaptation manager only
// there.
void NetPlayerInfo::RMC_GiveCollectionTool(uint32_t toolID) {
  if (NetManagerBase::IsHost()) MultiplayerAdaptationManager::GetInstance().FireByKey(*this, toolID);
}

void NetPlayerInfo::RMC_StartInstantAdaptation(int8_t adaptationIndex) {
  // The definitions live with the adaptations; the owner shows nothing of its own.
  calls_.Record("RMC_StartInstantAdaptation").integer = adaptationIndex;
}

}  // namespace zyn
