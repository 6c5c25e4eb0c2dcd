// The replicated player's state-control transitions, traits, sight states and unit.

#include <cstdint>

#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerBody.h"
#include "game/net/player/OneWayCalls.h"

namespace zyn {
namespace {

/// The index of a trait in the dataset's list; the size when it is not listed.
uint32_t FindTrait(const NetPlayerTraits& traits, uint16_t trait) {
  for (uint32_t i = 0; i < traits.m_Traits.Size(); ++i)
    if (traits.m_Traits[i] == trait) return i;
  // Callers compare the result with the size to detect a missing trait, so they must do so before
  // using it as an index.
  return traits.m_Traits.Size();
}

}  // namespace

void NetPlayer::QueueStateControlRequest(uint16_t index, uint32_t which) {
  if (IsSettledMaster()) requests_.Queue(index, which);
}

void NetPlayer::ApplyStateControlRequests() {
  Instance* instance = GetGameInstance();
  // Without a bound game instance the requests stay queued for a later call.
  if (instance == nullptr || requests_.IsEmpty()) return;
  NetPlayerBody& body = GetNetPlayerBody();
  requests_.TakeBatch([&](uint16_t entry) {
    // One 16-bit entry carries both the controller, as the kSecondary bit, and the transition
    // index under kIndexMask.
    const uint32_t controller = (entry & StateControlRequests::kSecondary) != 0 ? 1 : 0;
    body.TakeTransition(*instance, controller, static_cast<uint16_t>(entry & StateControlRequests::kIndexMask));
  });
}

void NetPlayer::AddTrait(uint16_t trait, bool persistent) {
  if (!IsSettledMaster()) return;
  NetPlayerTraits& traits = persistent ? m_persistentTraits : m_transientTraits;
  // A trait already in the chosen set returns before any flag is raised. The other set is not
  // searched, so one trait can be in both.
  if (FindTrait(traits, trait) != traits.m_Traits.Size()) return;
  traits.m_bTraitAdded = true;
  traits.m_Traits.PushBack(trait);
  // Nothing is sent here; the flag records that the trait sets differ from before.
  traitsChanged_ = true;
}

void NetPlayer::RemoveTransientTrait(uint16_t trait) {
  if (!IsSettledMaster()) return;
  const uint32_t index = FindTrait(m_transientTraits, trait);
  if (index != m_transientTraits.m_Traits.Size()) {
    m_transientTraits.m_Traits.Erase(index);
    traitsChanged_ = true;
  }
  // ApplyTraits only ever gives traits, so a shorter list would not take one away on a duplica;
  // removal needs this explicit call. It goes out even when the trait was not in the local list.
  Corvane::RMCContext* call = OneWayCall(kToObjectDuplicas);
  Corvane::_DO_NetPlayer::RMC_RemoveTrait(*call, trait);
  call->Release();
}

void NetPlayer::ApplyTraits() {
  Instance* instance = GetGameInstance();
  NetPlayerBody& body = GetNetPlayerBody();
  if (instance == nullptr || !body.IsPlayer(*instance)) return;
  for (NetPlayerTraits* traits : {&m_persistentTraits, &m_transientTraits}) {
    // The flag limits the work to sets with an addition. It is cleared after the loop, so the next
    // pass skips the set until it is raised again.
    if (!traits->m_bTraitAdded) continue;
    const bool persistent = traits == &m_persistentTraits;
    for (uint32_t i = 0; i < traits->m_Traits.Size(); ++i) {
      const uint16_t trait = traits->m_Traits[i];
      // An id from the peer that the trait table does not know is skipped.
      if (body.IsKnownTrait(*instance, trait) && !body.HasTrait(*instance, trait, persistent)) {
        body.GainTrait(*instance, trait, persistent);
      }
    }
    traits->m_bTraitAdded = false;
  }
}

// Returns true when the records were reset. A new version or a different count discards every
// sight record and refills the bitset with zero bytes, so that both match the new sensor list; old
// results must not be read against new indices.
bool NetPlayer::SightSensorsChanged(uint32_t version, uint32_t count) {
  if (version == sightVersion_ && sightRecords_.size() == count) return false;
  sightVersion_ = version;
  sightRecords_.assign(count, SensorSightRecord{});
  m_dsInSight.m_Bitset.Clear();
  for (uint32_t i = 0; i < SightBitsetBytes(count); ++i) m_dsInSight.m_Bitset.PushBack(0);
  return true;
}

void NetPlayer::SetCurrentUnit(uint32_t unitId) {
  if (!IsSettledMaster()) return;
  m_dsCurrentUnit.m_CurrentUnitID = unitId;
  Send(m_dsCurrentUnit);
}

void NetPlayer::ApplyCurrentUnit() {
  // Without a bound instance nothing happens, but the unit id stays in the dataset for a later
  // call.
  if (Instance* instance = GetGameInstance()) GetNetPlayerBody().SetCurrentUnit(*instance, m_dsCurrentUnit.m_CurrentUnitID);
}

}  // namespace zyn
