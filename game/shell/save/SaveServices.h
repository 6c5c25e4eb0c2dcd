#pragma once
// What the save code asks of the rest of the game: the network session, the player and
// profile managers, the menus, the world and the sound streams. Those live in later
// subsystems, so they reach the save code through this one interface. The slot holds the
// least default (LeastSaveServices: offline, no player, no menus, messages only logged)
// until the game installs its own at start-up; tests put a fake in force for a scope.
//
//   static GameSaveServices services;                 // the game's, at start-up
//   zyn::SaveServicesSlot().Install(services);
//   FakeSaveServices fake;                            // a test
//   zyn::ScopedService<zyn::SaveServices> use(zyn::SaveServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class SavedState;
struct SavedStateRecord;
class Instance;  // an object of the instance system

/// A loaded or loading world unit, for the unit list of a checkpoint.
struct SaveStreamingUnit {
  uint32_t unitId;
  bool loading;
  const char* name;
};

/// An instance named by its handle {slot index, unique id}; {0, 0} names none.
struct SaveInstanceHandle {
  uint32_t slotIndex;
  uint32_t uniqueId;
};

class SaveServices {
 public:
  virtual ~SaveServices() = default;

  // Session and modes.
  virtual bool IsOffline() = 0;
  virtual bool IsBenchmarkActive() = 0;
  virtual bool IsReplayingChapter() = 0;
  /// The current profile's save slot.
  virtual uint32_t GetCurrentProfileSlot() = 0;

  // Player and progression.
  virtual bool HasPlayer() = 0;
  virtual uint32_t GetPlayerRegion() = 0;
  virtual float GetCompletionPercent() = 0;
  /// Adds play time to the current profile's total and marks the profile changed.
  virtual void AddProfilePlayTime(uint32_t seconds) = 0;
  /// The statistics record that the game information gives for a counter source.
  virtual uint32_t GetStatisticIndex(uint32_t source) = 0;
  /// Adds value to a statistics record's counter (listenerId 0) or listener entry.
  virtual void AddToStatistic(uint32_t index, uint32_t listenerId, int32_t value) = 0;
  /// The 64-bit play clock in microseconds.
  virtual uint64_t GetPlayClockMicroseconds() = 0;
  virtual void SetPlayClockMicroseconds(uint64_t microseconds) = 0;

  // Profile manager.
  /// Writes the current profile into the buffer (from its byte 16 on).
  virtual void WriteProfileToBuffer(uint8_t* buffer, uint32_t size, bool flag) = 0;
  /// Takes a loaded profile buffer (it checks the profile's own version).
  virtual void TakeLoadedProfile(const uint8_t* buffer, uint32_t size) = 0;
  virtual void ResetCurrentProfile() = 0;

  // Menus and messages.
  /// Shows a localized message by its key.
  virtual void ShowMessage(const char* key) = 0;
  /// Asks the profile-error question; the answer goes to SaveLoad::AnswerProfileError.
  virtual void ShowProfileErrorPrompt(const char* key) = 0;
  /// Tells the current menu screen that the slot checks are done.
  virtual void NotifySlotChecksDone() = 0;
  /// Tells the current menu screen that a save, load or delete has finished (failed ones
  /// too), so that what it shows of the saves is read again.
  virtual void NotifySaveOperationDone() = 0;
  virtual void StartSavingIndicator() = 0;
  virtual void RequestQuitNow() = 0;
  virtual void UpdateSoundStreams() = 0;
  /// Sleeps in the waits for the save system.
  virtual void SleepMs(uint32_t milliseconds) = 0;

  // World, instances and game information.
  /// Writes the loaded-unit (2) and, when asked, the per-unit (19) entries.
  virtual void CaptureUnits(SavedState& record, bool withUnitCallbacks) = 0;
  /// The streaming focus id that keys the unit list.
  virtual uint32_t GetStreamingFocusId() = 0;
  /// Writes up to capacity loaded and loading units; answers how many.
  virtual uint32_t GetStreamingUnits(SaveStreamingUnit* units, uint32_t capacity) = 0;
  /// Writes the instance records of every saved instance.
  virtual void WriteAllInstanceRecords(SavedState& record) = 0;
  virtual void ApplyUnitList(const uint8_t* entry) = 0;
  virtual bool IsCinematicWithPlayerActive() = 0;
  /// Fills the parts of the game information that belong to others (game-wide word,
  /// spawn record, sound values, language, vibration...).
  virtual void FillGameInfo(uint8_t* info) = 0;
  /// Applies those parts back.
  virtual void ApplyGameInfo(const uint8_t* info, bool fromLoad) = 0;
  /// The game-wide start name (empty: none).
  virtual const char* GetStartName() = 0;
  virtual void SetStartName(const char* name) = 0;
  /// Writes the level data of a game save into the record: the player list block and
  /// count, the 32 region records, the objectives and their count (at most 32).
  virtual void WriteLevelData(SavedStateRecord& record) = 0;
  /// Applies the objectives and the region word of a restored record's level data.
  virtual void ApplyLevelData(const SavedStateRecord& record) = 0;
  virtual void ReplayPendingScriptEntry(const uint8_t* entry) = 0;
  virtual Instance* FindInstanceByIntroID(uint32_t id) = 0;
  virtual uint32_t GetInstanceIntroID(Instance* instance) = 0;
  virtual SaveInstanceHandle GetInstanceHandle(Instance* instance) = 0;
  /// The instance a handle names while it lives, else null.
  virtual Instance* ResolveInstanceHandle(SaveInstanceHandle handle) = 0;
};

/// The slot of the services: the least default until the game installs its own.
ServiceSlot<SaveServices>& SaveServicesSlot();
/// The services in force (SaveServicesSlot().Get()); never null.
SaveServices& GetSaveServices();

/// The owner of the entries of one type (script variables, unit activation, objectives,
/// regions, players, base camps, world map): sizes, fills and applies them.
class SaveEntryOwner {
 public:
  virtual ~SaveEntryOwner() = default;
  /// Bytes the entry needs now, header included.
  virtual uint32_t GetEntryBytes(uint32_t type) = 0;
  /// Fills a new entry of that many bytes (the header is written).
  virtual void WriteEntry(uint32_t type, uint8_t* entry, uint32_t bytes) = 0;
  /// Applies an entry of a restored record.
  virtual void ApplyEntry(uint32_t type, const uint8_t* entry, uint32_t bytes) = 0;
};

/// Registers the owner of the entries of a type (8..11, 13..15, 17, 18; null removes).
void RegisterSaveEntryOwner(uint32_t type, SaveEntryOwner* owner);
SaveEntryOwner* GetSaveEntryOwner(uint32_t type);

}  // namespace zyn
