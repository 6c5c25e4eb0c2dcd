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
  return name != nullptr && entry.profile->name.Get() != nullptr && std::strcmp(entry.profile->name.Get(), name) == 0;
}

// In reach of the volume's outer zone, then the volume's tests.
bool InRange(const AdvertiseProfileEntry& entry, const Instance& querier) {
  const InteractVolume& volume = *entry.profile->volume;
  Matrix tested;
  GetTestedPoint(tested, querier, volume.pointKind);
  Vector3 apart = tested.GetTranslation();
  apart.SubAssign(entry.advertiser->position);
  const float reach = GetVolumeReach(volume);
  return apart.LengthSquared() <= reach * reach && PassesVolumeTests(volume, *entry.advertiser, querier);
}

}  // namespace advertise_table

void AdvertiseProfileTable::Add(Instance& advertiser, const AdvertiseProfile* profile) {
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

bool AdvertiseProfileTable::Query(Instance& querier, uint32_t key, Array<const AdvertiseProfileEntry*>& out) {
  Array<const AdvertiseProfileEntry*> candidates;
  for (const AdvertiseProfileEntry& entry : entries_) {
    if (!advertise_table::AnswersKey(*entry.profile, key)) continue;
    if (entry.profile->volume.Get() == nullptr || entry.enabled == 0) continue;
    if (advertise_table::InRange(entry, querier)) candidates.PushBack(&entry);
  }
  InteractServices& services = GetInteractServices();
  bool kept = false;
  for (const AdvertiseProfileEntry* candidate : candidates) {
    denied_ = 0;
    if (services.HasScript(*candidate->advertiser))
      services.CallScript(*candidate->advertiser, InteractScriptEvent::kAdvertiseQuery, querier,
                          candidate->profile->name.Get());
    if (denied_ != 0) continue;
    out.PushBack(candidate);
    kept = true;
  }
  return kept;
}

void AdvertiseProfileTable::SetEnabled(bool enable, const Instance& advertiser, const char* name) {
  for (AdvertiseProfileEntry& entry : entries_) {
    if (entry.advertiser == &advertiser && advertise_table::Named(entry, name)) {
      entry.enabled = enable ? 1 : 0;
      return;
    }
  }
}

const AdvertiseProfile* AdvertiseProfileTable::Find(const Instance& advertiser, const char* name) const {
  for (const AdvertiseProfileEntry& entry : entries_)
    if (entry.advertiser == &advertiser && advertise_table::Named(entry, name)) return entry.profile;
  return nullptr;
}

}  // namespace zyn
