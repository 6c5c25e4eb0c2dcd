#pragma once
// What part activation asks of the rest of the world: the unit's part list, the part files
// and the objects of the part's placements, cells, lights, markups, sound emitters, IMF
// models, navigation, spawned instances and the loading wait. Each call is one step of the
// activation manager's sequences, so a fake can log their order. The least services know
// no parts and load nothing; the unit data, the resolver and the subsystems plug in here.
//
//   zyn::UnitPartServicesSlot().Install(worldParts);
//   zyn::ScopedService<zyn::UnitPartServices> use(zyn::UnitPartServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct StreamUnit;
struct UnitImfRecord;

class UnitPartServices {
 public:
  virtual ~UnitPartServices() = default;

  /// The unit's number of parts (its settings); 0 when it names none.
  virtual int32_t GetPartCount(const StreamUnit& unit) = 0;
  /// The part's first-registration flags from the unit's settings.
  virtual bool IsPartInitiallyActive(const StreamUnit& unit, int32_t part) = 0;
  virtual bool IsPartInitiallyRequested(const StreamUnit& unit, int32_t part) = 0;

  /// Requests the part's file (never called for the default part).
  virtual void RequestPartFile(StreamUnit& unit, int32_t part) = 0;
  /// Requests the objects of the part's placements.
  virtual void RequestPartObjects(StreamUnit& unit, int32_t part) = 0;
  /// Releases the part's IMF models and, for a part other than the default, its file;
  /// true when the part file had a request to release.
  virtual bool ReleasePartData(StreamUnit& unit, int32_t part, bool force) = 0;
  /// Drops one use of the objects of the part's placements.
  virtual void ReleasePartObjects(StreamUnit& unit, int32_t part) = 0;
  /// True when every object the part's placements need is resident.
  virtual bool ArePartObjectsLoaded(int32_t unitId, int32_t part) = 0;

  /// Shows or hides the part's cells and sets its part flags (and its lights with
  /// `withLights`).
  virtual void ShowPart(StreamUnit& unit, int32_t part, bool shown, bool withLights) = 0;
  /// The rest of an activation: sound emitters and navigation.
  virtual void StartPart(StreamUnit& unit, int32_t part) = 0;
  /// The rest of a deactivation: sound emitters and navigation.
  virtual void StopPart(StreamUnit& unit, int32_t part) = 0;
  /// Cancels a pending unload of the part's instances (they go at once).
  virtual void CancelPartUnload(int32_t unitId, int32_t part) = 0;
  /// Starts the unload of the part's instances.
  virtual void BeginPartUnload(int32_t unitId, int32_t part) = 0;
  /// A spawned instance of a part going away was queued for removal: an NPC drops what it
  /// holds.
  virtual void OnSpawnRemoved(Instance& instance) = 0;
  /// The IMF model list's refresh at the end of a batch: a drawable (not in full), or a
  /// tree node's render model set up again.
  virtual void RefreshImfModel(UnitImfRecord& record, StreamUnit& unit) = 0;
  virtual void SetUpImfRenderModel(UnitImfRecord& record, StreamUnit& unit) = 0;
  /// After a part changed: players' unit environments and the unit's part settings.
  virtual void OnPartsChanged(StreamUnit& unit) = 0;
  /// A unit leaves: its spawn entries, markups, sound emitters and navigation.
  virtual void ReleaseUnit(StreamUnit& unit) = 0;

  /// One pass of a wait: sleeps 5 ms and runs the shell's loading-wait step.
  virtual void WaitStep() = 0;
  /// Around a pass of part waits: the first wait on a unit in use pauses sound category 0;
  /// the end closes the loading screen and resumes it when it was paused.
  virtual void PauseWaitSound() = 0;
  virtual void EndPartWaits(bool soundPaused) = 0;
};

/// The services in force; the least ones until the world installs its own.
ServiceSlot<UnitPartServices>& UnitPartServicesSlot();

}  // namespace zyn
