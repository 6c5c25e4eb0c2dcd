#pragma once
// The players of the session in registration order, the three alliance sets that group them,
// and the spawn word of the current spawn. Other subsystems find players only through these
// lookups; a lookup that finds nothing answers null.
//
//   zyn::PlayerList& players = zyn::GetPlayerList();        // made on first use
//   zyn::Player* player = players.CreatePlayer(*instance);   // the player family's birth
//   for (uint32_t i = 0; i < players.Count(); ++i) players.At(i).instance ...
//   players.Remove(instance);                                 // destroys the player
//
// The list owns its players; a player also sits in its instance's user data, and whichever
// side destroys it first, the other forgets it. Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
struct PlayerCarryRecord;
struct PlayerFadeCamera;

class PlayerList {
 public:
  /// The alliances of the three sets, in order; other alliances choose the last set.
  static constexpr int32_t kSetAlliances[3] = {4, 5, 0};
  static constexpr int32_t kNoSpawnWord = -1;

  PlayerList() = default;
  ~PlayerList();
  PlayerList(const PlayerList&) = delete;
  PlayerList& operator=(const PlayerList&) = delete;

  /// Constructs the instance's player, stores it as the instance's user data, appends it and
  /// adds it to its alliance set; returns it.
  Player* CreatePlayer(Instance& instance);
  /// Appends a player made elsewhere (owned from now on); returns it.
  Player* Append(Player* player);
  /// Removes the instance's player: out of its alliance set and the instance's user data,
  /// destroyed, the later players moving up; sends "player_instance_removed" by name and
  /// marks the list changed; the other players' senses let go of the instance. Nothing when
  /// the instance has no listed player.
  void Remove(Instance* instance);
  /// Gives the first player of this machine whose instance is not being removed (nor attached
  /// to one that is) view 0; 1, or -1 (nothing changed) without such a player. Run whenever a
  /// player joins or leaves.
  int32_t AssignViews();
  /// Takes the instance (any key) out of every player's senses; a sense target handle that
  /// names it is cleared.
  void RemoveFromSenses(Instance* instance);
  /// Fades each network player nearer the camera than the local player whose upper body
  /// crosses one of the camera's two sight lines (solid again once it does not, or while a
  /// cinematic plays); a changed opacity goes to her drawable and held items
  /// (game/player/views/PlayerFading.cpp).
  void FadeRemotePlayers(const PlayerFadeCamera& camera);
  /// The per-frame unit check (PlayerUnitEntry.cpp): each player whose instance is in
  /// another unit than it was last seen in makes that unit current, runs the unit's entry
  /// behaviour (unless her unit entry is done), hears "evPlayerEnteredNewUnit" and applies
  /// the unit's appearance values; players in list order. An empty list runs the entry
  /// behaviour of the streaming focus's unit with no player. Returns the player count.
  int32_t UpdateUnitEntry();
  /// For each player (PlayerCheckpoints.cpp): the checkpoint object of her current unit,
  /// when live, is bound to the players her character word names (value 1) and counts her
  /// among its users.
  void BindUnitCheckpoints();
  /// Binds a portable to the local players the filter names (0: all; else those whose
  /// character word equals it): each is sent the owner message, the portable is reset once,
  /// then each one's owner notice goes to its script. Nothing for a portable its lock holds.
  void BindPortableToPlayers(Instance& portable, uint8_t value, int32_t filter);
  /// Destroys every player without announcing (a game's teardown).
  void Clear();

  uint32_t Count() const { return players_.Count(); }
  Player& At(uint32_t index) { return *players_[index]; }
  /// The listed player whose instance it is, or null.
  Player* FindPlayerOf(const Instance& instance);
  /// Copies the carry record the first player's instance answers (query 103) into the
  /// checkpoint's; nothing with no player or no answer.
  void SaveFirstPlayerCarryRecord(PlayerCarryRecord* checkpoint);
  /// The player at a list index; null past the end.
  Player* GetPlayer(uint32_t index) const { return index < players_.Count() ? players_[index] : nullptr; }
  /// The player registered under `id` (each joining player gets the next id, from 0 after the
  /// list was cleared); null when none is.
  Player* FindById(int32_t id) const;
  /// The n-th (0-based) player of this machine in list order; null when there are fewer.
  Player* GetLocalPlayer(uint32_t n) const;
  /// Every local player touches the checkpoint: nothing while it is locked (ordered beyond
  /// the saved progress); else each local player quietly activates it, the checkpoint shows
  /// its activation (`activate`, `keepStart`), and its script hears of each local player.
  void TouchCheckpoint(Instance& checkpoint, bool activate, bool keepStart);
  /// The player whose instance is nearest the point in 3D (the earlier of equally near ones);
  /// null for an empty list.
  Player* FindNearestPlayer(const Vector3& point) const;
  /// Players of a control kind.
  uint32_t CountPlayersOfKind(uint32_t controlKind) const;
  /// Writes the list index of each player of the control kind, in order, while fewer than
  /// capacity are written; the number written (0 for a null array).
  uint32_t CollectPlayerIndices(uint32_t* indices, uint32_t capacity, uint32_t controlKind) const;
  /// Cinematic actor id -1: the first player (null for an empty list); otherwise the first
  /// player whose cinematic actor id is the id, else null.
  Player* FindByCineId(int32_t id) const;
  /// Cinematic actor slot 0: the first player (null for an empty list); otherwise the first
  /// player whose cinematic actor slot is the slot, else null.
  Player* FindByCineSlot(int32_t slot) const;
  /// True when the player is in the set of an alliance (4, 5 or 0).
  bool InAllianceSet(const Player& player, int32_t setAlliance) const;

  int32_t spawnWord = kNoSpawnWord;  ///< the spawn word of the latest spawn
  bool changed = false;              ///< a player joined or left since the flag was cleared
  uint32_t unitEntries = 0;          ///< units entered by players (the level-end line)

 private:
  friend class Player;
  // The set an alliance chooses.
  Array<Player*>& SetOf(int32_t alliance);
  // Takes the player out of its instance's user-data list, when it is there.
  static void UnlinkUserData(Player& player);
  // Forgets a player that is being destroyed elsewhere.
  void Forget(Player* player);

  Array<Player*> players_;
  Array<Player*> allianceSets_[3];
  int32_t nextPlayerId_ = 0;
};

/// The player list, made on first use.
PlayerList& GetPlayerList();

/// The current unit of the player bound to the first local participant of slot 0; -1 when
/// there is none or it has no player (PlayerUnitEntry.cpp).
int32_t GetFirstLocalPlayerUnit();

}  // namespace zyn
