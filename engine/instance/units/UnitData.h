#pragma once
// A world unit's data as its section file holds it, read in place once the section loader
// has fixed up its pointers: the root record `UnitData` with the unit's header (cells, links
// to neighbour units, origin), settings and contents (placements, portals, emitters, lights,
// IMF models). Only the words the world reads are named; the rest is the packer's choice.
// Unit files are untrusted: CheckUnitData (UnitDataCheck.h) tests every count, index and
// pointer before anything else reads them.
//
//   const auto* unit = static_cast<zyn::UnitData*>(primaryData);
//   const zyn::UnitContents* contents = unit->contents;
//   const zyn::IntroRecord* first = contents->intros.Get()[0];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/CameraSplineData.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/LightDescriptor.h"
#include "engine/instance/units/SceneCellEntry.h"
#include "engine/instance/units/UnitImfRecord.h"
#include "engine/instance/units/UnitLightEntry.h"
#include "engine/instance/units/UnitMovablePart.h"
#include "engine/instance/units/UnitNavigationData.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/instance/units/UnitSoundPropagation.h"
#include "engine/instance/units/UnitVariables.h"
#include "engine/instance/units/WindSourceData.h"
#include "engine/instance/units/WorldSoundObject.h"

namespace zyn {

struct SceneCellGroupRecord;
struct StreamUnit;

/// The version word every unit's data carries.
inline constexpr uint32_t kUnitDataVersion = 0x4C204BE;

/// A vector as stored: x, y, z, w.
struct StoredVector {
  float x, y, z, w;
};
static_assert(sizeof(StoredVector) == 16);

/// A cell's collision item as stored: the placement of a static collision model the unit
/// data holds, in the words of the collision world's static item. When the unit arrives the
/// world places a static item made from it in the collision world and keeps that item's
/// address in `placedItem` (0 in the file) until the unit goes.
struct UnitCollisionItem {
  static constexpr uint16_t kMirrored = 0x1;
  static constexpr uint16_t kTransformed = 0x2;

  float placement[16];               // +0 row-vector matrix, applied when kTransformed
  StoredVector offset;               // +64 the position the model's vertices are relative to
  StoredVector boundsMinimum;        // +80 bounds of the placed model, from the offset
  StoredVector boundsMaximum;        // +96
  Ptr32<const uint8_t> model;        // +112 the collision model record and its arrays
  uint16_t flags;                    // +116 kMirrored, kTransformed
  uint16_t reserved118;
  Ptr32<void> placedItem;            // +120 the world's placed item while the unit is in
  uint32_t reserved124;
};
static_assert(sizeof(UnitCollisionItem) == 128 && offsetof(UnitCollisionItem, offset) == 64);
static_assert(offsetof(UnitCollisionItem, model) == 112 && offsetof(UnitCollisionItem, flags) == 116);
static_assert(offsetof(UnitCollisionItem, placedItem) == 120);

/// A scene cell's user data (96 bytes).
struct CellUserData {
  uint8_t flags;              // +0 bits 0 and 1: hidden; bit 2: +16 of the cell relative to the player start
  uint8_t flags1;             // +1
  uint8_t reserved2[26];
  uint32_t listenerFlags;     // +28 bit 0: clear +56 at registration with the streaming listeners
  uint8_t reserved32[24];
  uint32_t word56;            // +56
  uint8_t reserved60[4];
  uint32_t word64;            // +64
  float float68;              // +68
  uint32_t word72;            // +72
  uint32_t word76;            // +76
  uint32_t word80;            // +80
  uint8_t reserved84[12];
};
static_assert(sizeof(CellUserData) == 96);
static_assert(offsetof(CellUserData, listenerFlags) == 28 && offsetof(CellUserData, word56) == 56);
static_assert(offsetof(CellUserData, word64) == 64 && offsetof(CellUserData, word80) == 80);

/// A scene cell as the unit code reads it (80 bytes).
struct UnitCell {
  static constexpr uint8_t kLinkedWithExterior = 0x1;  // sceneFlags: linked with the exterior both ways

  StoredVector position;               // +0
  StoredVector relativePosition;       // +16 to the player start, for flagged cells
  uint8_t sceneFlags;                  // +32
  uint8_t reserved33[15];
  Ptr32<CellUserData> userData;        // +48 null: the default record
  uint32_t entryCount;                 // +52
  Ptr32<SceneCellEntry> entries;       // +56 the cell's scene entries
  uint8_t reserved60[8];
  uint32_t collisionItemCount;         // +68
  Ptr32<Ptr32<uint8_t>> collisionItems;  // +72 UnitCollisionItem records (position at +64)
  uint8_t reserved76[4];
};
static_assert(sizeof(UnitCell) == 80);
static_assert(offsetof(UnitCell, userData) == 48 && offsetof(UnitCell, collisionItemCount) == 68);
static_assert(offsetof(UnitCell, collisionItems) == 72);
static_assert(offsetof(UnitCell, sceneFlags) == 32 && offsetof(UnitCell, entryCount) == 52);
static_assert(offsetof(UnitCell, entries) == 56);

/// A link to a neighbour unit (256 bytes).
struct UnitLink {
  char unitName[128];              // +0
  int16_t peerSignal;              // +128
  int16_t ownSignal;               // +130 also the id of its portal
  int16_t unitId;                  // +132
  int16_t linkSettingsIndex;       // +134
  uint8_t reserved136[4];
  Ptr32<StreamUnit> neighbour;     // +140 written by the world: the loaded neighbour slot
  StoredVector boxMin;             // +144
  StoredVector boxMax;             // +160
  StoredVector corners[4];         // +176
  StoredVector normal;             // +240
};
static_assert(sizeof(UnitLink) == 256);
static_assert(offsetof(UnitLink, peerSignal) == 128 && offsetof(UnitLink, unitId) == 132);
static_assert(offsetof(UnitLink, linkSettingsIndex) == 134 && offsetof(UnitLink, neighbour) == 140);
static_assert(offsetof(UnitLink, boxMin) == 144 && offsetof(UnitLink, corners) == 176);
static_assert(offsetof(UnitLink, normal) == 240);

/// The record the header's origin points at: the unit's origin, then its portal trees. A
/// portal tree is a collision model over the unit's portals whose triangles carry, at +14,
/// an index into the unit data's portal id table (0xFFFF: no portal).
struct UnitOriginRecord {
  StoredVector origin;             // +0 its z is added to the unit height
  uint8_t reserved16[52];
  uint32_t portalTreeCount;        // +68
  // +72: portalTreeCount 32-bit pointers to the portal trees
};
static_assert(sizeof(UnitOriginRecord) == 72 && offsetof(UnitOriginRecord, portalTreeCount) == 68);
/// Where the origin record's list of portal tree pointers starts.
inline constexpr uint32_t kUnitPortalTreesOffset = 72;

/// The portal trees of a unit's origin record (count 0 without one).
inline const Ptr32<const void>* UnitPortalTrees(const UnitOriginRecord* origin) {
  return reinterpret_cast<const Ptr32<const void>*>(reinterpret_cast<const uint8_t*>(origin) + kUnitPortalTreesOffset);
}

/// The record handed to the scene to build the unit's cell group.
struct UnitHeader {
  uint16_t firstWord;              // +0 non-zero: the first cell is kept apart from the exterior
  int16_t linkCount;               // +2
  Ptr32<UnitLink> links;           // +4
  uint32_t cellCount;              // +8
  Ptr32<Ptr32<UnitCell>> cells;    // +12
  Ptr32<StoredVector> origin;      // +16 null: none; the first field of a UnitOriginRecord
  uint32_t secondEntryCount;       // +20
  Ptr32<SceneCellEntry> secondEntries;  // +24 the description's second list
};
static_assert(sizeof(UnitHeader) == 28);
static_assert(offsetof(UnitHeader, secondEntryCount) == 20 && offsetof(UnitHeader, secondEntries) == 24);
static_assert(offsetof(UnitHeader, links) == 4 && offsetof(UnitHeader, cells) == 12);

/// A variant of a link (20 bytes): the first available one replaces the link's unit.
struct UnitLinkVariant {
  uint16_t unitId;                 // +0
  uint8_t reserved2[2];
  uint16_t peerSignal;             // +4
  uint8_t reserved6[2];
  Ptr32<const char> unitName;      // +8
  uint32_t availabilityArgs[2];    // +12
};
static_assert(sizeof(UnitLinkVariant) == 20);

/// Settings of a link (32 bytes).
struct UnitLinkSettings {
  uint8_t reserved0[2];
  uint16_t unitId;                 // +2
  uint8_t reserved4[16];
  uint16_t flags;                  // +20 bit 0: loaded automatically by the streaming pass
  uint8_t unloadRequest;           // +22
  uint8_t reserved23;
  uint32_t variantCount;           // +24
  Ptr32<UnitLinkVariant> variants; // +28
};
static_assert(sizeof(UnitLinkSettings) == 32);
static_assert(offsetof(UnitLinkSettings, flags) == 20 && offsetof(UnitLinkSettings, variantCount) == 24);

/// A part of the unit (24 bytes).
struct UnitPart {
  Ptr32<const char> name;          // +0
  uint8_t activeAtFirstRegistration;     // +4
  uint8_t requestedAtFirstRegistration;  // +5
  uint8_t reserved6[18];
};
static_assert(sizeof(UnitPart) == 24);

/// The unit-wide settings (the words the world reads).
struct UnitSettings {
  uint32_t dataWord;               // +0 copied into UnitData +8
  uint8_t reserved4[4];
  uint32_t flags;                  // +8 bit 0: default height up; bit 1: open to the exterior; bit 3: distance-activated
  uint32_t environmentCount;       // +12
  Ptr32<uint8_t> environments;     // +16 12 bytes each
  uint8_t fogColour[3];            // +20
  uint8_t reserved23[5];
  uint32_t shadowSplitCount;       // +28
  uint8_t shadowSplitsAbsolute;    // +32
  uint8_t reserved33[3];
  float shadowSplits[4];           // +36
  float fogFar;                    // +52
  float fogFarAlt;                 // +56
  float fogNear;                   // +60
  uint8_t reserved64[36];
  uint32_t actionGraphId;          // +100
  uint8_t reserved104[4];
  uint32_t linkSettingsCount;      // +108 also of the portal blend records
  Ptr32<uint8_t> portalBlends;     // +112 32 bytes each
  uint8_t reserved116[8];
  Ptr32<UnitLinkSettings> linkSettings;  // +124
  uint8_t reserved128[16];
  uint8_t partBlock[3320];         // +144 the default part's environment
  Ptr32<uint8_t> clearedLightGroups;     // +3464
  uint32_t lightEntryCount;        // +3468
  Ptr32<UnitLightEntry> lightEntries;    // +3472 the unit's light table
  uint8_t reserved3476[24];
  Ptr32<UnitPart> parts;           // +3500
  uint8_t reserved3504[4];
  uint32_t partCount;              // +3508
  uint8_t reserved3512[4];
  Ptr32<uint8_t> checkpointGraphs; // +3516 8 bytes each, +4 the graph id
  uint8_t reserved3520[4];
  uint32_t startGraphId;           // +3524
  uint8_t reserved3528[8];
  Ptr32<uint8_t> partFlags;        // +3536 36 bytes each
  uint32_t partFlagCount;          // +3540
  Ptr32<const char> scriptResource;  // +3544 the unit's script resource; null: the default
  uint32_t markupRecordCount;      // +3548
  Ptr32<uint8_t> markupRecords;    // +3552 the unit's markup records (140 bytes each)
  uint8_t reserved3556[16];
  Ptr32<UnitVariableRecord> variables;  // +3572 null: none
  Ptr32<uint8_t> partSettings;     // +3576 3328 bytes each
  uint32_t partSettingsCount;      // +3580
};
static_assert(sizeof(UnitSettings) == 3584);
static_assert(offsetof(UnitSettings, flags) == 8 && offsetof(UnitSettings, fogColour) == 20);
static_assert(offsetof(UnitSettings, shadowSplitCount) == 28 && offsetof(UnitSettings, shadowSplits) == 36);
static_assert(offsetof(UnitSettings, fogFar) == 52 && offsetof(UnitSettings, fogNear) == 60);
static_assert(offsetof(UnitSettings, actionGraphId) == 100 && offsetof(UnitSettings, linkSettingsCount) == 108);
static_assert(offsetof(UnitSettings, portalBlends) == 112 && offsetof(UnitSettings, linkSettings) == 124);
static_assert(offsetof(UnitSettings, partBlock) == 144 && offsetof(UnitSettings, clearedLightGroups) == 3464);
static_assert(offsetof(UnitSettings, parts) == 3500 && offsetof(UnitSettings, partCount) == 3508);
static_assert(offsetof(UnitSettings, checkpointGraphs) == 3516 && offsetof(UnitSettings, startGraphId) == 3524);
static_assert(offsetof(UnitSettings, partFlags) == 3536 && offsetof(UnitSettings, partFlagCount) == 3540);
static_assert(offsetof(UnitSettings, scriptResource) == 3544 && offsetof(UnitSettings, lightEntries) == 3472);
static_assert(offsetof(UnitSettings, variables) == 3572 && offsetof(UnitSettings, partSettings) == 3576);
static_assert(offsetof(UnitSettings, partSettingsCount) == 3580);
static_assert(offsetof(UnitSettings, markupRecordCount) == 3548 && offsetof(UnitSettings, markupRecords) == 3552);

/// A list of cells of one part (16 bytes).
struct PartCellList {
  int32_t part;                    // +0
  uint8_t reserved4[4];
  uint16_t entryCount;             // +8
  uint8_t reserved10[2];
  Ptr32<uint32_t> entries;         // +12 8 bytes each, the first word a cell user-data index
};
static_assert(sizeof(PartCellList) == 16);

/// A named placement marker of the unit (8 bytes): the placement record of `introId` in the
/// unit's intro list gives its position and rotation.
struct UnitPlacementMarker {
  Ptr32<const char> name;          // +0
  uint32_t introId;                // +4 the placement's unique id
};
static_assert(offsetof(UnitPlacementMarker, introId) == 4 && sizeof(UnitPlacementMarker) == 8);

/// Placements, portals, emitters, lights and IMF models (the words the world reads).
struct UnitContents {
  uint8_t reserved0[12];
  uint32_t lightCount;                   // +12
  Ptr32<Ptr32<uint8_t>> lights;          // +16
  uint32_t introCount;                   // +20
  Ptr32<Ptr32<IntroRecord>> intros;      // +24
  uint32_t inlineIntroCount;             // +28
  Ptr32<uint8_t> inlineIntros;           // +32 144-byte records
  uint32_t lightDescriptorCount;         // +36
  Ptr32<Ptr32<LightDescriptor>> lightDescriptors;  // +40 the placed lights registered with the scene
  uint8_t reserved44[24];
  uint32_t portalCount;                  // +68
  Ptr32<UnitPortal> portals;             // +72
  uint8_t reserved76[4];
  Ptr32<CellUserData> cellUserData;      // +80
  uint32_t soundEmitterCount;            // +84
  Ptr32<Ptr32<WorldSoundObject>> soundEmitters;  // +88
  Ptr32<UnitSoundPropagation> soundPropagation;  // +92 null: none
  // The height below which the unit's loose pieces are lost (the project's own place for it):
  // a jointed object's pieces that fall under it are removed.
  uint32_t killHeightGiven;              // +96 0: the unit has no kill height
  float killHeight;                      // +100
  // The unit's navigation meshes and markups (the project's own place for them).
  Ptr32<UnitNavigationData> navigation;  // +104 null: none
  // The unit's named placement markers (the project's own place for them): the menus stand
  // their characters at them by name.
  uint32_t placementMarkerCount;         // +108
  Ptr32<const UnitPlacementMarker> placementMarkers;  // +112
  uint8_t reserved116[28];
  // The unit's AI markers (the project's own place for them), registered by the NPC layer.
  Ptr32<UnitAiData> aiData;              // +144 null: none
  // The unit's winds (the project's own place for them): the wind its instances feel
  // everywhere, the winds of its parts, and the wind volumes placed in it.
  Ptr32<WindSourceData> wind;            // +148 null: none
  uint32_t windPartCount;                // +152
  Ptr32<UnitPartWind> windParts;         // +156
  uint32_t windVolumeCount;              // +160
  Ptr32<UnitWindVolume> windVolumes;     // +164
  uint32_t movablePartCount;             // +168
  Ptr32<UnitMovablePart> movableParts;   // +172
  uint32_t imfCount;                     // +176
  Ptr32<Ptr32<UnitImfRecord>> imfs;      // +180
  // The unit's camera splines (the project's own place for them): a spline camera fetches
  // them by index (GetUnitCameraSpline), which writes the unit into each record it hands out.
  uint32_t cameraSplineCount;            // +184
  Ptr32<CameraSplineData> cameraSplines; // +188 96-byte records
  // The unit's cinematics (the project's own place for them): the stream names scripts load
  // and play by their position in this list.
  uint32_t cinematicCount;               // +192
  Ptr32<Ptr32<const char>> cinematics;   // +196 one zero-terminated name each
  // The region the unit belongs to (the project's own place for it): the key of a game-flow
  // region record; the region manager answers for instances standing in the unit from it.
  uint32_t regionKey;                    // +200 0: no region
  uint16_t partCellListCount;            // +204
  uint8_t reserved206[2];
  Ptr32<PartCellList> partCellLists;     // +208
};
static_assert(sizeof(UnitContents) == 212);
static_assert(offsetof(UnitContents, lightCount) == 12 && offsetof(UnitContents, introCount) == 20);
static_assert(offsetof(UnitContents, inlineIntroCount) == 28 && offsetof(UnitContents, portalCount) == 68);
static_assert(offsetof(UnitContents, lightDescriptors) == 40);
static_assert(offsetof(UnitContents, cellUserData) == 80 && offsetof(UnitContents, soundEmitterCount) == 84);
static_assert(offsetof(UnitContents, imfCount) == 176 && offsetof(UnitContents, imfs) == 180);
static_assert(offsetof(UnitContents, partCellListCount) == 204 && offsetof(UnitContents, partCellLists) == 208);
static_assert(offsetof(UnitContents, soundPropagation) == 92);
static_assert(offsetof(UnitContents, killHeightGiven) == 96 && offsetof(UnitContents, killHeight) == 100);
static_assert(offsetof(UnitContents, navigation) == 104);
static_assert(offsetof(UnitContents, placementMarkerCount) == 108 && offsetof(UnitContents, placementMarkers) == 112);
static_assert(offsetof(UnitContents, cameraSplineCount) == 184 && offsetof(UnitContents, cameraSplines) == 188);
static_assert(offsetof(UnitContents, cinematicCount) == 192 && offsetof(UnitContents, cinematics) == 196);
static_assert(offsetof(UnitContents, regionKey) == 200 && offsetof(UnitContents, aiData) == 144);
static_assert(offsetof(UnitContents, movablePartCount) == 168 && offsetof(UnitContents, movableParts) == 172);
static_assert(offsetof(UnitContents, wind) == 148 && offsetof(UnitContents, windParts) == 156);
static_assert(offsetof(UnitContents, windVolumeCount) == 160 && offsetof(UnitContents, windVolumes) == 164);

/// The root record of a unit's section.
struct UnitData {
  Ptr32<UnitHeader> header;        // +0
  float height;                    // +4 above the origin; 0.0: none
  uint32_t settingsWord;           // +8 from UnitSettings +0 when the file arrives
  Ptr32<uint16_t> portalIds;       // +12 the portal id of each portal tree leaf index, one per portal
  uint32_t version;                // +16 kUnitDataVersion
  // The unit's cell group as the scene loads it (the project's own place for it): the header
  // at +0 is the world's, so the scene's 32-byte group record has a word of its own.
  Ptr32<const SceneCellGroupRecord> cellGroupRecord;  // +20 null: the unit has no cells
  int32_t unitId;                  // +24
  uint8_t reserved28[16];
  Ptr32<UnitSettings> settings;    // +44
  Ptr32<UnitContents> contents;    // +48
  uint8_t reserved52[12];
  StoredVector originOffset;       // +64 subtracted from every position at relocation
};
static_assert(sizeof(UnitData) == 80);
static_assert(offsetof(UnitData, height) == 4 && offsetof(UnitData, settingsWord) == 8);
static_assert(offsetof(UnitData, portalIds) == 12);
static_assert(offsetof(UnitData, version) == 16 && offsetof(UnitData, unitId) == 24);
static_assert(offsetof(UnitData, cellGroupRecord) == 20);
/// Bytes of the scene's cell-group record the unit data points at.
inline constexpr uint32_t kUnitCellGroupRecordBytes = 32;
static_assert(offsetof(UnitData, settings) == 44 && offsetof(UnitData, contents) == 48);
static_assert(offsetof(UnitData, originOffset) == 64);

}  // namespace zyn
