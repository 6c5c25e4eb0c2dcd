#pragma once
// What the world handle values ask of the loaded level: the cell and portal tables of stream
// units and the scene's cell and portal states (subsystem 17), markups (subsystem 3), object
// streaming and births, the units' planner volumes and jump helpers and their navigation
// links (subsystem 14), the sound system's reverb (subsystem 21) and the screen fade
// channels (subsystem 20). Records are handed out as addresses inside the loaded unit data,
// which the values keep as 32-bit words. The least services have no loaded unit, no markup,
// no object and do nothing.
//
//   zyn::ScopedService<zyn::ScriptWorldHandles> use(zyn::ScriptWorldHandlesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ScriptObject;

class ScriptWorldHandles {
 public:
  virtual ~ScriptWorldHandles() = default;
  /// The unit's 160-byte cell record at the index (its first 16-bit word is the scene cell
  /// id); null when the unit is not loaded or the index lies past its cell table.
  virtual const uint8_t* UnitCell(int32_t unitId, uint32_t index) = 0;
  /// The unit's 32-byte portal record at the index; null as for cells.
  virtual const uint8_t* UnitPortal(int32_t unitId, uint32_t index) = 0;
  /// Sets the enabled state of the scene cell with the id (nothing when the scene has none).
  virtual void SetSceneCellEnabled(uint16_t cellId, bool enabled) = 0;
  /// The scene cell's enabled state; false when the scene has no such cell.
  virtual bool IsSceneCellEnabled(uint16_t cellId) = 0;
  virtual void SetPortalOpen(const uint8_t* portal, bool open) = 0;
  virtual bool IsPortalOpen(const uint8_t* portal) = 0;

  /// The markup of the id: global (owner 0) or under the owner intro id; null when none.
  virtual void* FindMarkup(uint32_t markupId, uint32_t ownerIntroId) = 0;
  /// Enables or disables a markup (the caller checks the network role).
  virtual void SetMarkupEnabled(void* markup, bool enabled) = 0;
  virtual bool IsMarkupActive(void* markup) = 0;
  /// The instance a markup belongs to; null for a markup of the level.
  virtual Instance* MarkupInstance(void* markup) = 0;
  /// True as network host or without a network session.
  virtual bool MayChangeMarkups() = 0;

  /// Object streaming: load request, waiting for the reads, release of the request.
  virtual void LoadObject(uint32_t objectId) = 0;
  virtual void SyncFiles() = 0;
  virtual void ReleaseObject(uint32_t objectId) = 0;
  /// The object's resident record state; -1 when it is not resident.
  virtual int32_t ObjectResidentState(uint32_t objectId) = 0;
  /// The resident object's name, or null.
  virtual const char* ObjectName(uint32_t objectId) = 0;
  /// Births the object attached under (or in the unit of) the holder's instance; its script
  /// object, or null.
  virtual ScriptObject* BirthObjectAttached(uint32_t objectId, ScriptObject* parent) = 0;
  virtual ScriptObject* BirthObjectInUnit(uint32_t objectId, ScriptObject* parent) = 0;

  /// The unit's 80-byte planner-volume record at the index; null when not loaded or past the count.
  virtual const uint8_t* UnitPlannerVolume(int32_t unitId, uint32_t index) = 0;
  /// The unit's jump-helper record at the index; null as above.
  virtual const uint8_t* UnitJumpHelper(int32_t unitId, uint32_t index) = 0;
  /// Enables or disables the navigation links registered for the helper (at most two).
  virtual void SetJumpHelperLinks(const uint8_t* helper, bool enabled) = 0;

  /// Copies a 60-byte reverb parameter block into the current reverb settings, marked changed.
  virtual void ApplyReverb(const uint8_t* parameters) = 0;
  /// Fades a screen channel (0-11) to a percent over frames (one frame or less: at once).
  virtual void SetFadeChannelTarget(int32_t channel, float percent, int32_t frames) = 0;
};

ServiceSlot<ScriptWorldHandles>& ScriptWorldHandlesSlot();
/// ScriptWorldHandlesSlot().Get(): never null.
ScriptWorldHandles& GetScriptWorldHandles();

}  // namespace zyn
