#pragma once
// Writes object section files (one section of type 11 under the object's id) in the loaded
// layout the object table reads (engine/instance/objects/ObjectSectionData.h): the object data, its
// description, models (with their cloth entries), animation list, segment value lists, accessory
// pairs, command list, component definitions (health, damage, collision, physical, the layered
// player's animation set, cloth),
// the animation graph lists and skeleton, and the object's data record, every pointer an
// internal relocation.
//
//   packer::ObjectContents crate{.objectId = 12};
//   crate.models.push_back({.boneCount = 4, .keys = {3, 1}});
//   crate.record = bankBytes;                     // the object's data record, if any
//   std::vector<uint8_t> drm = packer::WriteSectionFile(packer::ObjectSectionFile(crate));

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/components/PortableData.h"
#include "engine/script/natives/world/TriggerShapeDefinition.h"
#include "engine/instance/objects/ObjectNetRecord.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/sound/ContactSounds.h"
#include "game/sound/SoundComponentData.h"
#include "tools/packer/objects/rules/GameRulesWriter.h"
#include "tools/packer/anim/AnimGraphWriter.h"
#include "tools/packer/CameraDataWriter.h"
#include "tools/packer/objects/physics/ClothDefWriter.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/AiControllerWriter.h"
#include "tools/packer/objects/BarkTableWriter.h"
#include "tools/packer/objects/EffectSetWriter.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"
#include "game/physics/collision/BodyParams.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/items/HardAccessoryWriter.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/LootBlockWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"
#include "tools/packer/objects/NpcDataWriter.h"
#include "tools/packer/objects/VehicleRecordWriter.h"
#include "tools/packer/anim/IKSetupWriter.h"
#include "tools/packer/objects/physics/JointDefTableWriter.h"
#include "tools/packer/anim/LayeredAnimSources.h"
#include "tools/packer/objects/physics/ObjectCollisionWriter.h"
#include "tools/packer/units/ProbeDataWriter.h"
#include "tools/packer/archives/SectionFileWriter.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/flags/FlagComponent.h"
#include "tools/packer/objects/combat/ProjectileDataWriter.h"
#include "tools/packer/objects/combat/ShotDataWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace packer {

struct ObjectModelContents {
  bool empty = false;  // the slot holds no model
  uint32_t version = zyn::kObjectModelVersion;
  uint16_t boneCount = 0;  // with bones given, at least their count is written
  std::vector<uint16_t> keys;
  std::vector<SkeletonBoneSource> bones;  // the model's skeleton; empty: none
  uint16_t boneListCount = 0;
  uint16_t extraMatrixCount = 0;
  std::vector<std::array<uint8_t, 3>> segmentRemap;  // {from, to, count}; the end triple is added
  float radius = 0.0f;
  uint32_t flags = 0;
  bool segmentMask = false;  // writes a zeroed bone bit mask
  std::vector<std::array<uint32_t, 5>> boneGeometry;  // size words of bone i's geometry record; none beyond
  std::array<float, 6> bounds = {};       // the model's own box: minimum, then maximum
  std::vector<zyn::BoneBounds> boneBounds;  // bone i's bounds; zeros up to the bone count; empty: none
  ClothModelSource cloth;                   // the model's cloth entry; no pieces: none
  std::vector<zyn::ClothBoneBind> clothBones;  // its bone table (bones, then extra matrices)
  uint32_t renderModelId = 0;                  // the section id of its render mesh; 0: none
};

struct SegmentListContents {
  uint32_t segment = 0;
  std::vector<zyn::SegmentValueRun> items;
};

/// A word inside the data record that names a resource of a section type (its id is in
/// the word); the loader replaces it with the resource's address.
struct RecordResource {
  uint32_t offset;
  uint8_t sectionType;
};

/// The header's "CollideComponent" definition (engine/collision/components/CollideDefinition.h): the
/// collision models and, when given, the collide settings.
struct CollideDefinitionContents {
  ObjectCollisionSource models;
  std::optional<CollideSettingsSource> settings;
};

/// The header's "PhysicalComponent" definition: its flag byte (0x2 may be dynamic, 0x4 starts
/// dynamic) and the body parameters it keeps inline.
struct PhysicalDefinitionContents {
  uint8_t flags = 0;
  zyn::BodyParams body = zyn::kDefaultBodyParams;
};

/// One weighted bone range of a bone set: bones first to last (inclusive) at the weight.
struct BoneRangeSource {
  float weight = 1.0f;
  int16_t first = 0;
  int16_t last = 0;
};

/// Appends a "PhysicalComponent" definition (body parameters, then the flags word); answers
/// its offset.
uint32_t AppendPhysicalDefinition(ByteLayout& out, const PhysicalDefinitionContents& physical);

/// A "DynamicMarkupComponent" block: the end offset and the slope bands.
struct DynamicMarkupContents {
  float endOffset[3] = {};
  std::vector<zyn::MarkupSlopeBand> bands;
};

/// One soft accessory record: the game fills its section and object words.
struct SoftAccessorySource {
  bool pinned = false;
  uint32_t further = 0;
};

struct ObjectContents {
  uint32_t objectId = 0;
  bool description = true;  // false: the object data's first word stays null
  uint32_t flags1 = 0;
  uint32_t flags2 = 0;
  uint16_t objectType = 0;
  uint8_t instanceFlags = 0;
  float valueA = 0.0f;
  float valueB = 0.0f;
  float portalHeight = 0.0f;  // the header's portal test height
  float scale = 1.0f;         // the header's model scale
  float tuning = 60.0f;       // the header's tuning value
  std::vector<ObjectModelContents> models;
  std::vector<uint16_t> animations;  // ids of the animation list's rows; empty: no list
  std::vector<SegmentListContents> segmentLists;
  std::vector<zyn::AccessoryPair> accessories;
  std::vector<uint16_t> commands;  // written as given (end it with 0xFFFF); empty: no list
  std::vector<SectionFileSection> waves;  // wave sections (type 6) and sound resources (type 7) the object's file carries
  std::optional<HealthDataContents> health;        // the header's "HealthComponent" definition
  std::optional<FlammableDataContents> flammable;  // the header's "FlammableComponent" definition
  std::optional<CameraDataSource> camera;          // the header's "CameraComponent" definition
  uint32_t scriptSection = 0;  // the header's "ScriptComponent" definition: the class's script section (0: none)
  std::optional<DamageDefinitionContents> damage;  // the header's "DamageComponent" definition
  std::optional<CollideDefinitionContents> collide;    // the header's "CollideComponent" definition
  std::optional<PhysicalDefinitionContents> physical;  // the header's "PhysicalComponent" definition
  std::optional<IKSetupWriter> ik;  // the header's "IKComponent" definition (the IK set-up)
  std::optional<JointTableSource> joints;  // the header's "PhysicsJointComponent" definition (joint table)
  std::vector<zyn::HardAccessoryDescription> hardAccessories;  // "HardAccessoryComponent"; empty: none
  std::optional<ClothDataSource> cloth;  // the header's "ClothComponent" definition (the cloth data)
  std::optional<zyn::TriggerShapeDefinition> triggerShape;  // the header's "TriggerShape" definition
  std::optional<zyn::PortableData> portable;  // the header's "PortableComponent" definition
  std::optional<zyn::FlagSettings> flag;      // the "FlagComponent" definition's settings
  std::optional<zyn::StoredObjectNetRecord> net;  // the network record the object data points at
  std::optional<SensibleContents> sensible;   // the header's "SensibleComponent" definition
  std::optional<int32_t> team;  // the header's "TeamComponent" definition: its one word, the alliance
  std::optional<WeaponDataContents> weapon;         // the header's "WeaponComponent" definition
  std::optional<ProjectileDataContents> projectile;  // "ProjectileComponent": the projectile block
  std::optional<zyn::AmmunitionData> ammunition;     // "AmmunitionData": the shot record of ammunition
  std::optional<ItemDefinitionContents> item;       // "InventoryMemberComponent": the item definition
  std::optional<InventoryDataContents> inventory;   // "InventoryComponent": the inventory block
  std::optional<InteractBlockContents> interact;    // "InteractComponent": the interact block
  std::optional<LootBlockContents> loot;            // "LootComponent": the loot block
  std::optional<GameRulesContents> rules;           // "GameRulesComponent": a game mode's rules
  std::optional<NpcDataContents> npc;               // "NpcComponent": the NPC's definition
  std::optional<AiControllerSource> aiController;   // "AiControllerComponent": its planner and settings
  std::optional<SquadComponentData> squadComponent;  // "SquadComponent": how the NPC joins or founds squads
  std::optional<DynamicMarkupContents> dynamicMarkup;  // "DynamicMarkupComponent": a run-time traversal line
  std::vector<zyn::SoundComponentDefinition> sounds;  // "SoundComponent": the object's sound list; empty: none
  std::optional<VocalDataSource> vocal;              // "BarkComponent": the speaker's vocal data
  std::optional<zyn::SoundMaterial> soundMaterial;   // "SoundMaterial": its contact sounds and thresholds
  std::vector<AnimStateGraphSource> graphs;  // the regular graphs (slot 0 first); empty: none
  std::vector<SkeletonBoneSource> bones;     // the skeleton's bone records; empty: none
  std::vector<std::vector<BoneRangeSource>> boneRanges;  // the bone sets the graph picks by number
  std::optional<LayeredAnimContents> layered;  // the "AnimComponent" definition (animation set) and its clips
  std::vector<LayeredClipSource> graphClips;   // clips the graph plays (their ids are in `animations`)
  bool hasLodTable = false;        // writes lodTable
  zyn::ObjectLodTable lodTable = {};
  uint16_t focusKey = 0xFFFF;
  uint8_t reflectiveSurface = 0;  // zyn::kReflectiveSurface...: instances draw a reflective surface
  float radius = 0.0f;
  uint32_t transformFlags = 0;            // zyn::kObjectSkeletonBounds
  float boxMargin = 0.0f;                 // grows a static object's bone boxes
  std::array<float, 6> transformBox = {};  // minimum, then maximum
  uint32_t animationFlags = 0;  // the birth keyframe player's layer count and bone tables
  uint16_t defaultAnimation = zyn::kNoDefaultAnimation;  // its first animation-list row
  std::optional<std::array<uint8_t, 4>> skinOverlay;   // the overlay's colour bytes; none: no overlay
  std::optional<EffectSetSource> effectSet;  // the default effect set of its instances; none: no set
  std::vector<SectionFileSection> designSections;  // plain design-data blocks its file carries
  int16_t effectValue = 0;                   // copied into its instances' effects components
  std::vector<EffectResourceSource> effectResources;  // design-data effect resources its file carries
  std::vector<uint16_t> effectList;          // its effect list's commands, the end word added; empty: none
  float instinctHoldTime = 0.0f;             // seconds the instinct overlay holds
  std::vector<SoftAccessorySource> softAccessories;  // its soft accessory records, in order
  std::array<float, 6> skinnedModelBounds = {};      // the source's skinned model: its own box
  uint32_t skinnedRenderModelId = 0;                 // and the section id of its render mesh
  std::vector<zyn::BoneBounds> skinnedBoneBounds;  // and its bones' bounds
  std::vector<zyn::ProbeDefinition> probes;                // the object's probe definitions
  std::vector<std::vector<zyn::ProbeReference>> probeGroups;  // its probe groups; empty: no table
  std::vector<uint8_t> record;     // the object's data record; empty: none
  std::vector<RecordPointer> recordPointers;
  std::vector<RecordResource> recordResources;
  std::vector<std::string> dependencies;  // section files loaded before this one
};

/// The object's section (type 11, id = objectId).
SectionFileSection ObjectSection(const ObjectContents& object);
/// A section file holding the object's section as its primary section, then the animation
/// sections of its layered player's clips and of its graph's clips.
SectionFileContents ObjectSectionFile(const ObjectContents& object);

}  // namespace packer
