#pragma once
// The player layer as the game notifier reaches it: the table of tracked objects (object
// ids the player's systems follow, each with a mark) and the players with the instance
// each one holds, the markup each one holds (a ledge hung from, a rope climbed) and what
// its own markup is built from. The player character is not built yet: this least layer
// keeps those.
//
//   zyn::GetPlayerLayer().TrackObject(objectId);
//   zyn::Player* player = zyn::GetPlayerLayer().FindPlayerOf(instance);
//   player->markup = &ledge;  player->markupOwner = cart.handle;
//   player->ReleaseMarkupHold();

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/components/DynamicMarkupComponent.h"

namespace zyn {

class Instance;
struct Markup;

/// The link a player keeps to the instance it holds, stands on or hangs from: the instance's
/// handle, whether the link is on, the bone it follows and the object pointer stored with it.
struct PlayerLink {
  InstanceHandle handle{0, 0};  ///< {0, 0}: holds nothing
  bool flag = false;            ///< the link flag
  int32_t bone = -1;            ///< the linked instance's bone the player follows
  Instance* object = nullptr;   ///< the stored object pointer, null for none
};

/// The tagged record a player object holds (the player character's own, family 130): the
/// controller definitions its state control is built from, and the word +16 that is shared.
struct PlayerObjectRecord {
  static constexpr uint16_t kFamily = 130;
  static constexpr uint32_t kMaxControllers = 4;

  ObjectFamilyTag head = {0, kFamily, ObjectFamilyTag::kTag};
  uint16_t unused6 = 0;
  uint32_t controllerCount = 0;                        ///< +8: definitions in the array
  Ptr32<StateControlDefinition> controllerDefinitions = nullptr;  ///< +12: definition i drives controller i
  int32_t sharedWord = 0;                              ///< +16
};
static_assert(offsetof(PlayerObjectRecord, controllerCount) == 8);
static_assert(offsetof(PlayerObjectRecord, controllerDefinitions) == 12);
static_assert(offsetof(PlayerObjectRecord, sharedWord) == 16);
static_assert(sizeof(PlayerObjectRecord) == 20);

/// A player as the notifier and the markup manager see it: its instance, the instance
/// and the markup it holds, and what its own markup is built from.
struct Player {
  /// Lets go of the held markup.
  void ReleaseMarkupHold() {
    markup = nullptr;
    markupOwner = {0, 0};
  }

  Instance* instance = nullptr;
  PlayerLink link;               ///< what it holds, stands on or hangs from
  uint32_t linkedFlagSets = 0;   ///< calls of the held-instance operation with the flag set
  uint32_t linkedFlagClears = 0; ///< ... with it clear
  uint32_t hudOwnerFlags = 0;    ///< its HUD owner's flag word; bit 0 is held while paused
  Markup* markup = nullptr;          ///< the markup it holds, null for none
  InstanceHandle markupOwner{0, 0};  ///< the instance owning that markup; {0, 0}: none
  DynamicMarkupRecord markupRecord;  ///< what its own markup is built from

  /// Adds a source vector of a kind (2: carried motion) to the player's motion.
  void AddSourceVector(const Vector3& vector, int kind);

  /// Control kinds: played on this machine, or remote.
  static constexpr uint8_t kControlLocal = 0;
  static constexpr uint8_t kControlRemote = 1;
  /// Bits of stateWord and of the animated component's flags.
  static constexpr uint32_t kStateStatusScreenAllowed = 1u << 2;
  static constexpr uint32_t kAnimatedLinkBeforePhysics = (1u << 1) | (1u << 2);
  /// Bit of hudOwnerFlags cleared when the debug freeze ends.
  static constexpr uint32_t kHudFrozen = 1u << 1;
  /// The source-vector kind of motion carried by a linked instance.
  static constexpr int kSourceCarriedMotion = 2;

  uint8_t controlKind = kControlLocal;
  int32_t inputDevice = 0;         ///< the device its input comes from
  uint32_t stateWord = 0;          ///< its status flags
  uint32_t animatedFlags = 0;      ///< its animated component's flags
  const float* health = nullptr;   ///< its instance's health value, null without a health component
  uint8_t unfreezeRequested = 0;   ///< its control record asks the debug freeze to end
  InstanceHandle linkFollowed{0, 0};  ///< the link whose placement is kept below
  Vector3 linkPlacement = {};      ///< the linked instance's position when last followed
  Vector3 sourceVector = {};       ///< carried motion added this frame

  /// True when the link flag is set and the link's handle, not all zero, names a live instance.
  bool IsLinkedInstanceValid() const;
  /// Null when the link flag is clear; else the instance the handle names (null when stale).
  Instance* GetLinkedInstance() const;

  Vector3 carriedMotion = {};       ///< the carrier's displacement of it this frame
  float heightMarks[2] = {};        ///< the two heights its movement measures falls from
  Vector3 verticalOffset = {};      ///< its vertical offset
  int32_t statisticsIndex = -1;     ///< its player-info's statistics record, -1 for none
  bool hasPlayerInfo = false;       ///< it has a player-info
  uint32_t notInPlay = 0;           ///< non-zero while the player is not in play
  bool skip = false;                ///< the player list skips it
  const PlayerObjectRecord* record = nullptr;  ///< null: it holds none
};

class PlayerLayer {
 public:
  static constexpr uint32_t kMaxTracked = 32;
  static constexpr uint32_t kMaxPlayers = 4;

  /// Adds a tracked object id (unmarked); false when the table is full.
  bool TrackObject(uint32_t objectId);
  /// Marks every entry with that id.
  void MarkTracked(uint32_t objectId);
  /// Removes every entry with that id.
  void RemoveTracked(uint32_t objectId);
  uint32_t TrackedCount() const { return trackedCount_; }
  /// The mark of the first entry with that id, -1 when there is none.
  int32_t TrackedMark(uint32_t objectId) const;

  /// Adds a player; null when the list is full.
  Player* AddPlayer(Instance* instance);
  /// The player whose instance it is, or null.
  Player* FindPlayerOf(const Instance& instance);
  /// Drops the player whose instance it is, the later ones moving up; nothing for none.
  void RemovePlayerOf(const Instance& instance);
  /// Players in the list, and the one at an index.
  uint32_t PlayerCount() const { return playerCount_; }
  Player& GetPlayer(uint32_t index) { return players_[index]; }
  /// Forgets players and tracked objects.
  void Clear();
  /// Forgets the tracked objects (a level change), keeping the players.
  void ClearTracked() { trackedCount_ = 0; }

 private:
  struct Tracked {
    uint32_t objectId;
    uint8_t mark;
  };
  Tracked tracked_[kMaxTracked] = {};
  uint32_t trackedCount_ = 0;
  Player players_[kMaxPlayers] = {};
  uint32_t playerCount_ = 0;
};

/// The player layer.
PlayerLayer& GetPlayerLayer();

}  // namespace zyn
