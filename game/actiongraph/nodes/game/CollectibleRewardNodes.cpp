// Nodes that hand out and announce collectible rewards: one chooses a collectible of a set to
// give (the first or a random one not yet collected, or one by index), the other announces a
// found collectible on the HUD with its texts, its set's count and its audio, shows it in the
// HUD's viewer and tells its extra information.
//
// The collectibles are those of the global UI information's catalogue (UiInfo): a set is a
// category of a kind in a game table (0 single-player, 1 multiplayer; the current one is 0
// offline and 1 in a session), and her collection progress is her record's collectible flags.
//
//   384 RewardsChooseCollectibleNode   385 RewardsCollectibleUIMessengerNode

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/random/Random.h"
#include "engine/file/LocalizedText.h"
#include "engine/sound/SoundOwner.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/game/CollectibleNodeSupport.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/progression/CollectionProgress.h"
#include "game/player/progression/UiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/hud/HudCollectibleViewer.h"

namespace zyn::nodes {
namespace rewards {

inline constexpr uint32_t kKinds = UiInfo::kKinds;
inline constexpr uint32_t kTables = 2;

/// The current game table: single-player offline, multiplayer in a session.
inline uint32_t CurrentTable() { return NetManagerBase::IsOffline() ? UiInfo::kSinglePlayer : UiInfo::kMultiplayer; }

/// The progress of a player's record, when she has one.
inline bool HasProgress(const Player* player) { return player != nullptr && collectibles::FlagsOf(*player) != nullptr; }

}  // namespace rewards

/// Chooses a collectible of the set its data names for the kind and source table: the first
/// not yet collected (mode 0), the one at an index (mode 1) or a random one not yet collected
/// (mode 2), and sends its id.
class RewardsChooseCollectibleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 64;
  enum Mode : int32_t { kFirstUncollected = 0, kByIndex = 1, kRandomUncollected = 2 };
  enum Input : uint32_t { kChoose = 0, kPlayer = 1, kIndex = 2 };
  enum Output : uint32_t { kChosen = 0, kNone = 1, kNewId = 2, kCollectedId = 3 };
  static constexpr uint16_t kNoSet = 0xFFFF;
  static constexpr int32_t kNoIndex = -1;
  /// Offsets of the set ids (16-bit) and the indexes (32-bit) of kind 0 in each table; the
  /// other kinds follow.
  static constexpr uint32_t kSetIdsAt[rewards::kTables] = {24, 44};
  static constexpr uint32_t kIndexesAt[rewards::kTables] = {32, 52};

  RewardsChooseCollectibleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, Read<int32_t>(data, 12) == kByIndex ? 3 : 2, 4),
        mode_(Read<int32_t>(data, 12)),
        kind_(Read<uint32_t>(data, 16)),
        table_(Read<uint32_t>(data, 20)) {
    BindSignalInput(kChoose);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
    if (mode_ == kByIndex) BindIntInput(kIndex, &index_, Read<int32_t>(data, 8));
    if (kind_ < rewards::kKinds && table_ < rewards::kTables) {
      set_ = Read<uint16_t>(data, kSetIdsAt[table_] + kind_ * sizeof(uint16_t));
      dataIndex_ = Read<int32_t>(data, kIndexesAt[table_] + kind_ * sizeof(int32_t));
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kChoose) || set_ == kNoSet) return;
    const bool indexConnected = mode_ == kByIndex && inputs[kIndex].IsConnected();
    if (mode_ == kByIndex && !indexConnected && dataIndex_ == kNoIndex) return;
    const bool offline = NetManagerBase::IsOffline();
    const Player* player = offline ? collectibles::PlayerOf(Resolve(*this, player_)) : nullptr;
    const CollectibleFlags* flags = rewards::HasProgress(player) ? collectibles::FlagsOf(*player) : nullptr;
    if (mode_ == kByIndex) {
      ChooseByIndex(offline, flags, indexConnected ? index_ : dataIndex_);
      return;
    }
    // The uncollected choices need her single-player progress.
    if (table_ != UiInfo::kSinglePlayer || !offline || flags == nullptr) return;
    if (mode_ == kFirstUncollected) ChooseUncollected(CollectionProgress(*flags), 1);
    if (mode_ == kRandomUncollected) {
      const uint32_t uncollected = CountUncollected(CollectionProgress(*flags));
      ChooseUncollected(CollectionProgress(*flags), uncollected > 0 ? static_cast<int32_t>(RandomIntInRange(1, uncollected)) : 0);
    }
  }

 private:
  const UiCollectible* Entry(int32_t index) const {
    return UiInfo::Current().GetItem(kind_, set_, index, table_);
  }
  uint32_t Count() const { return UiInfo::Current().GetCategoryItemCount(kind_, set_, table_); }

  uint32_t CountUncollected(const CollectionProgress& progress) const {
    uint32_t uncollected = 0;
    for (uint32_t i = 0; i < Count(); ++i) {
      const UiCollectible* entry = Entry(static_cast<int32_t>(i));
      if (entry != nullptr && !progress.IsCollected(entry->Id())) ++uncollected;
    }
    return uncollected;
  }

  // The nth uncollected record of the set (from 1): output 0 and its id; output 1 without one.
  void ChooseUncollected(const CollectionProgress& progress, int32_t nth) {
    for (uint32_t i = 0; i < Count() && nth > 0; ++i) {
      const UiCollectible* entry = Entry(static_cast<int32_t>(i));
      if (entry == nullptr || progress.IsCollected(entry->Id()) || --nth > 0) continue;
      Signal(*this, kChosen);
      SendUnsigned(*this, kNewId, entry->Id());
      return;
    }
    Signal(*this, kNone);
  }

  void ChooseByIndex(bool offline, const CollectibleFlags* flags, int32_t index) {
    if (table_ != (offline ? UiInfo::kSinglePlayer : UiInfo::kMultiplayer)) return;
    if (table_ == UiInfo::kSinglePlayer && flags == nullptr) return;
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return;
    const UiCollectible* entry = Entry(index);
    if (entry == nullptr) return;
    if (table_ == UiInfo::kMultiplayer || !CollectionProgress(*flags).IsCollected(entry->Id())) {
      Signal(*this, kChosen);
      SendUnsigned(*this, kNewId, entry->Id());
    } else {
      Signal(*this, kNone);
      SendUnsigned(*this, kCollectedId, entry->Id());
    }
  }

  int32_t mode_;
  uint32_t kind_;
  uint32_t table_;
  uint16_t set_ = kNoSet;
  int32_t dataIndex_ = kNoIndex;
  int32_t index_ = kNoIndex;
  AGInstanceRef player_;
};

/// Announces a found collectible on the player's HUD (its kind, texts, the count of its set and
/// the set's status), plays its audio and follows it to its end, shows it in the HUD's viewer,
/// tells its extra information, and ends the announcement.
class RewardsCollectibleUIMessengerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  enum Input : uint32_t { kAnnounce = 0, kDone = 1, kView = 2, kExtraInfo = 3, kPlayer = 4, kCollectible = 5 };
  enum Output : uint32_t { kAnnounced = 0, kEnded = 1, kViewed = 2, kAudioStarted = 3, kAudioFinishing = 4, kSetComplete = 5 };
  /// The HUD's type names of the kinds.
  static constexpr const char* kKindNames[rewards::kKinds] = {"relic", "diary", "drelm"};
  /// The audio's state when it reports that it is finishing.
  static constexpr uint8_t kSoundFinishing = 4;
  /// Stop reasons: the announcement is done; the node goes away.
  static constexpr int32_t kStopDone = 4;
  static constexpr int32_t kStopDestroyed = 6;

  RewardsCollectibleUIMessengerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 6), quiet_(Flag(data, 8)) {
    BindSignalInput(kAnnounce);
    BindSignalInput(kDone);
    BindSignalInput(kView);
    BindSignalInput(kExtraInfo);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(kCollectible, &collectibleId_, Read<uint32_t>(data, 4));
  }
  ~RewardsCollectibleUIMessengerNode() override {
    if (SoundOwner* audio = audio_.Get()) audio->Stop(kStopDestroyed);
    audio_.Reset();
  }
  RewardsCollectibleUIMessengerNode(const RewardsCollectibleUIMessengerNode&) = delete;
  RewardsCollectibleUIMessengerNode& operator=(const RewardsCollectibleUIMessengerNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason == kActivateUpdate) FollowAudio();
    if (reason == kActivateInputWritten) Handle();
  }

 private:
  void Handle() {
    Instance* instance = Resolve(*this, player_);
    Player* player = collectibles::PlayerOf(instance);
    if (player == nullptr) return;
    const bool announce = Written(*this, kAnnounce);
    const bool view = Written(*this, kView);
    const bool extra = Written(*this, kExtraInfo);
    int32_t set = UiInfo::kNone;
    const UiCollectible* item = nullptr;
    if (announce || view || extra) {
      item = UiInfo::Current().FindItemById(collectibleId_, rewards::CurrentTable(), &set);
      if (item == nullptr) return;
    }
    if (announce || view) {
      const uint32_t kind = static_cast<uint32_t>(item->kind);
      const uint32_t table = rewards::CurrentTable();
      const uint32_t total = UiInfo::Current().GetCategoryItemCount(kind, set, table);
      const CollectibleFlags* flags = collectibles::FlagsOf(*player);
      const uint32_t found = flags != nullptr ? CollectionProgress(*flags).CountFound(set, kind, table) : 1;
      SendBool(*this, kSetComplete, found >= total);
      if (announce) Announce(*instance, *item, set, found, total);
    }
    if (announce && !view && !quiet_) StartAudio(*item);
    if (view) {
      GetHudCollectibleViewer().ShowCollectible(IntroIdOfInstance(instance), static_cast<uint32_t>(item->kind), collectibleId_);
      Signal(*this, kViewed);
    }
    if (Written(*this, kDone) && !announce && !view) End(*instance);
    if (extra) TellExtraInfo(*instance, *item);
    if (announce) Signal(*this, kAnnounced);
  }

  void Announce(Instance& player, const UiCollectible& item, int32_t set, uint32_t found, uint32_t total) {
    const uint32_t kind = static_cast<uint32_t>(item.kind);
    Send(player, "uiplus_collectable_type", AGValue::String(kind < rewards::kKinds ? kKindNames[kind] : ""));
    if (!quiet_) {
      Send(player, "uiplus_collectable_desc", AGValue::String(Localized(item.descriptionId)));
      Send(player, "uiplus_collectible_has_extra_info", AGValue::Bool(item.extraInfoId != 0));
      Send(player, "uiplus_collectable_found", AGValue::String(Localized(item.nameId)));
    }
    Send(player, "uiplus_collectable_count", AGValue::Int(static_cast<int32_t>(found)));
    Send(player, "uiplus_collectable_total", AGValue::Int(static_cast<int32_t>(total)));
    Send(player, "uiplus_collectible_set_status", AGValue::String(GetMenuManagerImpl().LocalizeString(StatusKey(found, total))));
    Send(player, "uiplus_collectible_set_updated",
         AGValue::String(UiInfo::Current().GetCategoryName(kind, set, rewards::CurrentTable())));
  }

  static const char* StatusKey(uint32_t found, uint32_t total) {
    if (found < total) return found == 1 ? "collectible_set_started" : "collectible_set_updated";
    return total < 2 ? "collectible_set_found" : "collectible_set_complete";
  }

  // A live audio is marked playing again; a new one starts (sound id 0: the record has none).
  void StartAudio(const UiCollectible& item) {
    if (audio_.Get() == nullptr && item.soundId != 0) PlaySoundById(&audio_, item.soundId);
    if (audio_.Get() == nullptr) return;
    playing_ = true;
    finishing_ = false;
    Signal(*this, kAudioStarted);
    StartUpdates();
  }

  void FollowAudio() {
    SoundOwner* audio = audio_.Get();
    if (audio == nullptr) {
      audio_.Reset();
      StopUpdates();
      Finishing();
      return;
    }
    if (audio->GetState() == kSoundFinishing) {
      Finishing();
      return;
    }
    Instance* player = Resolve(*this, player_);
    if (player == nullptr || !GetHudCollectibleViewer().TakeAudioToggleRequest(IntroIdOfInstance(player))) return;
    playing_ = !playing_;
    Send(*player, "uiplus_collectable_audio_state", AGValue::Bool(playing_));
    // A paused owner is frozen: its graph waits where it is.
    if (playing_) {
      audio->Unfreeze();
    } else {
      audio->params.flags |= kSoundOwnerFrozen;
    }
  }

  void Finishing() {
    if (finishing_) return;
    finishing_ = true;
    Signal(*this, kAudioFinishing);
  }

  void End(Instance& player) {
    Send(player, "uiplus_collectable_done");
    Signal(*this, kEnded);
    if (SoundOwner* audio = audio_.Get()) audio->Stop(kStopDone);
  }

  void TellExtraInfo(Instance& player, const UiCollectible& item) {
    Send(player, "uiplus_collectible_extra_info_title", AGValue::String(""));
    Send(player, "uiplus_collectible_extra_info_desc", AGValue::String(Localized(item.extraInfoId)));
    Send(player, "uiplus_collectible_extra_info_found");
  }

  static const char* Localized(uint16_t id) {
    const char* text = GetLocalizedString(id);
    return text != nullptr ? text : "";
  }

  void Send(Instance& player, const char* event, AGValue value) const {
    if (EventManager* events = GetEventManager())
      events->BroadcastByName(event, &player, static_cast<int32_t>(sizeof value), &value, GetOwnerInstanceId());
    value.Release();
  }
  void Send(Instance& player, const char* event) const {
    if (EventManager* events = GetEventManager()) events->BroadcastByName(event, &player, 0, nullptr, GetOwnerInstanceId());
  }

  bool quiet_;
  uint32_t collectibleId_ = 0;
  AGInstanceRef player_;
  SoundHandle audio_;
  bool playing_ = false;
  bool finishing_ = false;
};

namespace {

const int32_t kCollectibleRewardsRegistered[] = {
    Add<RewardsChooseCollectibleNode>(384),
    Add<RewardsCollectibleUIMessengerNode>(385),
};

}  // namespace

}  // namespace zyn::nodes
