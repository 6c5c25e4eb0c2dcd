#pragma once
// What the save code asks of the rest of the game: the network session, the player and
// profile managers, the menus, the world and the sound streams. Those live in later
// subsystems, so they reach the save code through this one interface, installed by the
// game at start-up. The default answers keep the save code working on its own: offline,
// no player, no menus, messages only logged.
//
//   class GameSaveServices : public zyn::SaveServices { ... overrides ... };
//   static GameSaveServices services;
//   zyn::SetSaveServices(&services);

#include <cstdint>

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

/// An instance named by its slot and birth serial; {0, 0} names none.
struct SaveInstanceHandle {
  uint32_t slot;
  uint32_t serial;
};

class SaveServices {
 public:
  virtual ~SaveServices() = default;

  // Session and modes.
  virtual bool IsOffline() { return true; }
  virtual bool IsBenchmarkActive() { return false; }
  virtual bool IsReplayingChapter() { return false; }
  /// The current profile's save slot.
  virtual uint32_t GetCurrentProfileSlot() { return 1; }

  // Player and progression.
  virtual bool HasPlayer() { return false; }
  virtual uint32_t GetPlayerRegion() { return 0; }
  virtual float GetCompletionPercent() { return 0.0f; }
  /// Adds play time to the current profile's total and marks the profile changed.
  virtual void AddProfilePlayTime(uint32_t /*seconds*/) {}
  /// The statistics record that the game information gives for a counter source.
  virtual uint32_t GetStatisticIndex(uint32_t /*source*/) { return 0; }
  /// Adds value to a statistics record's counter (listenerId 0) or listener entry.
  virtual void AddToStatistic(uint32_t /*index*/, uint32_t /*listenerId*/, int32_t /*value*/) {}
  /// The 64-bit play clock in microseconds.
  virtual uint64_t GetPlayClockMicroseconds() { return 0; }
  virtual void SetPlayClockMicroseconds(uint64_t /*microseconds*/) {}

  // Profile manager.
  /// Writes the current profile into the buffer (from its byte 16 on).
  virtual void WriteProfileToBuffer(uint8_t* /*buffer*/, uint32_t /*size*/, bool /*flag*/) {}
  /// Takes a loaded profile buffer (it checks the profile's own version).
  virtual void TakeLoadedProfile(const uint8_t* /*buffer*/, uint32_t /*size*/) {}
  virtual void ResetCurrentProfile() {}

  // Menus and messages.
  /// Shows a localized message by its key.
  virtual void ShowMessage(const char* key);
  /// Asks the profile-error question; the answer goes to SaveLoad::AnswerProfileError.
  virtual void ShowProfileErrorPrompt(const char* key);
  /// Tells the current menu screen that the slot checks are done.
  virtual void NotifySlotChecksDone() {}
  virtual void StartSavingIndicator() {}
  virtual void RequestQuitNow() {}
  virtual void UpdateSoundStreams() {}
  /// Sleeps in the waits for the save system.
  virtual void SleepMs(uint32_t milliseconds);

  // World, instances and game information.
  /// Writes the loaded-unit (2) and, when asked, the per-unit (19) entries.
  virtual void CaptureUnits(SavedState& /*record*/, bool /*withUnitCallbacks*/) {}
  /// The streaming focus id that keys the unit list.
  virtual uint32_t GetStreamingFocusId() { return 0; }
  /// Writes up to capacity loaded and loading units; answers how many.
  virtual uint32_t GetStreamingUnits(SaveStreamingUnit* /*units*/, uint32_t /*capacity*/) { return 0; }
  /// Writes the instance records of every saved instance.
  virtual void WriteAllInstanceRecords(SavedState& /*record*/) {}
  virtual void ApplyUnitList(const uint8_t* /*entry*/) {}
  virtual bool IsCinematicWithPlayerActive() { return false; }
  /// Fills the parts of the game information that belong to others (game-wide word,
  /// spawn record, sound values, language, vibration...).
  virtual void FillGameInfo(uint8_t* /*info*/) {}
  /// Applies those parts back.
  virtual void ApplyGameInfo(const uint8_t* /*info*/, bool /*fromLoad*/) {}
  /// The game-wide start name (empty: none).
  virtual const char* GetStartName() { return ""; }
  virtual void SetStartName(const char* /*name*/) {}
  /// Writes the level data of a game save into the record: the player list block and
  /// count, the 32 region records, the objectives and their count (at most 32).
  virtual void WriteLevelData(SavedStateRecord& /*record*/) {}
  /// Applies the objectives and the region word of a restored record's level data.
  virtual void ApplyLevelData(const SavedStateRecord& /*record*/) {}
  virtual void ReplayPendingScriptEntry(const uint8_t* /*entry*/) {}
  virtual Instance* FindInstanceByIntroID(uint32_t /*id*/) { return nullptr; }
  virtual uint32_t GetInstanceIntroID(Instance* /*instance*/) { return 0; }
  virtual SaveInstanceHandle GetInstanceHandle(Instance* /*instance*/) { return {0, 0}; }
  /// The instance a handle names while it lives, else null.
  virtual Instance* ResolveInstanceHandle(SaveInstanceHandle /*handle*/) { return nullptr; }
};

/// Installs the services (null: the defaults).
void SetSaveServices(SaveServices* services);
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
