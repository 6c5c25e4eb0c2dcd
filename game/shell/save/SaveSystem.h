#pragma once
// The game's two saved-state records and what keeps them: checkpoints, the restore after
// a load or for a restart from the checkpoint, the slot information of every save slot,
// the profile buffer and the counters that gameplay adds to the last checkpoint.
//
//   zyn::InitSaveSystem();            // game initialisation, before the storage
//   zyn::ResetSavedState(true);       // a new game
//   zyn::TakeCheckpoint(false);       // gameplay: capture the level into the saved record
//   zyn::RestoreSavedState(false, false);  // restart from the checkpoint
//
// The working record receives captures; the saved record holds the last checkpoint and
// is what a game save stores and a load replaces. Everything here runs on the main thread.

#include <cstdint>

#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSlotInfo.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

/// Bytes of the profile buffer.
constexpr uint32_t kProfileBufferSize = 0x3800;
/// Offset of the marker word in the profile buffer, and of the profile data.
constexpr uint32_t kProfileMarkerOffset = 8;
constexpr uint32_t kProfileDataOffset = 16;
/// Game save slots are 1 .. kMaxGameSlot.
constexpr uint32_t kMaxGameSlot = 99;
/// Units a unit list holds at most (the world's unit slots), and the bytes of each.
constexpr uint32_t kMaxListedUnits = 16;
constexpr uint32_t kUnitListRecordBytes = 136;
/// Deferred per-instance callbacks kept at once.
constexpr uint32_t kMaxDeferredInstanceCallbacks = 64;

/// Creates the records, the profile buffer and the slot information, then resets.
void InitSaveSystem();
/// Frees what InitSaveSystem created (at exit, and between tests).
void ShutdownSaveSystem();
/// Empties both records and starts a new game information; with the profile, clears the
/// profile buffer too. Waits for running saves first. Nothing before InitSaveSystem.
void ResetSavedState(bool withProfile);

/// Adds to the saved record's counter for the statistics record of source.
void AddToSavedCounter(uint32_t value, uint32_t source);
/// Adds to the saved record's value of a listener (by id); a 17th listener is logged
/// and dropped.
void AddListenerValue(uint32_t listenerId, int32_t value);
/// The next of the saved record's pending script entries (24 bytes), null when all are used.
uint8_t* AllocPendingScriptEntry();
/// At the next checkpoint, text becomes the checkpoint name, b the word at 144, a at 148.
void SetDeferredCheckpointName(uint32_t a, uint32_t b, const char* text);

/// Captures the level into the working record and copies it into the saved record;
/// without keep, the instance records then leave the working record.
void TakeCheckpoint(bool keep);
/// Writes the level's entries into the working record.
void CaptureLevelState();
/// Writes version, play time and the others' fields into the working game information.
void FillGameInfo();
/// Updates the current profile slot's information and the working record's copy of it.
void FillSlotInfo();
/// Copies the saved record into the working record and applies it; false (nothing
/// applied) when the record has no marker.
bool RestoreSavedState(bool fromLoad, bool skipApply);
/// Applies the saved record's objectives, base camps, regions and world map (a level
/// load; nothing before InitSaveSystem).
void ApplySavedProgressEntries();
/// Applies the working game information; another version resets the saved state.
void ApplyGameInfo(bool fromLoad);
/// Stores the play time (seconds of the play clock) in the game information.
void StorePlayTime();
void SetSaveFlag64();
bool GetSaveFlag64();
/// The game information's restart flag: a level restart waits.
void SetSaveRestartFlag(bool on);
bool GetSaveRestartFlag();

/// Calls fn(owner, instance, user) now when the instance with the intro id exists, else
/// once it is born; with all 64 entries in use the request is logged and dropped.
using InstanceBornCallback = void (*)(Instance* owner, Instance* born, uintptr_t user);
void RunWhenInstanceExists(Instance* owner, uint32_t id, InstanceBornCallback fn, uintptr_t user);
/// Puts RunWhenInstanceExists in force as the instance layer's birth waits.
void InstallSaveBirthWaits();
/// The instance system tells of a new instance: its waiting callbacks run and are freed.
void OnInstanceBorn(Instance* instance);
/// Frees the owner's waiting callbacks.
void CancelDeferredFor(Instance* owner);

/// Remembers that the instance with the id has been removed.
void MarkInstanceRemoved(uint32_t id);
bool IsInstanceRemoved(uint32_t id);
void SetInstanceRemovedBit(uint32_t id, bool on);
void ClearRemovedBits();

/// Entries of the active record: instance records (types 4 and 5) and placed records
/// (type 5) by instance id, the state (3) and spline (6) records of an instance, the
/// unit list (16) and per-unit entry (19) by key; null when there is none.
uint8_t* FindInstanceRecord(uint32_t id);
uint8_t* FindPlacedRecord(uint32_t id);
uint8_t* FindRecordOfKind3(uint32_t id);
uint8_t* FindPathRecord(uint32_t id);
uint8_t* FindEntryOfType(uint32_t type);
uint8_t* FindUnitListEntry(uint32_t key);
uint8_t* FindEntryByCallback(uint32_t key);
/// Replaces the unit list (type 16) of the key with one of the units loaded now.
void WriteUnitListEntry(uint32_t key);
/// Frees the per-unit entry of the key; false when there was none.
bool FreeEntryByCallback(uint32_t key);

SavedState* GetWorkingRecord();
/// The working record's game information entry, null before the save system is set up.
uint8_t* GetWorkingGameInfo();
SavedState* GetSavedRecord();
/// The record new entries go to.
SavedState* GetActiveRecord();
uint8_t* GetProfileBuffer();
SaveSlotInfo* GetLastCampInfo();
/// The information of slot 0..99; null (and logged) for any other slot.
SaveSlotInfo* GetSlotInfo(uint32_t slot);
/// Hands the profile buffer's data to the current profile.
void ApplyProfileSettings();

}  // namespace zyn
