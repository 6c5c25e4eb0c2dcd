/*
 * Carries a hit from its arrival to lost health and keeps the hits that act over time.
 * ReceiveDamage works on a copy of the record: it filters the hit, runs the region cells, may pass
 * it on to another component's ReceiveDamage, and then takes health through ApplyDamageDirect or
 * leaves an entry in hitHistory. ProcessHitHistory later turns continuous and deferred entries
 * into further ApplyDamageDirect calls and drops the spent ones. These steps share lastDamage, so
 * the order in which it is stored, reset and read matters.
 */
#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageReports.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthNetwork.h"

namespace zyn {

namespace {

// A continuous entry ticks only after this long since its last tick.
constexpr uint32_t kTickSpacingMs = 200;
constexpr float kMsToSeconds = 0.001f;

uint32_t DamageNow() { return DamageServicesSlot().Get().GameTimeMs(); }

// With this default in force, ReceiveDamage finds no section and applies a forwarding object's hit
// to the component itself.
class NoHealthForwarding final : public HealthForwarding {
 public:
  HealthComponent* FindSectionHealth(Instance& /*owner*/, int32_t /*index*/) override { return nullptr; }
};

// The sum is made in 64 bits, so a late clock plus a long duration cannot wrap to an early expiry.
// At 10000 ms a duration of 500 gives 10500; a negative duration gives an entry that does not
// expire.
int64_t ExpiryOf(const DamageInfo& damage, uint32_t now) {
  if (damage.historyDurationMs < 0) return DamageInfo::kNoEnd;
  return static_cast<int64_t>(now) + damage.historyDurationMs;
}

bool Expired(const HitEntry& entry, uint32_t now) {
  return entry.expiry != DamageInfo::kNoEnd && entry.expiry <= static_cast<int64_t>(now);
}

}  // namespace

ServiceSlot<HealthForwarding>& HealthForwardingSlot() {
  // Declared before the slot because the slot's constructor is given this object.
  static NoHealthForwarding least;
  static ServiceSlot<HealthForwarding> slot(least);
  return slot;
}

// Falls back from the responsible handle to the target and then to the source, so the result can
// be the very instance that was hit. Null when none of the three resolves.
Instance* ResponsibleInstance(const DamageInfo& damage) {
  if (Instance* responsible = GetInstance(damage.responsible)) return responsible;
  if (Instance* target = GetInstance(damage.target)) return target;
  return GetInstance(damage.source);
}

// Slot and unique id both go into the key, so a later instance that reuses the slot does not
// inherit the old one's history. Slot 3 with id 7 gives 0x300000007.
uint64_t HealthComponent::HistoryKey(const InstanceHandle& source) {
  return (static_cast<uint64_t>(source.slotIndex) << 32) | source.uniqueId;
}

DamageSummary HealthComponent::SummaryOf(const DamageInfo& damage) const {
  DamageSummary summary;
  summary.source = GetInstance(damage.source);
  summary.target = owner;
  summary.amount = damage.amount;
  summary.damageType = damage.damageType;
  summary.hitPart = damage.partIndices[0];
  summary.collisionGroup = damage.collisionGroup;
  summary.position = damage.hitPosition;
  summary.flag7 = (damage.flags & 0x80) != 0;
  return summary;
}

bool HealthComponent::ApplyDamageDirect(DamageInfo& damage) {
  DamageSummary summary = SummaryOf(damage);
  // A refused hit is still reported to the damage callback, with amount 0 and the callback's
  // answer ignored.
  if (damage.amount < 1 || (TimerRunning() && (damage.flags & DamageInfo::kIgnoresTimer) == 0)) {
    if (damageCallback != nullptr) {
      summary.amount = 0;
      damageCallback(owner, summary);
    }
    return false;
  }
  // Runs before the amount is copied into the summary, so the callback sees what the friendly rule
  // left of it.
  ApplyFriendlyDamage(damage);
  summary.amount = damage.amount;
  // The callback changes the damage only by returning true; an amount it merely writes into the
  // summary is otherwise dropped. Lowering it to 0 or less cancels the hit before lastDamage or
  // health is touched.
  if (damageCallback != nullptr && damageCallback(owner, summary)) damage.amount = summary.amount;
  if (damage.amount <= 0) return false;
  StoreLastDamage(damage);
  ApplyHealthChange(-damage.amount, (damage.flags & DamageInfo::kRaw) != 0, nullptr,
                    (damage.flags & DamageInfo::kKeepAlive) != 0);
  if (healthCallback != nullptr) {
    summary.response = DamageResponse(damage);
    healthCallback(owner, summary);
  }
  return true;
}

void HealthComponent::AddHistoryEntry(const DamageInfo& damage) {
  // The lookup creates a missing list, but the early return below needs a matching entry, so no
  // empty list stays behind. ReceiveDamage relies on that: it takes a list's presence as proof of
  // an earlier hit.
  std::vector<HitEntry>& list = hitHistory[HistoryKey(damage.source)];
  const bool samePrimitive = std::any_of(list.begin(), list.end(), [&](const HitEntry& entry) {
    return entry.primitive == damage.primitive;
  });
  // Deferred hits may pile up on one primitive, as each must land once. Other kinds keep one entry
  // per source and primitive, whatever the damage type.
  if (damage.kind != DamageInfo::kDeferred && samePrimitive) return;
  const uint32_t now = DamageNow();
  HitEntry entry;
  entry.amount = damage.amount;
  entry.hitPosition = damage.hitPosition;
  entry.damageType = damage.damageType;
  entry.kind = damage.kind;
  entry.primitive = damage.primitive;
  entry.source = damage.source;
  entry.target = damage.target;
  // Back-dated by one spacing so that the first tick need not wait 200 ms. An entry processed 16
  // ms later sees 216 ms elapsed and ticks at once.
  entry.lastTick = now - kTickSpacingMs;
  entry.expiry = ExpiryOf(damage, now);
  entry.keepAlive = (damage.flags & DamageInfo::kKeepAlive) != 0;
  entry.heldRegion = damage.heldRegion;
  entry.heldCell = damage.heldCell;
  entry.holdTimeMs = damage.holdTimeMs;
  list.push_back(entry);
}

bool HealthComponent::ReceiveDamage(const DamageInfo& incoming) {
  DamageInfo damage = incoming;
  ComputeHitAngles(owner, damage);
  // Ignoring a hit also wipes the history of every source, so continuous damage already running
  // stops too.
  if ((flagWord & kIgnoresDamage) != 0 || (TimerRunning() && (damage.flags & DamageInfo::kIgnoresTimer) == 0)) {
    hitHistory.clear();
    return false;
  }
  // Must come before the record is stored or reported, since it may replace the responsible handle
  // in this copy.
  CreditExperience(damage);
  if (currentHealth <= 0) {
    HitWhileDown(damage);
    return false;
  }
  StoreLastDamage(damage);
  if (owner != nullptr) DamageReportsSlot().Get().NpcDamageSummary(*owner, lastDamage);
  // Reset after storing and before the region cells run, so that kAmountFromTotal below does not
  // read a total left in the stored record.
  lastDamage.damageTotal = 0;
  const bool historyKind = damage.kind != DamageInfo::kPlain && damage.kind != DamageInfo::kPlainWithoutHistory;
  if (historyKind) {
    auto list = hitHistory.find(HistoryKey(damage.source));
    // While the source has a list, a repeated hit in normal mode is cut down to the region cells,
    // and one in any other mode is refused. ProcessHitHistory drops these entries on its next
    // pass, which lets the source hit in full again.
    if (damage.kind == DamageInfo::kOncePerSource) {
      if (list != hitHistory.end()) {
        if (damage.mode != DamageInfo::kNormal) return false;
        damage.mode = DamageInfo::kStopAfterRegions;
      }
    } else if (list != hitHistory.end()) {
      // A repeated continuous hit on the same primitive with the same type only moves the expiry.
      // Adding a second entry would double the damage per second.
      for (HitEntry& entry : list->second) {
        if (entry.primitive == damage.primitive && entry.damageType == damage.damageType &&
            entry.kind == DamageInfo::kContinuous) {
          entry.expiry = ExpiryOf(damage, DamageNow());
          return false;
        }
      }
    }
  }
  ArmourHit destroyed;
  const bool regions = damage.mode != DamageInfo::kForwarded && ApplyRegionCells(damage, destroyed, nullptr);
  bool forwarded = false;
  if (data != nullptr && data->forwardToSection != 0 && owner != nullptr) {
    HealthComponent* section = HealthForwardingSlot().Get().FindSectionHealth(*owner, data->sectionIndex);
    if (section != nullptr) {
      DamageInfo passed = damage;
      passed.mode = DamageInfo::kForwarded;
      forwarded = section->ReceiveDamage(passed);
      // The section's result stands alone here, although this component's region cells have
      // already run.
      if (data->forwardAlsoHere == 0) return forwarded;
    } else {
      static bool logged = false;  // data that forwards without a composite: the hit applies here
      if (!logged) Log("Health: forwarded damage has no composite section; applied to the instance itself\n");
      logged = true;
    }
  }
  if (damage.mode == DamageInfo::kStopAfterRegions) {
    if (historyKind && damage.kind == DamageInfo::kOncePerSource) AddHistoryEntry(damage);
    return regions;
  }
  if (damage.mode == DamageInfo::kAmountFromTotal && lastDamage.damageTotal > 0) damage.amount = lastDamage.damageTotal;
  // Continuous and deferred hits count as applied without taking health now; ProcessHitHistory
  // does that from the entry added below. With a history duration of 0 no entry is made.
  const bool applied = damage.kind == DamageInfo::kContinuous || damage.kind == DamageInfo::kDeferred ||
                       ApplyDamageDirect(damage);
  if (damage.amount > 0) AddDamageIndicator(ResponsibleInstance(damage));
  if (applied && damage.historyDurationMs != 0 && historyKind) AddHistoryEntry(damage);
  return forwarded || applied || regions;
}

void HealthComponent::PreviewDamage(const DamageInfo& incoming, DamagePreview& preview) {
  DamageInfo damage = incoming;
  ComputeHitAngles(owner, damage);
  preview.health = currentHealth;
  if (currentHealth <= 0) return;
  if (damage.mode != DamageInfo::kForwarded) {
    ArmourHit destroyed;
    preview.regionResult = ApplyRegionCells(damage, destroyed, &preview) ? 1 : 0;
  }
  if (data != nullptr && data->forwardToSection != 0 && data->forwardAlsoHere == 0 && owner != nullptr &&
      HealthForwardingSlot().Get().FindSectionHealth(*owner, data->sectionIndex) != nullptr) {
    return;
  }
  if (TimerRunning() && (damage.flags & DamageInfo::kIgnoresTimer) == 0) return;
  if (damage.mode == DamageInfo::kStopAfterRegions) return;
  int32_t amount = damage.amount;
  if (damage.mode == DamageInfo::kAmountFromTotal && lastDamage.damageTotal > 0) amount = lastDamage.damageTotal;
  // Negating in 64 bits keeps the lowest 32-bit amount from overflowing; it saturates to
  // 2147483647. The change is aimed at the preview's health, where ApplyDamageDirect passes null.
  ApplyHealthChange(SaturateToInt32(-int64_t{amount}), (damage.flags & DamageInfo::kRaw) != 0, &preview.health,
                    (damage.flags & DamageInfo::kKeepAlive) != 0);
}

bool HealthComponent::ProcessHitHistory() {
  const uint32_t now = DamageNow();
  bool applied = false;
  for (auto list = hitHistory.begin(); list != hitHistory.end();) {
    std::vector<HitEntry>& entries = list->second;
    for (size_t i = 0; i < entries.size();) {
      HitEntry& entry = entries[i];
      // Evaluated for each entry, so when one tick brings health to 0 the remaining entries are
      // dropped without being applied.
      bool remove = currentHealth <= 0 || Expired(entry, now) || entry.kind == DamageInfo::kOncePerSource;
      if (!remove && entry.kind == DamageInfo::kContinuous && now - entry.lastTick > kTickSpacingMs) {
        DamageInfo tick;
        // The entry's amount is damage per second, scaled by the time really elapsed. An amount of
        // 50 after 250 ms gives 12.5, which is cut to 12.
        tick.amount = TruncateSaturated(static_cast<float>(now - entry.lastTick) * kMsToSeconds *
                                        static_cast<float>(entry.amount));
        tick.damageType = entry.damageType;
        tick.source = entry.source;
        const bool endless = entry.expiry == DamageInfo::kNoEnd;
        tick.historyDurationMs = endless ? DamageInfo::kNoEnd : DamageInfo::kDefaultHistoryMs;
        entry.lastTick = now;
        applied = ApplyDamageDirect(tick) || applied;
      } else if (!remove && entry.kind == DamageInfo::kDeferred) {
        // Starts from the latest stored hit, so fields the entry does not carry come from there.
        // The keep-alive bit is cleared first because that hit may be a different one from the
        // entry's.
        DamageInfo deferred = lastDamage;
        deferred.source = entry.source;
        deferred.amount = entry.amount;
        deferred.damageType = entry.damageType;
        deferred.hitPosition = entry.hitPosition;
        deferred.primitive = entry.primitive;
        deferred.flags &= ~DamageInfo::kKeepAlive;
        if (entry.keepAlive) deferred.flags |= DamageInfo::kKeepAlive;
        deferred.heldRegion = entry.heldRegion;
        deferred.heldCell = entry.heldCell;
        deferred.holdTimeMs = entry.holdTimeMs;
        applied = ApplyDamageDirect(deferred) || applied;
        remove = true;
      }
      if (remove) {
        // The next entry slides into index i, so i must not advance.
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    list = entries.empty() ? hitHistory.erase(list) : std::next(list);
  }
  return applied;
}

// Single-player kills by the world (no responsible player or NPC) earn the experience of the
// player remembered as this component's attacker.
void HealthComponent::CreditExperience(DamageInfo& damage) {
  DamageReports& reports = DamageReportsSlot().Get();
  if (!reports.SinglePlayer() || (stateFlags & kSetUp) == 0 || !reports.AutoExperienceAward()) return;
  // The first player is remembered only while the handle is still {0, 0}; an attacker already
  // recorded is kept.
  if (secondHandle == InstanceHandle{0, 0}) {
    if (const Instance* player = reports.FirstPlayerInstance()) secondHandle = player->handle;
  }
  // The fallback to the target can yield the owner itself, which is why the owner is not
  // creditable.
  const Instance* responsible = ResponsibleInstance(damage);
  const bool creditable = responsible != nullptr && responsible != owner &&
                          (responsible->flags & (Instance::kPlayerFlag | Instance::kNpcFlag)) != 0;
  if (!creditable) damage.responsible = secondHandle;
}

// Handles a hit on a component with no health left: it takes no health, but a session host may
// still record a kill and send an instant death. The kill is reported only when a responsible
// player is found, while the instant death is sent either way.
void HealthComponent::HitWhileDown(DamageInfo& damage) {
  if (owner != nullptr) {
    DamageReports& reports = DamageReportsSlot().Get();
    HealthNetwork& net = HealthNetworkSlot().Get();
    const bool ownerIsPlayer = (owner->flags & Instance::kPlayerFlag) != 0;
    Player* ownerPlayer = ownerIsPlayer ? reports.PlayerOf(*owner) : nullptr;
    if (net.InNetworkGame() && net.IsSessionHost() && ownerPlayer != nullptr &&
        reports.InstantDeathAllowed(*ownerPlayer) && AcceptsDamageType(damage.damageType)) {
      if (Player* killer = reports.ResponsiblePlayer(damage)) {
        StoreLastDamage(damage);
        reports.OnKill(killer, *owner, damage, false);
      }
      reports.SendInstantDeath(*ownerPlayer);
    }
    Instance* responsible = ResponsibleInstance(damage);
    if (ownerIsPlayer && responsible != nullptr && (responsible->flags & Instance::kPlayerFlag) != 0 &&
        reports.LinkedThroughNetwork(*owner, *responsible)) {
      StoreLastDamage(damage);
    }
  }
  if (damage.mode != DamageInfo::kForwarded) AfterHit(damage);
}

void HealthComponent::RemoveHistoryKey(uint64_t key) { hitHistory.erase(key); }

void HealthComponent::ReplayPendingDamage() {
  std::vector<DamageInfo> queued;
  // Swapping first means damage queued during the replay lands in the emptied member and waits for
  // the next call, instead of growing the vector being walked.
  queued.swap(pendingDamage);
  for (const DamageInfo& damage : queued) ReceiveDamage(damage);
}

}  // namespace zyn
