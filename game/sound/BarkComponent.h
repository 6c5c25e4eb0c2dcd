#pragma once
// Barks: short spoken lines of game objects. A request passes an arbitration before any sound
// starts (the speaker's current line and its priority, team switches and cull priorities,
// repeat delays per speaker and across speakers, the bark groups); a bark a group blocks may
// wait in a short queue and be retried. While a line plays, a loudness meter on its sound
// drives two instance variables (a level and a talking flag) that the mouth animation reads.
//
//   BarkComponent* voice = zyn::CreateBarkComponent(slot, uniqueId, vocalData);
//   int32_t r = voice->TryPlay(*entry, requester);   // 0 refused, 1 played, 2 queued
//   zyn::PlayInstanceVocal(&line, {tableId, index, false}, instance, -1, nullptr);
//   zyn::UpdateBarkComponents(step);                 // every frame
//
// Main thread only (the meter reads on the kit's mixer thread under the audio lock).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/sound/SoundOwner.h"
#include "game/sound/BarkData.h"
#include "game/sound/BarkTimers.h"

namespace zyn {

class Instance;
class BarkComponent;

/// Results of a play request.
inline constexpr int32_t kBarkRefused = 0;
inline constexpr int32_t kBarkPlayed = 1;
inline constexpr int32_t kBarkQueued = 2;
/// Teams by their game-team value (None, TeamA ... Animal_Aggressive).
inline constexpr uint32_t kBarkTeams = 13;
inline constexpr uint32_t kPendingBarks = 8;
inline constexpr uint32_t kBarkComponentCapacity = 200;
/// The pending-bark result event.
inline constexpr EventId kPendingBarkResultEvent = 0xDB525A2F;

/// Who asked for a bark (opaque but for the instance that hears the pending result).
struct BarkRequester {
  InstanceHandle owner = {0, 0};
};

/// The pending-bark result's payload.
struct PendingBarkResult {
  uint32_t failed;
  const BarkRequester* requester;
  BarkComponent* component;  // null when it was not retried
};

/// A vocal as level logic names it: a bark table, a bark of it, and whether the table is fixed.
struct VocalReference {
  uint32_t tableId = 0;
  uint32_t index = 0;
  bool fixed = false;
};

/// One play of a bark.
struct BarkRecord {
  static constexpr uint32_t kDefaultPriority = 99999;

  const BarkEntry* entry = nullptr;
  InstanceHandle speaker = {0, 0};
  uint32_t priority = kDefaultPriority;
  BarkGameTimer speakerTimer;
  BarkTimer globalTimer;
  const char* name = nullptr;

  /// A record of `entry` by `speaker` started now.
  static BarkRecord Start(const BarkEntry& entry, const Instance* speaker);
};

class BarkComponent final : public ISavableComponent {
 public:
  BarkComponent(Instance& owner, const VocalData* data);
  ~BarkComponent() override;

  /// Arbitrates and plays; a group block with a requester may queue it.
  int32_t TryPlay(const BarkEntry& entry, const BarkRequester* requester);
  /// Plays the data's own bark `index` (object events); true when it played.
  bool PlayBarkByIndex(uint32_t index);
  /// The arbitration alone: 0 refused, 1 allowed, 2 blocked.
  int32_t Arbitrate(const SoundDefinition* key, const BarkRecord& record);
  /// Starts the record's line; false without an owner.
  bool StartBark(const SoundDefinition* key, const BarkRecord& record);
  /// The per-frame step (`step`: 30 Hz frames): the line's end, then the mouth variables.
  void Update(float step);
  /// The line's level (0 without a line or a meter).
  float GetLevel();
  void SetMouthVariables(float level, bool talking);
  void SetForceMeasuring(bool forced);
  /// The measuring events' effects.
  void StartMeasuring() { measuring_ = true; }
  void StopMeasuring();

  Instance* Owner() const { return owner_; }
  SoundHandle& PlayingLine() { return playing_; }
  const BarkRecord& CurrentBark() const { return current_; }
  bool MeterAttached() const { return meterAttached_; }
  bool Measuring() const { return measuring_; }
  uint16_t voiceVariant = 0;

 private:
  class MeasuringListener;
  void EndCurrentBark();

  const VocalData* data_;
  BarkRecord current_;
  SoundHandle playing_;
  bool measuring_ = false;
  bool forced_ = false;
  bool meterAttached_ = false;
  float levelHold_ = 0.0f;
  std::unordered_map<const void*, BarkRecord> speakerHistory_;
  Instance* owner_;
  int16_t attachment_ = -1;
  const BarkTable* registeredTable_ = nullptr;
  std::unique_ptr<EventListener> startListener_;
  std::unique_ptr<EventListener> endListener_;
};

/// The state every bark shares.
struct BarkSystem {
  struct Pending {
    InstanceHandle speaker;
    InstanceHandle requesterInstance;
    uint32_t expiry;
    const BarkRequester* requester;
    const BarkEntry* entry;
  };
  std::unordered_map<const void*, BarkRecord> globalHistory;
  bool teamEnabled[kBarkTeams];
  uint32_t teamCullPriority[kBarkTeams];
  uint32_t pendingCount = 0;
  Pending pending[kPendingBarks];
  std::string status;  // the last refusal's message

  /// Counters for the sound line.
  uint32_t played = 0;
  uint32_t refused = 0;
  uint32_t voiceless = 0;  // of the refused: asked of an instance that has no bark component
  uint32_t queued = 0;
};
BarkSystem& GetBarkSystem();

using BarkComponentStore = SparseArray<BarkComponent, kBarkComponentCapacity>;
/// The array ("BarkComponentArray", its parts " Sparse Array" and " Packed Array").
BarkComponentStore& BarkComponentArray();
/// Null when the pool is full or the slot taken.
BarkComponent* CreateBarkComponent(uint32_t slot, uint32_t uniqueId, const VocalData* data);
void RemoveBarkComponent(uint32_t slot);
/// The instance's own component, or null.
BarkComponent* FindBarkComponent(const Instance* instance);
/// The instance's component; a composite without one: its first section's.
BarkComponent* FindVocalComponent(const Instance* instance);
/// Every component's update, the global history's expiry, then the pending barks.
void UpdateBarkComponents(float step);
/// Level start and unload.
void ResetBarkSystem();
/// Queues a group-blocked bark; false without a speaker, a queue time or room.
bool QueuePendingBark(const BarkEntry& entry, const BarkRequester* requester, float queueTime, Instance* speaker);
void ProcessPendingBarks();
/// 0 refused, 1 played (`out`, when given, then names the line), 2 queued.
int32_t PlayInstanceVocal(SoundHandle* out, const VocalReference* vocal, Instance* instance, int32_t section,
                          const BarkRequester* requester);
/// The team name of a game-team value without its prefix ("???" out of range).
const char* BarkTeamName(int32_t team);

}  // namespace zyn
