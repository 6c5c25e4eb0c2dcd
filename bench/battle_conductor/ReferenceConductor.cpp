/*
 * Decides who may engage an object and who may use its attack channels, from records that each
 * hold one object's claimants and 17 channels. Engagement, activation, attack and release look
 * their record up through FindRecord, which also drops worn-out records, so even a lookup changes
 * state. RequestAttackChannel builds on the rest: it can create a record through RequestEngagement
 * and start waits through SetCooldowns. Cooldowns are stored as end times in milliseconds and are
 * over once the end is not later than now.
 */
#include "bench/battle_conductor/ReferenceConductor.h"

#include <cmath>

namespace conductor_bench {
namespace {

constexpr uint32_t kMaxRecords = 8;
constexpr size_t kMaxClaimants = 8;
constexpr float kTakeOverMargin = 150.0f;
constexpr uint8_t kHeld = 1, kTakeOver = 2;
// Flags of a definition, while the line above has flags of a channel's state. Both sets use 1 and
// 2, so they must not be mixed.
constexpr uint8_t kRefused = 1, kShared = 2;

bool IsKey(int32_t key) { return key >= 0 && key < 17; }
uint32_t After(uint32_t now, float seconds) { return now + static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000.0f)); }
float PlainDistance(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void ReferenceConductor::Remove(std::vector<Claimant>& claimants, size_t i) {
  claimants[i] = claimants.back();
  claimants.pop_back();
}

void ReferenceConductor::RemoveRecord(size_t i) {
  records_[i] = records_.back();
  records_.pop_back();
}

const ReferenceDef* ReferenceConductor::FindDef(int32_t key) const {
  for (const ReferenceDef& def : defs_)
    if (def.key == key) return &def;
  return nullptr;
}

// Returns the record's index or -1. Records passed before the match are pruned, and a removal
// moves the last record into the gap, so an index from an earlier call must not be used after this
// one.
int32_t ReferenceConductor::FindRecord(uint32_t object, uint32_t now) {
  size_t i = 0;
  while (i < records_.size()) {
    Record& record = records_[i];
    const bool alive = world_.Alive(record.object);
    if (alive && record.object == object) return static_cast<int32_t>(i);
    bool keep = false;
    if (alive) {
      keep = !record.claimants.empty();
      if (!keep) {
        for (Channel& channel : record.channels) {
          if (channel.flags & kHeld) {
            if (!world_.Alive(channel.holder)) channel.flags &= ~kHeld;
          } else if (channel.end > now) {
            keep = true;
          }
        }
      }
    }
    if (keep) ++i;
    else RemoveRecord(i);
  }
  return -1;
}

// Returns whether the claimant is active on this object afterwards. With no record yet, join makes
// it active at once and a call without join leaves it waiting. On an existing record a newcomer
// with join is queued as waiting, and one without join needs a free active place or is refused.
bool ReferenceConductor::RequestEngagement(uint32_t claimant, uint32_t object, bool join, uint32_t now) {
  int32_t r = FindRecord(object, now);
  bool addActive = join;
  if (r < 0) {
    if (records_.size() >= kMaxRecords) return false;
    records_.push_back(Record{});
    records_.back().object = object;
    r = static_cast<int32_t>(records_.size() - 1);
  } else {
    Record& record = records_[r];
    // Past the timeout, active claimants other than the caller lose their place, while waiting
    // ones stay. With 8000 ms and a refresh at 1000 that starts at 9001.
    const bool lapsed = now - record.refresh > timeoutMs_;
    int32_t active = 0, found = -1;
    size_t i = 0;
    while (i < record.claimants.size()) {
      const Claimant entry = record.claimants[i];
      if (!world_.Alive(entry.id) || (entry.id != claimant && !entry.waiting && lapsed)) {
        Remove(record.claimants, i);
        continue;
      }
      if (entry.id == claimant) found = static_cast<int32_t>(i);
      if (!entry.waiting) ++active;
      ++i;
    }
    if (found >= 0) {
      if (record.claimants[found].waiting) {
        if (active >= maxActive_) return false;
        record.claimants[found].waiting = false;
      }
      record.refresh = now;
      return true;
    }
    if (record.claimants.size() >= kMaxClaimants) return false;
    if (!join) {
      if (active >= maxActive_) return false;
      addActive = true;
    } else {
      addActive = false;
    }
  }
  Record& record = records_[r];
  if (addActive) record.refresh = now;
  record.claimants.push_back({claimant, !addActive});
  // A new entry, even a waiting one, ends the claimant's claim on other live objects. The refusals
  // above return earlier and leave the old claim alone.
  for (size_t o = 0; o < records_.size(); ++o) {
    if (o == static_cast<size_t>(r) || !world_.Alive(records_[o].object)) continue;
    std::vector<Claimant>& others = records_[o].claimants;
    for (size_t i = 0; i < others.size(); ++i) {
      if (others[i].id != claimant) continue;
      Remove(others, i);
      break;
    }
  }
  return addActive;
}

// Unlike RequestEngagement this never adds a claimant, applies no timeout and leaves the refresh
// time as it is.
bool ReferenceConductor::TryActivateOn(uint32_t claimant, uint32_t object, uint32_t now) {
  const int32_t r = FindRecord(object, now);
  if (r < 0) return false;
  std::vector<Claimant>& claimants = records_[r].claimants;
  size_t i = 0;
  while (i < claimants.size()) {
    if (world_.Alive(claimants[i].id)) ++i;
    else Remove(claimants, i);
  }
  int32_t active = 0;
  Claimant* mine = nullptr;
  for (Claimant& entry : claimants) {
    if (!entry.waiting) ++active;
    if (entry.id == claimant) mine = &entry;
  }
  if (mine == nullptr) return false;
  if (!mine->waiting) return true;
  if (active >= maxActive_) return false;
  mine->waiting = false;
  return true;
}

// Object 0 means every record, and a negative time stands for the definition's own. With a
// duration of 1.0, a global of 0.3 and a link to a channel of 2.0, a call at 1000 on idle channels
// sets the channel to 2000, the linked one to 3000 and the rest to 1300.
void ReferenceConductor::SetCooldowns(uint32_t object, int32_t channel, float duration, float global, bool skipGlobal,
                                      bool overwrite, uint32_t now) {
  const ReferenceDef* def = FindDef(channel);
  if (def == nullptr && (duration < 0.0f || global < 0.0f)) return;
  for (Record& record : records_) {
    if (object != 0 && !(world_.Alive(record.object) && record.object == object)) continue;
    if (IsKey(channel)) {
      const float d = duration >= 0.0f ? duration : def->duration;
      if (d > 0.0f || overwrite) record.channels[channel].end = d > 0.0f ? After(now, d) : 0;
      if (def != nullptr) {
        for (const int32_t key : def->linked) {
          const ReferenceDef* own = IsKey(key) ? FindDef(key) : nullptr;
          if (own == nullptr) continue;
          const uint32_t until = After(now, own->duration);
          if (until > record.channels[key].end) record.channels[key].end = until;
        }
      }
    }
    if (!skipGlobal) {
      const float g = global >= 0.0f ? global : def->globalDuration;
      if (g > 0.0f || overwrite) {
        const uint32_t until = g > 0.0f ? After(now, g) : 0;
        for (Channel& each : record.channels)
          if (overwrite || until > each.end) each.end = until;
      }
    }
    if (object != 0) return;
  }
}

// Does nothing while another live holder has the channel; a dead or empty holder lets any caller
// through. Later ends are cut to now, on linked channels too, which stops their cooldowns at once.
void ReferenceConductor::ReleaseChannel(uint32_t holder, uint32_t object, int32_t channel, uint32_t now) {
  const int32_t r = FindRecord(object, now);
  const ReferenceDef* def = FindDef(channel);
  if (r < 0 || def == nullptr || !IsKey(channel)) return;
  Record& record = records_[r];
  Channel& released = record.channels[channel];
  if (world_.Alive(released.holder) && released.holder != holder) return;
  released.holder = 0;
  released.flags &= ~(kHeld | kTakeOver);
  if (released.end > now) released.end = now;
  for (const int32_t key : def->linked)
    if (IsKey(key) && FindDef(key) != nullptr && record.channels[key].end > now) record.channels[key].end = now;
}

bool ReferenceConductor::RequestAttackChannel(uint32_t attacker, uint32_t target, int32_t channel, int32_t mode,
                                              bool takeOver, float cooldown, uint32_t now) {
  int32_t r = FindRecord(target, now);
  if (r < 0 && mode != 0) {
    // The result is ignored, since even a waiting attacker leaves a record to keep channel state
    // in. If all 8 records are in use there is none, and the request is granted unrecorded.
    RequestEngagement(attacker, target, false, now);
    r = FindRecord(target, now);
  }
  const ReferenceDef* def = FindDef(channel);
  if (r >= 0 && def != nullptr) {
    Record& record = records_[r];
    if ((def->flags & kRefused) || (IsKey(channel) && record.channels[channel].end > now)) return false;
    for (const int32_t key : def->linked) {
      if (!IsKey(key)) continue;
      const ReferenceDef* own = FindDef(key);
      if ((own != nullptr && (own->flags & kRefused)) || record.channels[key].end > now) return false;
    }
    if (IsKey(channel) && (record.channels[channel].flags & kHeld)) {
      Channel& wanted = record.channels[channel];
      if (!world_.Alive(wanted.holder)) {
        wanted.flags &= ~kHeld;
      } else if (wanted.holder != attacker) {
        if (!(wanted.flags & kTakeOver)) return false;
        const zyn::Vector3& at = world_.positions[target];
        // The attacker must be nearer by more than 150: a holder at 400 loses to an attacker at
        // 200, a holder at 350 does not.
        if (!(PlainDistance(world_.positions[wanted.holder], at) - PlainDistance(world_.positions[attacker], at) > kTakeOverMargin))
          return false;
      }
    }
  }
  if (mode == 0) return true;
  r = FindRecord(target, now);
  if (r < 0 || def == nullptr) return true;
  // A brief take of an unshared channel starts cooldowns and records no holder. A shared one is
  // noted below without the held flag, so it does not block the next attacker.
  if (mode == 2 && !(def->flags & kShared)) {
    SetCooldowns(target, channel, cooldown, -1.0f, false, false, now);
    return true;
  }
  if (!IsKey(channel)) return true;
  Channel& taken = records_[r].channels[channel];
  if (world_.Alive(taken.holder) && taken.holder == attacker && mode == 1) return true;
  taken.flags = static_cast<uint8_t>((taken.flags & ~(kHeld | kTakeOver)) | (mode == 1 ? kHeld : 0) | (takeOver ? kTakeOver : 0));
  taken.holder = attacker;
  return true;
}

// Counts entries as stored: dead or lapsed claimants still count until a request cleans them out.
uint32_t ReferenceConductor::ActiveClaimants() const {
  uint32_t active = 0;
  for (const Record& record : records_)
    for (const Claimant& entry : record.claimants) active += entry.waiting ? 0 : 1;
  return active;
}

}  // namespace conductor_bench
