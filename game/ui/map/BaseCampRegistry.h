#pragma once
// The base-camp registry: the run-time state of every camp of the game-flow data (undiscovered,
// discovered, charted) with the current and the forward base camp. Built when the game-flow
// data is loaded, its states reset for a new game, saved into and restored from every saved
// state (BaseCampSaveBlock.h), cleared when the game's data goes. The registry in force by
// default is BaseCampRegistryImpl.
//
//   zyn::GetBaseCampRegistry().Build({flow->camps.Get(), flow->campCount});
//   if (const zyn::BaseCampEntry* camp = zyn::GetBaseCampRegistry().FindEntry(id)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/ui/map/BaseCampEntry.h"

namespace zyn {

class BaseCampRegistry {
 public:
  virtual ~BaseCampRegistry() = default;
  /// One entry per camp record, in table order; the table is kept for the lookups by number.
  virtual void Build(CampTable table) = 0;
  /// Deletes every entry and forgets the table.
  virtual void Clear() = 0;
  /// Every camp's state back to 0; the current and forward base camps stay.
  virtual void ResetStates() = 0;

  /// The camp record of that campsite number; null without one or without a table.
  virtual const CampRecord* FindCampRecordByNumber(int32_t campsiteNumber) = 0;
  /// The entry of that camp id; null when none.
  virtual BaseCampEntry* FindEntry(uint32_t campId) = 0;
  virtual uint32_t EntryCount() = 0;

  // The current and the forward base camp (0: none), set by the campsite data node.
  virtual uint32_t CurrentBaseCamp() = 0;
  virtual void SetCurrentBaseCamp(uint32_t campId) = 0;
  virtual uint32_t ForwardBaseCamp() = 0;
  virtual void SetForwardBaseCamp(uint32_t campId) = 0;

  // The save block (BaseCampSaveBlock.h).
  virtual uint32_t GetSavedSize() = 0;
  /// Fills a block of that many bytes; the pool's block head is left to the pool.
  virtual void Save(uint8_t* block, uint32_t bytes) = 0;
  /// False, changing nothing, for a block whose count its bytes cannot hold.
  virtual bool Load(const uint8_t* block, uint32_t bytes) = 0;
};

/// The slot of the base-camp registry.
ServiceSlot<BaseCampRegistry>& BaseCampRegistrySlot();
/// The base-camp registry in force; never null.
BaseCampRegistry& GetBaseCampRegistry();
/// Clears the registry in force.
inline void ClearBaseCampRegistry() { GetBaseCampRegistry().Clear(); }

}  // namespace zyn
