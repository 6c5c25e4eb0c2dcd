/*
 * Keeps a list of which instance advertises which profile, and answers which of them a querier can
 * use for a given key. A query first gathers the enabled entries whose key, reach and volume tests
 * pass, then lets each advertiser's script refuse through `denied_`. Entries hold plain pointers,
 * so an advertiser and its profile must outlive their entry. Query results point into the list
 * itself and hold only until entries are added or removed.
 */
#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/InteractVolumes.h"

namespace zyn {

namespace advertise_table {

bool AnswersKey(const AdvertiseProfile& profile, uint32_t key) {
  for (uint32_t i = 0; i < profile.keyCount; ++i)
    if (profile.keys[i] == key) return true;
  return false;
}

bool Named(const AdvertiseProfileEntry& entry, const char* name) {
  // A missing name on either side matches nothing, so unnamed profiles cannot be found or switched
  // by name.
  return name != nullptr && entry.profile->name.Get() != nullptr && std::strcmp(entry.profile->name.Get(), name) == 0;
}

/// The querier's tested points (its first and second model matrices), made once a query.
class TestedPoints {
 public:
  explicit TestedPoints(const Instance& querier) : querier_(querier) {}
  const Vector3& Of(uint32_t pointKind) {
    // Kind 1 has its own slot and other kinds share the first. The matrix is built on first use,
    // so a query that meets no matching volume builds none.
    const uint32_t i = pointKind == 1 ? 1 : 0;
    if (!made_[i]) {
      Matrix frame;
      GetTestedPoint(frame, querier_, pointKind);
      points_[i] = frame.GetTranslation();
      made_[i] = true;
    }
    return points_[i];
  }

 private:
  const Instance& querier_;
  Vector3 points_[2] = {};
  bool made_[2] = {};
};

// Within the reach of the volume's outer zone (squared distances compared).
inline bool WithinReach(const Vector3& at, const Vector3& advertiser, float reach) {
  const float dx = at.x - advertiser.x;
  const float dy = at.y - advertiser.y;
  const float dz = at.z - advertiser.z;
  // The border counts as inside: an offset of (3, 4, 0) with reach 5 compares 25 with 25 and
  // passes.
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

}  // namespace advertise_table

void AdvertiseProfileTable::Add(Instance& advertiser, const AdvertiseProfile* profile) {
  // Bit 0 of the profile's flags decides whether the entry starts enabled: flags 6 start it off, 7
  // on. Duplicates are not checked, and Remove takes out one entry per call.
  entries_.PushBack(AdvertiseProfileEntry{&advertiser, profile, static_cast<uint8_t>(profile->flags & 1u)});
}

void AdvertiseProfileTable::Remove(const Instance& advertiser, const AdvertiseProfile* profile) {
  for (uint32_t i = 0; i < entries_.Count(); ++i) {
    if (entries_[i].advertiser == &advertiser && entries_[i].profile == profile) {
      entries_.EraseAt(i);
      return;
    }
  }
}

void AdvertiseProfileTable::RemoveAdvertiser(const Instance& advertiser) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < entries_.Count(); ++i) {
    // Kept entries slide down in order; `kept` never passes `i`, so no unread entry is
    // overwritten.
    if (entries_[i].advertiser != &advertiser) entries_[kept++] = entries_[i];
  }
  entries_.SetCount(kept);
}

bool AdvertiseProfileTable::Query(Instance& querier, uint32_t key, Array<const AdvertiseProfileEntry*>& out) {
  // The candidates are gathered at the end of `out`, then the denied ones are squeezed out in
  // place: no list of its own to allocate per query.
  const uint32_t first = out.Count();
  advertise_table::TestedPoints points(querier);
  for (const AdvertiseProfileEntry& entry : entries_) {
    // A disabled entry is treated like one without a volume, and the cheap key check spares the
    // rest the distance and volume tests.
    const InteractVolume* volume = entry.enabled != 0 ? entry.profile->volume.Get() : nullptr;
    if (volume == nullptr || !advertise_table::AnswersKey(*entry.profile, key)) continue;
    if (advertise_table::WithinReach(points.Of(volume->pointKind), entry.advertiser->position, GetVolumeReach(*volume)) &&
        PassesVolumeTests(*volume, *entry.advertiser, querier))
      out.PushBack(&entry);
  }
  InteractServices& services = GetInteractServices();
  // Starts at `first`, so whatever the caller already had in `out` stays. If the middle one of
  // three candidates is denied, the third moves into its place and the count drops by one.
  uint32_t kept = first;
  for (uint32_t i = first; i < out.Count(); ++i) {
    const AdvertiseProfileEntry* candidate = out[i];
    // Cleared for each candidate so that one refusal does not carry over to the next. An
    // advertiser without a script is accepted.
    denied_ = 0;
    if (services.HasScript(*candidate->advertiser))
      services.CallScript(*candidate->advertiser, InteractScriptEvent::kAdvertiseQuery, querier,
                          candidate->profile->name.Get());
    if (denied_ == 0) out[kept++] = candidate;
  }
  out.SetCount(kept);
  // Tells whether this query added anything, regardless of earlier contents.
  return kept > first;
}

void AdvertiseProfileTable::SetEnabled(bool enable, const Instance& advertiser, const char* name) {
  for (AdvertiseProfileEntry& entry : entries_) {
    if (entry.advertiser == &advertiser && advertise_table::Named(entry, name)) {
      // Only the first entry with this advertiser and name is switched; no match changes nothing.
      entry.enabled = enable ? 1 : 0;
      return;
    }
  }
}

// Disabled entries are found as well.
const AdvertiseProfile* AdvertiseProfileTable::Find(const Instance& advertiser, const char* name) const {
  for (const AdvertiseProfileEntry& entry : entries_)
    if (entry.advertiser == &advertiser && advertise_table::Named(entry, name)) return entry.profile;
  return nullptr;
}

}  // namespace zyn
