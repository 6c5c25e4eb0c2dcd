#pragma once
// Lays out a unit's data as the world reads it in place: the root record first, then the
// header with its links and cells, the settings with link settings and parts, and the
// contents with intros, IMF records, portals and part cell lists. Fixtures of linked units
// name each other in their links.
//
//   packer::UnitSource unit;
//   unit.unitId = 10;
//   unit.links.push_back({.unitName = "camp_b", .unitId = 11, .ownSignal = 1, .peerSignal = 2});
//   packer::ByteLayout data = packer::LayOutUnitData(unit);   // root record at offset 0

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/packer/CameraDataWriter.h"
#include "tools/packer/CameraShakeWriter.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/graphs/ActionGraphWriter.h"
#include "tools/packer/models/ImfModelEntryWriter.h"
#include "tools/packer/units/CameraSplineWriter.h"
#include "tools/packer/units/CellGroupWriter.h"
#include "tools/packer/units/UnitEnvironmentWriter.h"
#include "tools/packer/units/UnitLightsWriter.h"
#include "tools/packer/units/UnitMarkupWriter.h"
#include "tools/packer/units/UnitMovablePartsWriter.h"
#include "tools/packer/units/UnitRecordsWriter.h"
#include "tools/packer/units/UnitSceneEntriesWriter.h"
#include "tools/packer/units/UnitSoundObjectsWriter.h"
#include "tools/packer/units/UnitAiDataWriter.h"
#include "tools/packer/units/UnitNavigationWriter.h"
#include "tools/packer/units/UnitWindWriter.h"
#include "tools/packer/script/VariableListWriter.h"
#include "tools/packer/units/StaticItemBuilder.h"

namespace packer {

struct UnitLinkSource {
  std::string unitName;
  int16_t unitId = 0;
  int16_t ownSignal = 0;
  int16_t peerSignal = 0;
  int16_t linkSettingsIndex = -1;
  float signalPosition[3] = {};  // the portal box's minimum corner, where the units meet
  float corners[4][3] = {};      // the portal's four corners
  float boxMax[3] = {};          // the portal box's maximum corner
  float normal[3] = {};          // the portal plane's unit normal
};

/// A portal of the unit: the opening of the link whose own signal is `id`.
struct UnitPortalSource {
  uint16_t id = 0;
  uint32_t flags = 0;  // bit 0 dynamic, bit 1 not linked, bits 2-3 mode
  uint32_t sceneWord = 0;
};

/// An opening of the unit's portal tree: its four corners and the id of its portal. The
/// tree holds each opening as two triangles facing each way, so a segment crossing it from
/// either side hits it.
struct PortalOpeningSource {
  float corners[4][3] = {};
  uint16_t portalId = 0;
};

/// A unit downloadable content may put behind a link instead.
struct UnitLinkVariantSource {
  uint16_t unitId = 0;
  uint16_t peerSignal = 0;
  std::string unitName = {};
  uint32_t availabilityArgs[2] = {};
};

struct UnitLinkSettingsSource {
  uint16_t unitId = 0;
  uint16_t flags = 0;  // bit 0: loaded automatically
  std::vector<UnitLinkVariantSource> variants = {};
  float blendDistance = 0.0f;  // how near its portal the neighbour's environment blends in
};

struct UnitPartSource {
  std::string name;
  bool activeAtFirstRegistration = false;
  bool requestedAtFirstRegistration = false;
};

/// The cells (by index) that belong to one part.
struct PartCellsSource {
  int32_t part = 0;
  std::vector<uint32_t> cells;
};

/// A graph the unit's file carries as a design-data block, from data/graphs/FILE.graph.txt.
struct UnitGraphSource {
  uint32_t resourceId = 0;
  std::string file;
  ActionGraphSource graph;
};

/// A camera data record the unit's file carries as a design-data block under its id.
struct UnitCameraDataSource {
  uint32_t resourceId = 0;
  CameraDataSource camera;
};

/// A camera-shake record the unit's file carries as a design-data block under its id.
struct UnitCameraShakeSource {
  uint32_t resourceId = 0;
  CameraShakeSource shake;
};

/// A texture the unit's file carries as a render-resource section under its id, its "PCD9"
/// bytes written from data/textures/FILE.texture.txt.
struct UnitTextureSource {
  uint32_t resourceId = 0;
  std::string file;
  std::vector<uint8_t> bytes;
};

/// A named placement marker: the name and the unique id of the unit's placement it stands for.
struct PlacementMarkerSource {
  std::string name;
  uint32_t introId = 0;
};

struct UnitSource {
  int32_t unitId = 0;
  uint32_t version = 0x4C204BE;
  float height = 0.0f;
  float originOffset[3] = {};
  uint32_t settingsFlags = 0;
  float fogNear = 0.0f, fogFar = 0.0f;
  uint8_t fogColour[3] = {};
  // The name of the unit's script class (the settings' script resource); empty: none, the
  // game's default unit script serves.
  std::string scriptResource;
  std::vector<UnitLinkSource> links;
  std::vector<UnitLinkSettingsSource> linkSettings;
  uint32_t cellCount = 0;  // cells at the origin; cell i's user data is record i of the contents
  // The first cell's collision items: static collision models and their placements.
  std::vector<StaticItemSource> cellCollision = {};
  std::vector<PartCellsSource> partCells;
  std::vector<UnitPartSource> parts;
  std::vector<IntroSource> intros;
  // The unit's variable record: its default lists (also its current ones); none without.
  std::optional<VariableListSource> variables;
  std::optional<std::vector<VariableValueSource>> values;
  std::vector<ImfSource> imfs;
  std::vector<UnitPortalSource> portals;
  // The openings of the unit's one portal tree (with the origin record and the portal id
  // table it needs); no tree without.
  std::vector<PortalOpeningSource> portalOpenings = {};
  // Placed lights by their unit light reference word (unit id, index << 16), then the
  // fuller placed lights.
  std::vector<uint32_t> lightEntries = {};
  std::vector<PlacedLightSource> placedLights = {};
  std::vector<LightDescriptorSource> lightDescriptors = {};
  std::vector<UnitLightEntrySource> unitLights = {};  // the settings' light table
  UnitEnvironmentSource environment = {};
  std::vector<UnitMarkupSource> markups = {};  // the settings' markup records
  std::vector<MovablePartSource> movableParts = {};  // cells and IMF models placements carry
  std::vector<SoundObjectSource> soundObjects = {};  // world sound objects with their triggers
  SoundPropagationSource soundPropagation = {};       // zones and link portals (none by default)
  std::vector<CameraSplineSource> cameraSplines = {}; // the contents' camera-spline table
  std::vector<std::string> cinematics = {};           // the contents' cinematic list, by position
  std::vector<PlacementMarkerSource> placementMarkers = {};  // named placement markers
  uint32_t regionKey = 0;                             // the region the unit belongs to (0: none)
  UnitWindsSource winds = {};                         // its own wind, its parts' winds, its wind volumes
  UnitAiSource ai = {};                               // its AI markers (no block without)
  UnitNavigationSource navigation = {};               // its meshes and markups (no block without)
  bool killHeightGiven = false;                       // the unit's kill height (none by default)
  float killHeight = 0.0f;
  std::vector<UnitCameraDataSource> cameraData = {};   // camera data blocks pushed by id
  std::vector<UnitCameraShakeSource> cameraShakes = {}; // camera-shake blocks started by id
  // The scene description's entries by cell index, its second list and its first word.
  std::vector<std::vector<SceneEntrySource>> cellEntries = {};
  std::vector<SceneEntrySource> secondEntries = {};
  uint16_t headerFirstWord = 0;
  // The unit's graphs (design-data sections of its file); the first is the unit's own graph
  // (the settings' action graph id), the others its sub-graphs.
  std::vector<UnitGraphSource> graphs = {};
  // The unit's textures (render-resource sections of its file).
  std::vector<UnitTextureSource> textures = {};
  // The unit's cell group for the scene; none without cells.
  CellGroupSource sceneCells = {};
  // The level model entries the unit's IMF records name (shader library data entries of its
  // file), and the files its file waits for (the render models those entries draw).
  std::vector<ImfModelEntrySource> imfModels = {};
  std::vector<std::string> dependencies = {};
};

/// The unit's data with its root record at offset 0.
ByteLayout LayOutUnitData(const UnitSource& unit);

}  // namespace packer
