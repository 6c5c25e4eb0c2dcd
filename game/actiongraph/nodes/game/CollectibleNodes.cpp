// Nodes of the collectible and reward flow: giving and testing collectibles (with the model
// of a given collectible loaded and shown on the player), giving the loot of a container,
// unlocking and testing the bonus content of the player's profile, and turning the
// collectible viewer's subject.
//
//   373 AGPlayerGiveLootNode          374 AGPlayerGiveCollectibleNode   375 AGPlayerHasCollectibleNode
//   376 AGPlayerUnlockContentNode     377 AGPlayerHasContentUnlockedNode
//   483 AGRotateCollectible

#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/actiongraph/nodes/game/CollectibleNodeSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/interact/LootComponent.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/CollectibleTable.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/render/CollectibleViewer.h"

namespace zyn::nodes {
namespace collectibles {

/// The statistics of the profile's single-player set that count found collectibles of kinds
/// 0 and 1.
inline constexpr uint32_t kKindZeroStatistic = 27;
inline constexpr uint32_t kKindOneStatistic = 30;
/// Bonus content ids: one profile byte each below kContentCount; kAlwaysUnlocked always is.
inline constexpr uint32_t kContentCount = 512;

/// The collectible bytes of the player's record (bit 0 found, bit 1 seen), or null.
inline uint8_t* CollectibleBytes(const Player& player) {
  CollectibleFlags* flags = FlagsOf(player);
  return flags != nullptr ? flags->flags : nullptr;
}

/// Whether the content id counts as unlocked in the profile (0xFFFF always, 512 and up never).
inline bool IsUnlocked(const PlayerProfile& profile, uint32_t id) {
  if (id == PlayerProfile::kAlwaysUnlocked) return true;
  return id < kContentCount && profile.IsContentUnlocked(id);
}

/// True when every member of the entry's group is found (an entry without group stands alone).
inline bool GroupComplete(const CollectibleEntry& entry, int32_t index, const uint8_t* bytes) {
  const CollectibleGroup* group = GetCollectibleTable().FindGroup(entry.group);
  if (group == nullptr) return (bytes[index] & CollectibleTable::kFound) != 0;
  for (uint32_t i = 0; i < group->count && i < CollectibleGroup::kMostMembers; ++i)
    if ((bytes[group->members[i]] & CollectibleTable::kFound) == 0) return false;
  return true;
}

/// The region the player stands in; kNoRegion without one (or without a region manager).
inline int32_t RegionOf(const Player& player) {
  CollectibleRegions* regions = CollectibleRegions::GetInstance();
  return regions != nullptr && player.instance != nullptr ? regions->GetInstanceRegion(*player.instance)
                                                          : CollectibleRegions::kNoRegion;
}

/// Counts a newly found collectible in the player's region and profile statistics.
inline void CountFound(Player& player, const CollectibleEntry& entry, int32_t region) {
  CollectibleRegions* regions = CollectibleRegions::GetInstance();
  const CollectibleGroup* group = GetCollectibleTable().FindGroup(entry.group);
  const bool regionCounts = entry.regionCounts != 0 && (entry.kind != 1 || group == nullptr || group->flag == 0);
  if (regionCounts && regions != nullptr && region != CollectibleRegions::kNoRegion) regions->AddCollectedCount(region, entry.kind);
  if (entry.kind > 1) return;
  PlayerProfile* profile = player.GetProfile();
  PlayerProfileData* data = profile != nullptr ? profile->GetProfileData() : nullptr;
  if (data == nullptr) return;
  int32_t& statistic = data->set0.values[entry.kind == 0 ? kKindZeroStatistic : kKindOneStatistic];
  statistic = static_cast<int32_t>(static_cast<uint32_t>(statistic) + 1u);
  data->set0.changed = 1;
}

}  // namespace collectibles

/// Gives a collectible to the player; in full mode loads its model once given and shows it
/// on the player.
class AGPlayerGiveCollectibleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr int32_t kFullMode = 0;
  enum LoadState : uint8_t { kNone, kLoading, kLoaded };

  AGPlayerGiveCollectibleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 6),
        full_(Read<int32_t>(data, 12) == kFullMode),
        unlinkedIndex_(Read<int32_t>(data, 16)) {
    if (!full_) ResizePorts(4, 3);
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &index_, Read<uint32_t>(data, 4));
    BindSignalInput(3);
    BindSignalInput(4);
    BindBoolInput(5, &showModel_, Flag(data, 8));
  }
  ~AGPlayerGiveCollectibleNode() override { Remove(false); }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      OnUpdate();
      return;
    }
    if (reason != kActivateInputWritten) return;
    const int32_t index = Index();
    if (index < 0 || index >= CollectibleTable::kCount) return;
    if (Written(*this, 3)) MarkSeen(index);
    if (full_ && Written(*this, 4)) Remove(true);
    if (Written(*this, 0)) Give(index);
    if (full_ && Written(*this, 5) && showModel_ != 0 && load_ == kLoaded) ShowModel();
  }

 private:
  using Listener = NodeEventListener<AGPlayerGiveCollectibleNode>;

  // The collectible is input 2 when a link feeds it, else the record's own.
  int32_t Index() const { return inputs[2].IsConnected() ? static_cast<int32_t>(index_) : unlinkedIndex_; }
  Player* TargetPlayer() { return collectibles::PlayerOf(Resolve(*this, player_)); }

  void MarkSeen(int32_t index) {
    Player* player = TargetPlayer();
    uint8_t* bytes = player != nullptr ? collectibles::CollectibleBytes(*player) : nullptr;
    if (bytes == nullptr || GetCollectibleTable().Find(index) == nullptr) return;
    if ((bytes[index] & CollectibleTable::kSeen) != 0) return;
    bytes[index] |= CollectibleTable::kSeen;
    Signal(*this, 2);
  }

  // Offline only: in a session the network player gives it, which is not built.
  void Give(int32_t index) {
    Player* player = TargetPlayer();
    if (player == nullptr || !NetManagerBase::IsOffline()) return;
    CollectibleFlags* flags = collectibles::FlagsOf(*player);
    const CollectibleEntry* entry = GetCollectibleTable().Find(index);
    if (flags == nullptr || entry == nullptr) return;
    listener_.reset();
    listener_ = std::make_unique<Listener>("OnGiveCollectible", player->instance->uniqueId, *this,
                                           &AGPlayerGiveCollectibleNode::OnGiven);
    const bool newlyFound = !flags->Has(index);
    if (newlyFound) flags->Give(index);
    const int32_t payload = index;
    if (EventManager* events = GetEventManager())
      events->SendByName("OnGiveCollectible", player->instance, sizeof payload, &payload, 0);
    const int32_t region = collectibles::RegionOf(*player);
    if (newlyFound) collectibles::CountFound(*player, *entry, region);
  }

  // The player has the collectible: the group's news, then (full mode) its model.
  void OnGiven() {
    const int32_t index = Index();
    if (index < 0 || index >= CollectibleTable::kCount) return;
    Player* player = TargetPlayer();
    const uint8_t* bytes = player != nullptr ? collectibles::CollectibleBytes(*player) : nullptr;
    const CollectibleEntry* entry = GetCollectibleTable().Find(index);
    if (bytes == nullptr || entry == nullptr || (bytes[index] & CollectibleTable::kFound) == 0) return;
    if (collectibles::GroupComplete(*entry, index, bytes)) Signal(*this, 1);
    if (!full_) {
      Signal(*this, 0);
      return;
    }
    if (load_ != kNone || entry->objectId == 0) return;
    objectId_ = entry->objectId;
    LoadObject(objectId_);
    load_ = kLoading;
    StartUpdates();
  }

  void OnUpdate() {
    if (!full_ || load_ != kLoading) {
      StopUpdates();
      return;
    }
    if (IsObjectResident(objectId_) == nullptr || GetLoadedObjectData(objectId_) == nullptr) return;
    Signal(*this, 0);
    load_ = kLoaded;
    if (showModel_ != 0) ShowModel();
    StopUpdates();
  }

  void ShowModel() {
    if (Resolve(*this, model_) != nullptr) return;
    Instance* player = Resolve(*this, player_);
    ObjectRecord* record = FindObjectRecord(objectId_);
    if (player == nullptr || record == nullptr || GetLoadedObjectData(objectId_) == nullptr) return;
    Instance* model = BirthObjectInstanceAttached(player, &record->facts, 0, true, true, nullptr);
    if (model == nullptr) return;
    model_.introId = model->uniqueId;
    model_.cached = model->handle;
    Signal(*this, 3);
    SendUnsigned(*this, 4, model->uniqueId);
  }

  // Lets go of the model (its instance removed, its object released) and the listener.
  void Remove(bool report) {
    if (load_ != kNone) {
      if (model_.introId != 0) {
        if (Instance* model = Resolve(*this, model_)) QueueInstanceRemoval(*model);
        model_ = {};
      }
      ReleaseObject(objectId_);
      load_ = kNone;
      if (report) Signal(*this, 5);
    }
    listener_.reset();
  }

  bool full_;
  int32_t unlinkedIndex_;
  AGInstanceRef player_;
  uint32_t index_ = 0;
  uint8_t showModel_ = 0;
  LoadState load_ = kNone;
  uint32_t objectId_ = 0;
  AGInstanceRef model_;
  std::unique_ptr<Listener> listener_;
};

/// Tests whether the player has found a collectible, and whether she has seen it.
class AGPlayerHasCollectibleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  AGPlayerHasCollectibleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), unlinkedIndex_(Read<int32_t>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &index_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const int32_t index = inputs[2].IsConnected() ? static_cast<int32_t>(index_) : unlinkedIndex_;
    Player* player = collectibles::PlayerOf(Resolve(*this, player_));
    const uint8_t* bytes = player != nullptr ? collectibles::CollectibleBytes(*player) : nullptr;
    if (bytes == nullptr || index < 0 || index >= CollectibleTable::kCount) return;
    Signal(*this, (bytes[index] & CollectibleTable::kFound) != 0 ? 0 : 1);
    SendBool(*this, 2, (bytes[index] & CollectibleTable::kSeen) != 0);
  }

 private:
  int32_t unlinkedIndex_;
  AGInstanceRef player_;
  uint32_t index_ = 0;
};

/// Unlocks a piece of bonus content in the player's profile and tells her HUD.
class AGPlayerUnlockContentNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  static constexpr int32_t kCharacter = 1;
  static constexpr int32_t kVideo = 2;

  AGPlayerUnlockContentNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), kind_(Read<int32_t>(data, 4)), id_(Read<uint16_t>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Player* player = collectibles::PlayerOf(Resolve(*this, player_));
    PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr;
    if (profile == nullptr || collectibles::IsUnlocked(*profile, id_) || id_ >= collectibles::kContentCount) return;
    profile->UnlockContent(id_);
    AGValue kind = AGValue::String(kind_ == kCharacter ? "character" : kind_ == kVideo ? "video" : "concept_art");
    if (EventManager* events = GetEventManager()) events->SendByName("uiplus_notify", player->instance, sizeof kind, &kind, 0);
    kind.Release();
    Signal(*this, 0);
  }

 private:
  int32_t kind_;
  uint32_t id_;
  AGInstanceRef player_;
};

/// Tests whether a piece of bonus content is unlocked in the player's profile (the current
/// user's when the instance is no player).
class AGPlayerHasContentUnlockedNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;

  AGPlayerHasContentUnlockedNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), defaultId_(Read<uint16_t>(data, 8)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &id_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const uint32_t id = Written(*this, 2) ? id_ : defaultId_;
    Player* player = collectibles::PlayerOf(Resolve(*this, player_));
    PlayerProfile* profile = player != nullptr ? player->GetProfile() : PlayerProfileManager::FindCurrentProfile();
    if (profile == nullptr) return;
    Signal(*this, collectibles::IsUnlocked(*profile, id) ? 0 : 1);
  }

 private:
  uint32_t defaultId_;
  AGInstanceRef player_;
  uint32_t id_ = 0;
};

/// Hands a loot container's items to the player (input 0), or asks whether she could take any
/// (input 1).
class AGPlayerGiveLootNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;

  AGPlayerGiveLootNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 3), notice_(Flag(data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &container_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(3, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || (!Written(*this, 0) && !Written(*this, 1))) return;
    Instance* player = Resolve(*this, player_);
    if (collectibles::PlayerOf(player) == nullptr) return;
    LootComponent* loot = FindLootComponent(Resolve(*this, container_));
    if (loot == nullptr) return;
    // Input 1 only asks whether the player could take something: the loot stays where it is.
    const bool testOnly = !Written(*this, 0);
    const bool given = loot->GiveTo(player, testOnly, false, !testOnly && notice_);
    SendBool(*this, 1, given);
    SendBool(*this, 2, !loot->HasLoot());
    Signal(*this, 0);
  }

 private:
  bool notice_;
  AGInstanceRef container_;
  AGInstanceRef player_;
};

/// Turns the collectible viewer's subject by yaw and pitch steps within limits (degrees).
class AGRotateCollectible final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr float kSmallestStep = 0.001f;
  static constexpr float kFullTurn = 360.0f;
  static constexpr float kPi = 3.14159265f;
  static constexpr float kHalfTurn = 180.0f;

  AGRotateCollectible(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 0) {
    BindFloatInput(0, &yawStep_, 0.0f);
    BindFloatInput(1, &pitchStep_, 0.0f);
    BindFloatInput(2, &yawMin_, Read<float>(data, 0));
    BindFloatInput(3, &yawMax_, Read<float>(data, 4));
    BindFloatInput(4, &pitchMin_, Read<float>(data, 8));
    BindFloatInput(5, &pitchMax_, Read<float>(data, 12));
    BindSignalInput(6);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 6)) {
      yaw_ = pitch_ = yawStep_ = pitchStep_ = 0.0f;
    } else if (Written(*this, 0) || Written(*this, 1)) {
      Turn(&yaw_, Written(*this, 0) ? yawStep_ : 0.0f, yawMin_, yawMax_);
      Turn(&pitch_, Written(*this, 1) ? pitchStep_ : 0.0f, pitchMin_, pitchMax_);
    } else {
      return;
    }
    GetCollectibleViewer().SetRotation(yaw_ * kPi / kHalfTurn, pitch_ * kPi / kHalfTurn);
  }

 private:
  static void Turn(float* angle, float step, float least, float most) {
    if (step > kSmallestStep && *angle + step > most) {
      *angle = most;
    } else if (step < -kSmallestStep && *angle + step < least) {
      *angle = least;
    } else if (step > kSmallestStep || step < -kSmallestStep) {
      *angle += step;
      if (*angle > kFullTurn) *angle -= kFullTurn;
      if (*angle < -kFullTurn) *angle += kFullTurn;
    }
  }

  float yawStep_ = 0.0f;
  float pitchStep_ = 0.0f;
  float yawMin_ = 0.0f;
  float yawMax_ = 0.0f;
  float pitchMin_ = 0.0f;
  float pitchMax_ = 0.0f;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

namespace {

const int32_t kCollectibleRegistered[] = {
    Add<AGPlayerGiveLootNode>(373),          Add<AGPlayerGiveCollectibleNode>(374),
    Add<AGPlayerHasCollectibleNode>(375),    Add<AGPlayerUnlockContentNode>(376),
    Add<AGPlayerHasContentUnlockedNode>(377), Add<AGRotateCollectible>(483),
};

}  // namespace

}  // namespace zyn::nodes
