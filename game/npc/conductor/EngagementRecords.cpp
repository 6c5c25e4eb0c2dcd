// The engagement records: who engages each fought object and who waits, and the cooldown
// channels that pace repeated attacks on it.

#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/ConductorTime.h"

namespace {

/// Without settings one claimant engages at a time, and active claimants lapse after 8 s.
constexpr float kDefaultEngagementTimeout = 8.0f;

}  // namespace

bool BattleConductor::ClaimantResolves(const EngagementClaimant& claimant) const {
  return zyn::GetInstance(claimant.claimant) != nullptr;
}

// Fills the gap with the last record, so order is not kept and an index to the last record goes
// stale. Removing the last record itself just clears it.
void BattleConductor::RemoveRecordAt(uint32_t i) {
  --recordCount_;
  records_[i] = records_[recordCount_];
  records_[recordCount_] = {};
}

// Returns the new record's index, or -1 when the table is full. A record without claimants or
// cooldowns is dropped by the next FindRecord that passes over it, so the caller adds a claimant
// at once.
int32_t BattleConductor::AddRecord(zyn::Instance* object) {
  if (recordCount_ >= kMaxRecords) return -1;
  EngagementRecord& record = records_[recordCount_];
  record = {};
  record.object = zyn::HandleOf(object);
  return recordCount_++;
}

// Searches and cleans in one pass: records met before the match are dropped when nothing keeps
// them, those behind it are left unexamined. Since a drop moves records, an index from an earlier
// call must not be used after calling this again.
int32_t BattleConductor::FindRecord(zyn::Instance* object) {
  if (object == nullptr) return -1;
  uint32_t i = 0;
  while (i < recordCount_) {
    EngagementRecord& record = records_[i];
    // The live object's own handle needs no look-up.
    if (record.object == object->handle) return static_cast<int32_t>(i);
    const zyn::Instance* engaged = zyn::GetInstance(record.object);
    bool keep = false;
    if (engaged != nullptr) {
      // Claimants alone keep a record. Without them it needs settings and a channel that is not
      // held and still cooling, such as an end of 5000 at time 4000.
      keep = record.claimantCount > 0;
      if (!keep && settings_ != nullptr) {
        const uint32_t now = NpcNow();
        for (CooldownChannel& channel : record.channels) {
          if ((channel.flags & CooldownChannel::kHeld) != 0) {
            if (zyn::GetInstance(channel.holder) == nullptr) channel.flags &= ~CooldownChannel::kHeld;
          } else if (channel.cooldownEnd > now) {
            keep = true;
          }
        }
      }
    }
    if (keep) ++i;
    else RemoveRecordAt(i);  // the last record moved here is examined next
  }
  return -1;
}

// Keeps a claimant in one record at a time by taking it off each record but the one at index
// `keep`. Only claimant lists change, so record indices stay valid for the caller.
void BattleConductor::RemoveClaimantElsewhere(zyn::Instance* claimant, uint32_t keep) {
  // The claimant is live, so only its own handle names it.
  const zyn::InstanceHandle handle = claimant->handle;
  for (uint32_t r = 0; r < recordCount_; ++r) {
    if (r == keep) continue;
    EngagementRecord& record = records_[r];
    for (uint32_t i = 0; i < record.claimantCount; ++i) {
      if (record.claimants[i].claimant != handle) continue;
      // When the fought object is gone the entry is left alone, as FindRecord drops such a record
      // whole. Leaving the loop after a match relies on a claimant being listed once per record.
      if (zyn::GetInstance(record.object) != nullptr) record.RemoveClaimantAt(i);
      break;
    }
  }
}

// Returns true only when the claimant is active afterwards; false can still mean that it was
// listed as waiting. On the way it clears entries that no longer resolve and other claimants that
// lapsed.
bool BattleConductor::RequestEngagement(zyn::Instance* claimant, zyn::Instance* object, bool join) {
  // Nothing engages nothing: a record of no object would only be dropped again.
  if (claimant == nullptr || object == nullptr) return false;
  const uint32_t now = NpcNow();
  const int32_t maxActive = MaxActive();
  const uint32_t timeoutMs = NpcMsOf(settings_ != nullptr ? settings_->engagementTimeout : kDefaultEngagementTimeout);
  int32_t r = FindRecord(object);
  bool addActive = join;
  if (r < 0) {
    r = AddRecord(object);
    if (r < 0) return false;
  } else {
    EngagementRecord& record = records_[r];
    // Unsigned subtraction keeps the age right across a wrap of the clock. With the default 8 s, a
    // refresh at 1000 has lapsed at 9001 but not at 9000. The time is shared by the record, so its
    // active claimants lapse together.
    const bool lapsed = now - record.refreshTime > timeoutMs;
    int32_t active = 0;
    int32_t found = -1;
    uint32_t i = 0;
    while (i < record.claimantCount) {
      const EngagementClaimant& entry = record.claimants[i];
      const zyn::Instance* listed = entry.claimant == claimant->handle ? claimant : zyn::GetInstance(entry.claimant);
      const bool waiting = (entry.flags & EngagementClaimant::kWaiting) != 0;
      // Waiting entries do not lapse, and the asking claimant is spared even when the record has
      // lapsed, so it can renew its own place.
      if (listed == nullptr || (listed != claimant && !waiting && lapsed)) {
        record.RemoveClaimantAt(i);
        // The index stays put because the last entry has moved into this slot and must be examined
        // too. `found` remains valid, since later removals touch only slots behind it.
        continue;
      }
      if (listed == claimant) found = static_cast<int32_t>(i);
      if (!waiting) ++active;
      ++i;
    }
    if (found >= 0) {
      EngagementClaimant& entry = record.claimants[found];
      if ((entry.flags & EngagementClaimant::kWaiting) != 0) {
        // The claimant is itself waiting and so not in the count: with a limit of 2 it moves up
        // when at most one other is active.
        if (active >= maxActive) return false;
        entry.flags &= ~EngagementClaimant::kWaiting;
      }
      record.refreshTime = now;
      return true;
    }
    if (record.claimantCount >= EngagementRecord::kMaxClaimants) return false;
    if (!join) {
      if (active >= maxActive) return false;
      addActive = true;
    } else {
      addActive = false;
    }
  }
  EngagementRecord& record = records_[r];
  if (addActive) record.refreshTime = now;
  // There is room here: a new record is empty, and an existing one was checked against
  // kMaxClaimants above.
  record.claimants[record.claimantCount++] = {addActive ? uint8_t{0} : EngagementClaimant::kWaiting, claimant->handle};
  // Comes last, so a request refused earlier leaves the claimant's place in another record
  // untouched.
  RemoveClaimantElsewhere(claimant, static_cast<uint32_t>(r));
  return addActive;
}

void BattleConductor::PruneClaimants(EngagementRecord& record) {
  uint32_t i = 0;
  while (i < record.claimantCount) {
    if (ClaimantResolves(record.claimants[i])) ++i;
    else record.RemoveClaimantAt(i);
  }
}

// Accepts the -1 of a failed FindRecord and passes it on, so callers can chain the two without a
// test between. The index returned holds only until the next removal from that record.
int32_t BattleConductor::FindClaimant(zyn::Instance* claimant, int32_t recordIndex) {
  if (recordIndex < 0 || recordIndex >= recordCount_ || claimant == nullptr) return -1;
  EngagementRecord& record = records_[recordIndex];
  PruneClaimants(record);
  // Every claimant left resolves: the live one's own handle names it.
  for (uint32_t i = 0; i < record.claimantCount; ++i)
    if (record.claimants[i].claimant == claimant->handle) return static_cast<int32_t>(i);
  return -1;
}

// Moves a listed claimant from waiting to active if the limit allows; one already active succeeds
// at once. It neither adds a claimant nor touches the refresh time.
bool BattleConductor::TryActivate(zyn::Instance* claimant, int32_t recordIndex) {
  const int32_t found = FindClaimant(claimant, recordIndex);
  if (found < 0) return false;
  EngagementRecord& record = records_[recordIndex];
  EngagementClaimant& entry = record.claimants[found];
  if ((entry.flags & EngagementClaimant::kWaiting) == 0) return true;
  int32_t active = 0;
  for (uint32_t i = 0; i < record.claimantCount; ++i)
    if ((record.claimants[i].flags & EngagementClaimant::kWaiting) == 0) ++active;
  if (active >= MaxActive()) return false;
  entry.flags &= ~EngagementClaimant::kWaiting;
  return true;
}

// Counts waiting claimants as well as active ones, so a record with one active and one waiting has
// no room at a limit of 2. An object without a record has room.
bool BattleConductor::HasClaimantRoom(zyn::Instance* object) {
  const int32_t r = FindRecord(object);
  if (r < 0) return true;
  PruneClaimants(records_[r]);
  return static_cast<int32_t>(records_[r].claimantCount) < MaxActive();
}

void BattleConductor::RefreshClaimant(zyn::Instance* claimant, zyn::Instance* object) {
  const int32_t r = FindRecord(object);
  // A negative r makes FindClaimant fail, so the table is indexed only with a valid record.
  if (FindClaimant(claimant, r) >= 0) records_[r].refreshTime = NpcNow();
}

bool BattleConductor::IsWaiting(zyn::Instance* claimant, zyn::Instance* object) {
  const int32_t r = FindRecord(object);
  const int32_t found = FindClaimant(claimant, r);
  return found >= 0 && (records_[r].claimants[found].flags & EngagementClaimant::kWaiting) != 0;
}

uint32_t BattleConductor::CountWaiting(zyn::Instance* object) {
  const int32_t r = FindRecord(object);
  if (r < 0) return 0;
  EngagementRecord& record = records_[r];
  PruneClaimants(record);
  uint32_t waiting = 0;
  for (uint32_t i = 0; i < record.claimantCount; ++i)
    if ((record.claimants[i].flags & EngagementClaimant::kWaiting) != 0) ++waiting;
  return waiting;
}

// The pointer leads into the record itself and is good only until records or claimants next
// change. The list is not pruned here, so handles in it may no longer resolve.
const EngagementClaimant* BattleConductor::GetClaimants(zyn::Instance* object, uint32_t* count) {
  const int32_t r = FindRecord(object);
  *count = r < 0 ? 0 : records_[r].claimantCount;
  return r < 0 ? nullptr : records_[r].claimants;
}

// Takes the instance off the claimant lists of all records, then frees the channels it holds: on
// one object or, with null, on all; one channel or, with a negative number, all. Returns how many
// records the first pass visited.
uint32_t BattleConductor::ReleaseInstance(zyn::Instance* instance, zyn::Instance* object, int32_t channel) {
  uint32_t visited = 0;
  for (uint32_t r = 0; r < recordCount_; ++r, ++visited) {
    EngagementRecord& record = records_[r];
    uint32_t i = 0;
    while (i < record.claimantCount) {
      const zyn::Instance* listed = zyn::GetInstance(record.claimants[i].claimant);
      if (listed != nullptr && listed != instance) {
        ++i;
        continue;
      }
      record.RemoveClaimantAt(i);
      if (listed == instance) break;
    }
  }
  // Channels whose holder no longer resolves are freed as well. Only the held bit is cleared; the
  // cooldown end stays and keeps pacing the attack.
  const auto freeHeld = [instance](CooldownChannel& held) {
    const zyn::Instance* holder = zyn::GetInstance(held.holder);
    if (holder == nullptr || holder == instance) held.flags &= ~CooldownChannel::kHeld;
  };
  const auto freeChannels = [&](EngagementRecord& record) {
    if (channel < 0) {
      for (CooldownChannel& held : record.channels) freeHeld(held);
    } else if (IsChannelKey(channel)) {
      freeHeld(record.channels[channel]);
    }
  };
  if (object == nullptr) {
    for (uint32_t r = 0; r < recordCount_; ++r) freeChannels(records_[r]);
  } else if (const int32_t r = FindRecord(object); r >= 0) {
    freeChannels(records_[r]);
  }
  return visited;
}

// A negative duration means the definition's own, so `def` may be null only when both durations
// are given; SetCooldowns checks this before calling.
void BattleConductor::ApplyCooldowns(EngagementRecord& record, const CooldownChannelDef* def, int32_t channel,
                                     float duration, float globalDuration, bool skipGlobal, bool overwrite,
                                     uint32_t now) {
  if (IsChannelKey(channel)) {
    const float d = duration >= 0.0f ? duration : def->duration;
    // With now at 10000, 2.5 s ends the cooldown at 12500. A duration of zero changes nothing
    // unless `overwrite` is set, which then clears the end to 0.
    if (d > 0.0f || overwrite) record.channels[channel].cooldownEnd = d > 0.0f ? ConductorTimeAfter(now, d) : 0;
    if (def != nullptr) {
      const uint8_t* linked = LinkedKeysOf(*settings_, *def);
      for (uint32_t k = 0; k < def->linkedCount; ++k) {
        // Linked keys are read as signed bytes, so 255 becomes -1, fails the channel test and is
        // skipped.
        const int32_t key = static_cast<int8_t>(linked[k]);
        const CooldownChannelDef* own = IsChannelKey(key) ? FindChannelDef(key) : nullptr;
        if (own == nullptr) continue;
        uint32_t& end = record.channels[key].cooldownEnd;
        const uint32_t until = ConductorTimeAfter(now, own->duration);
        // Linked channels cool for their own defined duration, not the one passed in, and are only
        // ever extended, even with `overwrite`.
        if (until > end) end = until;
      }
    }
  }
  if (skipGlobal) return;
  const float g = globalDuration >= 0.0f ? globalDuration : def->globalDuration;
  if (!(g > 0.0f) && !overwrite) return;
  const uint32_t until = g > 0.0f ? ConductorTimeAfter(now, g) : 0;
  // Without `overwrite` the global cooldown only lengthens: an end of 7000 replaces 5000 but
  // leaves 9000 alone.
  for (CooldownChannel& each : record.channels)
    if (overwrite || until > each.cooldownEnd) each.cooldownEnd = until;
}

// A null object applies the cooldowns to every record. An object with no record gets none, as this
// neither creates records nor goes through FindRecord.
void BattleConductor::SetCooldowns(zyn::Instance* object, int32_t channel, float duration, float globalDuration,
                                   bool skipGlobal, bool overwrite) {
  const CooldownChannelDef* def = FindChannelDef(channel);
  // Without a definition there is no duration to fall back on.
  if (def == nullptr && (!(duration >= 0.0f) || !(globalDuration >= 0.0f))) return;
  const uint32_t now = NpcNow();
  for (uint32_t r = 0; r < recordCount_; ++r) {
    EngagementRecord& record = records_[r];
    if (object != nullptr && record.object != object->handle) continue;
    ApplyCooldowns(record, def, channel, duration, globalDuration, skipGlobal, overwrite, now);
    if (object != nullptr) return;
  }
}

// Returns 1 when the channel has no definition or is not shared, and 0 once the request was passed
// on. `force` skips that test, but SetCooldowns can still ignore the request.
int32_t BattleConductor::SetCooldownsShared(zyn::Instance* object, int32_t channel, float duration,
                                            float globalDuration, bool force) {
  const CooldownChannelDef* def = FindChannelDef(channel);
  if (!force && (def == nullptr || (def->flags & CooldownChannelDef::kShared) == 0)) return 1;
  SetCooldowns(object, channel, duration, globalDuration, false, false);
  return 0;
}

void BattleConductor::ReleaseChannel(zyn::Instance* holder, zyn::Instance* object, int32_t channel) {
  const int32_t r = FindRecord(object);
  const CooldownChannelDef* def = FindChannelDef(channel);
  if (r < 0 || def == nullptr || !IsChannelKey(channel)) return;
  EngagementRecord& record = records_[r];
  CooldownChannel& released = record.channels[channel];
  // Someone other than the holder may release the channel only once the recorded holder no longer
  // resolves.
  if (holder == nullptr || released.holder != holder->handle) {
    const zyn::Instance* current = zyn::GetInstance(released.holder);
    if (current != nullptr && current != holder) return;
  }
  const uint32_t now = NpcNow();
  released.holder = {0, 0};
  released.flags &= ~(CooldownChannel::kHeld | CooldownChannel::kTakeOverAllowed);
  // Cuts a running cooldown short: an end of 5000 at time 3000 becomes 3000, which counts as over
  // because the tests ask for an end later than now. Linked channels below are cut the same way.
  if (released.cooldownEnd > now) released.cooldownEnd = now;
  const uint8_t* linked = LinkedKeysOf(*settings_, *def);
  for (uint32_t k = 0; k < def->linkedCount; ++k) {
    const int32_t key = static_cast<int8_t>(linked[k]);
    if (!IsChannelKey(key) || FindChannelDef(key) == nullptr) continue;
    if (record.channels[key].cooldownEnd > now) record.channels[key].cooldownEnd = now;
  }
}
