/*
 * Lays out a game object as one section with its relocations and gathers it with the sections it
 * uses into a section file. ObjectSectionFile calls ObjectSection, which reserves the object's
 * header record in a ByteLayout and appends the blocks it points at; WriteDescription adds models,
 * animations and component entries on the way. The helpers share that one growing layout and pass
 * byte offsets, because appending can move the bytes and make an address stale. Point notes which
 * word refers to which offset, and those pairs become the section's internal relocations once the
 * layout is complete.
 */
#include "tools/packer/archives/ObjectFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/camera/CameraData.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "engine/resource/SectionFormat.h"
#include "engine/script/ScriptComponentRecords.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/physics/RigidbodyComponent.h"

#include "engine/core/skinning/SkeletonSegment.h"
#include "game/sound/BarkData.h"
#include "tools/packer/objects/PlacedFamilySources.h"

namespace packer {
namespace {

using zyn::ObjectDescription;
using zyn::ObjectSectionData;

// A table of one 4-byte word per model comes first, then each model's record followed by its own
// lists. Returns the table's offset for the caller to point at.
uint32_t WriteModels(ByteLayout& out, const std::vector<ObjectModelContents>& models) {
  const uint32_t table = out.Append(4 * models.size());
  for (size_t i = 0; i < models.size(); ++i) {
    const ObjectModelContents& object = models[i];
    // The table word stays without a target, so the models after it keep their index.
    if (object.empty) continue;
    const uint32_t model = out.Append(sizeof(zyn::ObjectModel));
    out.Put<uint32_t>(model + offsetof(zyn::ObjectModel, version), object.version);
    // The larger of the declared and the listed count: 40 declared with no bones listed gives 40,
    // 2 declared with 5 listed gives 5. The mask and the bounds below are sized by this result,
    // not by the source's field.
    const uint16_t boneCount = std::max<uint16_t>(object.boneCount, static_cast<uint16_t>(object.bones.size()));
    out.Put<uint16_t>(model + offsetof(zyn::ObjectModel, boneCount), boneCount);
    out.Put<uint16_t>(model + offsetof(zyn::ObjectModel, keyCount), static_cast<uint16_t>(object.keys.size()));
    out.Put<uint16_t>(model + offsetof(zyn::ObjectModel, boneListCount), object.boneListCount);
    out.Put<uint16_t>(model + offsetof(zyn::ObjectModel, extraMatrixCount), object.extraMatrixCount);
    out.Put<float>(model + offsetof(zyn::ObjectModel, radius), object.radius);
    out.Put<uint32_t>(model + offsetof(zyn::ObjectModel, flags), object.flags);
    out.Put<uint32_t>(model + offsetof(zyn::ObjectModel, renderModelId), object.renderModelId);
    if (!object.keys.empty()) out.Point(model + offsetof(zyn::ObjectModel, keys), out.AppendArray(object.keys));
    if (!object.bones.empty()) {
      const uint32_t bones = WriteSkeletonBones(out, object.bones);
      out.Point(model + offsetof(zyn::ObjectModel, bones), bones);
      // Stops at the shorter of the two lists, so geometry without a bone is left out and a bone
      // without geometry gets no pointer here. Each step moves one bone record on from the first
      // bone's offset.
      for (size_t b = 0; b < object.boneGeometry.size() && b < object.bones.size(); ++b) {
        const std::vector<uint32_t> sizes(object.boneGeometry[b].begin(), object.boneGeometry[b].end());
        out.Point(bones + static_cast<uint32_t>(b * sizeof(zyn::SkeletonSegment)) + offsetof(zyn::SkeletonSegment, geometry),
                  out.AppendArray(sizes));
      }
    }
    if (object.segmentMask) {
      // One word per 32 bones, rounded up, plus one word more: 32 bones give 2 words, 33 give 3,
      // and 0 still gives 1, so the array is never empty.
      const std::vector<uint32_t> mask((boneCount + 31u) / 32u + 1u, 0u);
      out.Point(model + offsetof(zyn::ObjectModel, segmentMask), out.AppendArray(mask));
    }
    for (int axis = 0; axis < 3; ++axis) {
      out.Put<float>(model + offsetof(zyn::ObjectModel, boundsMinimum) + 4 * axis, object.bounds[axis]);
      out.Put<float>(model + offsetof(zyn::ObjectModel, boundsMaximum) + 4 * axis, object.bounds[3 + axis]);
    }
    if (!object.boneBounds.empty()) {
      std::vector<zyn::BoneBounds> bounds = object.boneBounds;
      // Filled up with empty bounds to one per bone, so an index below boneCount stays inside the
      // array. The larger of the two sizes is taken, so a longer list is not cut.
      bounds.resize(std::max<size_t>(bounds.size(), boneCount), zyn::BoneBounds{});
      out.Point(model + offsetof(zyn::ObjectModel, boneBounds), out.AppendArray(bounds));
    }
    if (!object.segmentRemap.empty()) {
      std::vector<uint8_t> triples;
      for (const auto& triple : object.segmentRemap) triples.insert(triples.end(), triple.begin(), triple.end());
      // No count of the triples is written, so a zero triple closes the list: two triples take 9
      // bytes.
      triples.insert(triples.end(), {0, 0, 0});
      out.Point(model + offsetof(zyn::ObjectModel, segmentRemap), out.AppendArray(triples));
    }
    if (!object.cloth.pieces.empty())
      out.Point(model + offsetof(zyn::ObjectModel, cloth), out.AppendLayout(WriteModelClothEntry(object.cloth, object.clothBones)));
    out.Point(table + 4 * static_cast<uint32_t>(i), model);
  }
  return table;
}

// The entries stand side by side in the table and their items follow behind it, so an entry's
// offset comes from its index alone. A list without items keeps its entry, with a count of 0 and
// no pointer.
uint32_t WriteSegmentLists(ByteLayout& out, const std::vector<SegmentListContents>& lists) {
  const uint32_t table = out.Append(sizeof(zyn::SegmentValueList) * lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    const uint32_t entry = table + static_cast<uint32_t>(i * sizeof(zyn::SegmentValueList));
    out.Put<uint32_t>(entry + offsetof(zyn::SegmentValueList, segment), lists[i].segment);
    out.Put<uint32_t>(entry + offsetof(zyn::SegmentValueList, itemCount), static_cast<uint32_t>(lists[i].items.size()));
    if (!lists[i].items.empty())
      out.Point(entry + offsetof(zyn::SegmentValueList, items), out.AppendArray(lists[i].items));
  }
  return table;
}

uint32_t AppendCollideDefinition(ByteLayout& out, const CollideDefinitionContents& collide) {
  const uint32_t definition = out.Append(sizeof(zyn::CollideDefinition));
  if (collide.settings)
    out.Point(definition + offsetof(zyn::CollideDefinition, settings), out.AppendLayout(WriteCollideSettings(*collide.settings)));
  out.Point(definition + offsetof(zyn::CollideDefinition, models), out.AppendLayout(WriteObjectCollision(collide.models)));
  return definition;
}

// Turns the IK writer's form into a ByteLayout. The writer leaves each target's offset in the
// pointer word itself, so the words are read back: a word at offset 8 holding 64 becomes the pair
// {8, 64}. A 0 means no target and gets no pair, so no pointer can lead to the start of the setup.
uint32_t AppendIKSetup(ByteLayout& out, const IKSetupWriter& ik) {
  const WrittenIKSetup written = ik.Write();
  ByteLayout setup;
  setup.bytes = written.bytes;
  for (uint32_t offset : written.pointers) {
    uint32_t target = 0;
    memcpy(&target, written.bytes.data() + offset, sizeof target);
    if (target != 0) setup.pointers.push_back({offset, target});
  }
  return out.AppendLayout(setup);
}

// The header's component definition entries and the data each names.
void WriteComponentEntries(ByteLayout& out, const ObjectContents& object, uint32_t at) {
  // Data is written first and its key and offset are kept here, because the entry table has to be
  // one unbroken run and its length is known only after the last test. Entries come out in the
  // order of the tests below. Offsets stay good while out grows; addresses would not.
  std::vector<std::pair<uint32_t, uint32_t>> written;  // {key, data offset}
  if (object.health) written.push_back({zyn::ComponentKey("HealthComponent"), AppendHealthData(out, *object.health)});
  if (object.flammable)
    written.push_back({zyn::ComponentKey("FlammableComponent"), AppendFlammableData(out, *object.flammable)});
  if (object.damage)
    written.push_back({zyn::ComponentKey("DamageComponent"), AppendDamageDefinition(out, *object.damage)});
  if (object.camera) {
    ByteLayout camera;
    // The camera's bytes go in as a layout with an empty pointer list, so nothing in them is
    // relocated.
    camera.bytes = WriteCameraData(*object.camera);
    written.push_back({zyn::ComponentKey(zyn::kCameraComponentName), out.AppendLayout(camera)});
  }
  if (object.layered) written.push_back({zyn::ComponentKey("AnimComponent"), AppendLayeredSet(out, object.layered->set)});
  if (object.collide)
    written.push_back({zyn::ComponentKey(zyn::kCollideDefinitionName), AppendCollideDefinition(out, *object.collide)});
  if (object.physical)
    written.push_back({zyn::ComponentKey("PhysicalComponent"), AppendPhysicalDefinition(out, *object.physical)});
  if (object.ik) written.push_back({zyn::ComponentKey("IKComponent"), AppendIKSetup(out, *object.ik)});
  if (object.joints)
    written.push_back({zyn::ComponentKey("PhysicsJointComponent"), out.AppendLayout(WriteJointDefTable(*object.joints))});
  if (object.cloth)
    written.push_back({zyn::ComponentKey("ClothComponent"), out.AppendLayout(WriteClothComponentDefinition(*object.cloth))});
  if (object.triggerShape) {
    const uint32_t shape = out.Append(sizeof(zyn::TriggerShapeDefinition));
    out.Put<zyn::TriggerShapeDefinition>(shape, *object.triggerShape);
    written.push_back({zyn::ComponentKey(zyn::kTriggerShapeDefinitionName), shape});
  }
  if (object.portable) {
    const uint32_t portable = out.Append(sizeof(zyn::PortableData));
    out.Put<zyn::PortableData>(portable, *object.portable);
    written.push_back({zyn::ComponentKey("PortableComponent"), portable});
  }
  if (object.flag) {
    // The definition is one word pointing at the settings record.
    const uint32_t definition = out.Append(sizeof(uint32_t));
    const uint32_t settings = out.Append(sizeof(zyn::FlagSettings));
    out.Put<zyn::FlagSettings>(settings, *object.flag);
    out.Point(definition, settings);
    written.push_back({zyn::ComponentKey("FlagComponent"), definition});
  }
  if (object.sensible)
    written.push_back({zyn::ComponentKey("SensibleComponent"), AppendSensibleData(out, *object.sensible)});
  // Tests whether a team was given, not its value: team 0 still gets an entry.
  if (object.team) {
    const uint32_t team = out.Append(sizeof(int32_t));
    out.Put<int32_t>(team, *object.team);
    written.push_back({zyn::ComponentKey("TeamComponent"), team});
  }
  if (object.weapon) written.push_back({zyn::ComponentKey(zyn::kWeaponDataName), AppendWeaponData(out, *object.weapon)});
  if (object.ammunition)
    written.push_back({zyn::ComponentKey(zyn::kAmmunitionDataName), AppendAmmunitionData(out, *object.ammunition)});
  if (object.projectile) {
    written.push_back(
        {zyn::ComponentKey(zyn::kProjectileDataName), AppendProjectileData(out, *object.projectile)});
  }
  if (object.item)
    written.push_back({zyn::ComponentKey(zyn::kItemDefinitionName), AppendItemDefinition(out, *object.item)});
  if (object.inventory)
    written.push_back({zyn::ComponentKey(zyn::kInventoryDataName), AppendInventoryData(out, *object.inventory)});
  if (object.interact)
    written.push_back({zyn::ComponentKey(zyn::kInteractDataName), AppendInteractBlock(out, *object.interact)});
  if (object.loot) written.push_back({zyn::ComponentKey(zyn::kLootDataName), AppendLootBlock(out, *object.loot)});
  if (object.rules)
    written.push_back({zyn::ComponentKey(zyn::kGameRulesComponentName), AppendGameRulesComponent(out, *object.rules)});
  if (object.npc) written.push_back({zyn::ComponentKey(kNpcDataName), AppendNpcData(out, *object.npc)});
  if (object.aiController) {
    written.push_back(
        {zyn::ComponentKey(kAiControllerDataName), AppendAiControllerData(out, *object.aiController)});
  }
  if (object.squadComponent) {
    const uint32_t squad = out.Append(sizeof(SquadComponentData));
    out.Put<SquadComponentData>(squad, *object.squadComponent);
    written.push_back({zyn::ComponentKey("SquadComponent"), squad});
  }
  if (object.dynamicMarkup)
    written.push_back(
        {zyn::ComponentKey("DynamicMarkupComponent"), AppendDynamicMarkupBlock(out, *object.dynamicMarkup)});
  if (!object.hardAccessories.empty()) {
    written.push_back({zyn::ComponentKey("HardAccessoryComponent"), WriteHardAccessories(out, object.hardAccessories)});
  }
  if (object.scriptSection != 0) {
    const uint32_t script = out.Append(sizeof(zyn::ScriptComponentDefinition));
    out.Put<uint32_t>(script + offsetof(zyn::ScriptComponentDefinition, scriptSection), object.scriptSection);
    written.push_back({zyn::ComponentKey(zyn::kScriptComponentName), script});
  }
  if (!object.sounds.empty()) {
    // The sounds share one entry, a count and a pointer to their array, so the key appears once
    // however many there are.
    const uint32_t entry = out.Append(sizeof(zyn::SoundComponentEntry));
    out.Put<uint32_t>(entry + offsetof(zyn::SoundComponentEntry, count), static_cast<uint32_t>(object.sounds.size()));
    out.Point(entry + offsetof(zyn::SoundComponentEntry, definitions), out.AppendArray(object.sounds));
    written.push_back({zyn::ComponentKey(zyn::kSoundComponentName), entry});
  }
  if (object.soundMaterial) {
    const uint32_t material = out.Append(sizeof(zyn::SoundMaterial));
    out.Put<zyn::SoundMaterial>(material, *object.soundMaterial);
    written.push_back({zyn::ComponentKey(zyn::kSoundMaterialName), material});
  }
  if (object.vocal) written.push_back({zyn::ComponentKey(zyn::kBarkComponentName), AppendVocalData(out, *object.vocal)});
  if (written.empty()) return;
  const uint32_t entries = out.Append(sizeof(zyn::ComponentDefinitionEntry) * written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    const uint32_t entry = entries + static_cast<uint32_t>(i * sizeof(zyn::ComponentDefinitionEntry));
    out.Put<uint32_t>(entry + offsetof(zyn::ComponentDefinitionEntry, key), written[i].first);
    out.Point(entry + offsetof(zyn::ComponentDefinitionEntry, data), written[i].second);
  }
  out.Put<uint32_t>(at + offsetof(ObjectDescription, componentEntryCount), static_cast<uint32_t>(written.size()));
  out.Point(at + offsetof(ObjectDescription, componentEntries), entries);
}

// Fills the description already reserved at the given offset. Counts and plain values come first,
// then the lists, which are appended behind everything written so far; a pointer is set just for a
// list that has something in it. The component entries close the description.
void WriteDescription(ByteLayout& out, const ObjectContents& object, uint32_t at) {
  out.Put<uint32_t>(at + offsetof(ObjectDescription, flags1), object.flags1);
  out.Put<uint32_t>(at + offsetof(ObjectDescription, flags2), object.flags2);
  // Stored in 16 bits, as is the animation count, so either list must stay below 65,536 entries;
  // the segment list and accessory counts have 32 bits.
  out.Put<uint16_t>(at + offsetof(ObjectDescription, modelCount), static_cast<uint16_t>(object.models.size()));
  out.Put<uint16_t>(at + offsetof(ObjectDescription, animationCount), static_cast<uint16_t>(object.animations.size()));
  out.Put<float>(at + offsetof(ObjectDescription, valueA), object.valueA);
  out.Put<float>(at + offsetof(ObjectDescription, valueB), object.valueB);
  out.Put<float>(at + offsetof(ObjectDescription, portalHeight), object.portalHeight);
  out.Put<float>(at + offsetof(ObjectDescription, scale), object.scale);
  out.Put<float>(at + offsetof(ObjectDescription, tuning), object.tuning);
  out.Put<uint32_t>(at + offsetof(ObjectDescription, segmentListCount), static_cast<uint32_t>(object.segmentLists.size()));
  out.Put<uint32_t>(at + offsetof(ObjectDescription, accessoryCount), static_cast<uint32_t>(object.accessories.size()));
  out.Put<uint16_t>(at + offsetof(ObjectDescription, objectType), object.objectType);
  out.Put<uint8_t>(at + offsetof(ObjectDescription, instanceFlags), object.instanceFlags);
  if (!object.models.empty()) out.Point(at + offsetof(ObjectDescription, models), WriteModels(out, object.models));
  if (!object.animations.empty()) {
    // Rows start unresolved: the object section resolves them when it builds the object.
    std::vector<zyn::AnimationListRecord> rows;
    for (uint16_t id : object.animations) rows.push_back({id, -1, 0, 0});
    out.Point(at + offsetof(ObjectDescription, animations), out.AppendArray(rows));
  }
  if (!object.segmentLists.empty())
    out.Point(at + offsetof(ObjectDescription, segmentLists), WriteSegmentLists(out, object.segmentLists));
  if (!object.accessories.empty())
    out.Point(at + offsetof(ObjectDescription, accessories), out.AppendArray(object.accessories));
  // The commands go out as given: no count is written here and no end value is added, unlike the
  // effect list in ObjectSection.
  if (!object.commands.empty()) out.Point(at + offsetof(ObjectDescription, commands), out.AppendArray(object.commands));
  WriteComponentEntries(out, object, at);
}

// Each list's ranges then its end entry (first bone -1), and the table of the lists.
void WriteBoneRanges(ByteLayout& out, uint32_t data, const std::vector<std::vector<BoneRangeSource>>& lists) {
  constexpr uint32_t kRangeBytes = 8;
  constexpr int16_t kEnd = -1;
  std::vector<uint32_t> starts;
  for (const std::vector<BoneRangeSource>& list : lists) {
    // One entry more than the list has, for the end. Two ranges take 24 bytes: entries at 0 and 8,
    // the end at 16. An empty list is just the end entry, so the table still has something to
    // point at.
    const uint32_t at = out.Append(kRangeBytes * static_cast<uint32_t>(list.size() + 1));
    for (size_t i = 0; i < list.size(); ++i) {
      out.Put<float>(at + kRangeBytes * i, list[i].weight);
      out.Put<int16_t>(at + kRangeBytes * i + 4, list[i].first);
      out.Put<int16_t>(at + kRangeBytes * i + 6, list[i].last);
    }
    out.Put<int16_t>(at + kRangeBytes * list.size() + 4, kEnd);
    out.Put<int16_t>(at + kRangeBytes * list.size() + 6, kEnd);
    starts.push_back(at);
  }
  // The table comes after the lists because their offsets are known only now. starts keeps them in
  // list order, so a position in the table is the list's number.
  const uint32_t table = out.Append(sizeof(uint32_t) * static_cast<uint32_t>(lists.size()));
  for (size_t n = 0; n < starts.size(); ++n) out.Point(table + sizeof(uint32_t) * n, starts[n]);
  out.Put<uint32_t>(data + offsetof(ObjectSectionData, boneRangeListCount), static_cast<uint32_t>(lists.size()));
  out.Point(data + offsetof(ObjectSectionData, boneRangeLists), table);
}

// The records with their section and object words empty: the game fills them.
void WriteSoftAccessories(ByteLayout& out, uint32_t data, const std::vector<SoftAccessorySource>& sources) {
  std::vector<zyn::SoftAccessoryRecord> records(sources.size());  // value-initialised: all zero
  for (size_t i = 0; i < sources.size(); ++i) {
    records[i].pinned = sources[i].pinned ? 1 : 0;
    records[i].further = sources[i].further;
  }
  out.Put<uint32_t>(data + offsetof(ObjectSectionData, softAccessoryCount), static_cast<uint32_t>(records.size()));
  out.Point(data + offsetof(ObjectSectionData, softAccessories), out.AppendArray(records));
}

}  // namespace

// Reserves up to and including the flags word, which ends the definition. The body parameters are
// copied in at their own offset and must fit before the flags, or the two would overlap. The flags
// fill one byte of their word.
uint32_t AppendPhysicalDefinition(ByteLayout& out, const PhysicalDefinitionContents& physical) {
  const uint32_t definition = out.Append(zyn::kDefinitionFlags + sizeof(uint32_t));
  memcpy(out.bytes.data() + definition + zyn::kDefinitionBodyParams, &physical.body, sizeof physical.body);
  out.Put<uint8_t>(definition + zyn::kDefinitionFlags, physical.flags);
  return definition;
}

// Writes the whole object as one section. The order of the steps sets the order of the blocks, and
// two places are fixed: ObjectSectionData is appended to the empty layout, so it sits at offset 0,
// and the data record comes last. An optional block that is not given gets no pointer.
SectionFileSection ObjectSection(const ObjectContents& object) {
  ByteLayout out;
  const uint32_t data = out.Append(sizeof(ObjectSectionData));
  out.Put<uint32_t>(data + offsetof(ObjectSectionData, objectId), object.objectId);
  out.Put<uint16_t>(data + offsetof(ObjectSectionData, focusKey), object.focusKey);
  out.Put<uint8_t>(data + offsetof(ObjectSectionData, reflectiveSurface), object.reflectiveSurface);
  out.Put<float>(data + offsetof(ObjectSectionData, radius), object.radius);
  out.Put<uint32_t>(data + offsetof(ObjectSectionData, transformFlags), object.transformFlags);
  out.Put<float>(data + offsetof(ObjectSectionData, boxMargin), object.boxMargin);
  for (size_t i = 0; i < object.transformBox.size(); ++i)
    out.Put<float>(data + offsetof(ObjectSectionData, transformBox) + 4 * static_cast<uint32_t>(i), object.transformBox[i]);
  out.Put<uint32_t>(data + offsetof(ObjectSectionData, animationFlags), object.animationFlags);
  out.Put<uint16_t>(data + offsetof(ObjectSectionData, defaultAnimation), object.defaultAnimation);
  // The separate present byte tells a given colour from none, so an overlay of zeros still counts
  // as given.
  if (object.skinOverlay) {
    for (size_t i = 0; i < object.skinOverlay->size(); ++i)
      out.Put<uint8_t>(data + offsetof(ObjectSectionData, skinOverlayColour) + static_cast<uint32_t>(i), (*object.skinOverlay)[i]);
    out.Put<uint8_t>(data + offsetof(ObjectSectionData, skinOverlayPresent), 1);
  }
  out.Put<int16_t>(data + offsetof(ObjectSectionData, effectValue), object.effectValue);
  out.Put<float>(data + offsetof(ObjectSectionData, instinctHoldTime), object.instinctHoldTime);
  if (!object.effectList.empty()) {
    // A copy, because the object is const and the end value has to follow the last entry. An empty
    // list gets neither array nor pointer.
    std::vector<uint16_t> list = object.effectList;
    list.push_back(zyn::FragmentCommandHead::kEnd);
    out.Point(data + offsetof(ObjectSectionData, effectList), out.AppendArray(list));
  }
  if (!object.probes.empty() || !object.probeGroups.empty()) WriteProbeData(out, data, object.probes, object.probeGroups);
  if (!object.softAccessories.empty()) WriteSoftAccessories(out, data, object.softAccessories);
  if (object.net) {
    const uint32_t record = out.Append(sizeof(zyn::StoredObjectNetRecord));
    memcpy(out.bytes.data() + record, &*object.net, sizeof(zyn::StoredObjectNetRecord));
    out.Point(data + offsetof(ObjectSectionData, netRecord), record);
  }
  if (object.hasLodTable) {
    const uint32_t table = out.Append(sizeof(zyn::ObjectLodTable));
    memcpy(out.bytes.data() + table, &object.lodTable, sizeof(zyn::ObjectLodTable));
    out.Point(data + offsetof(ObjectSectionData, lodTable), table);
  }
  if (object.description) {
    const uint32_t description = out.Append(sizeof(ObjectDescription));
    out.Point(data + offsetof(ObjectSectionData, description), description);
    WriteDescription(out, object, description);
  }
  if (!object.graphs.empty()) WriteAnimGraphLists(out, data, object.graphs, {}, nullptr, nullptr);
  if (!object.boneRanges.empty()) WriteBoneRanges(out, data, object.boneRanges);
  // No header word names the bones yet: the model record's skeleton layout is still open.
  if (!object.bones.empty()) WriteSkeletonBones(out, object.bones);
  SectionFileSection section;
  section.type = 11;
  section.id = object.objectId;
  // The data record comes last: the loader takes its size from the section's end.
  if (!object.record.empty()) {
    // From here on nothing may be appended, or the size taken from the section's end would include
    // bytes that are not the record's. The effect set step below keeps to this: it just fills a
    // word reserved at the start.
    const uint32_t record = out.Append(object.record.size(), true);
    memcpy(out.bytes.data() + record, object.record.data(), object.record.size());
    out.Point(data + offsetof(ObjectSectionData, dataRecord), record);
    // Record pointers count from the record's own start, so both ends are moved: with the record
    // at 400, {8, 32} becomes {408, 432}.
    for (const RecordPointer& pointer : object.recordPointers) out.Point(record + pointer.offset, record + pointer.target);
    // Resource relocations count in 4-byte words, not bytes: a record at 400 and an offset of 20
    // give (400 + 20) / 4 = 105. The byte offset has to be a multiple of 4, since the division
    // drops any remainder.
    for (const RecordResource& resource : object.recordResources)
      section.relocations.resourcePointers.push_back({(record + resource.offset) / 4, resource.sectionType});
  }
  // The default effect set is a design-data block of the same file, found by its id.
  if (object.effectSet) {
    const uint32_t word = data + offsetof(ObjectSectionData, defaultEffectSet);
    // The word holds the set's id and the relocation beside it gives the section type, so
    // ObjectSectionFile has to add a design-data section with this same id.
    out.Put<uint32_t>(word, object.effectSet->dtpId);
    section.relocations.resourcePointers.push_back({word / 4, zyn::kDesignDataSectionType});
  }
  section.data = std::move(out.bytes);
  for (const RecordPointer& pointer : out.pointers)
    section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  return section;
}

// Puts the object's section at index 0, the one primary names, so anything new has to be added
// behind it. Animation clips, waves, design sections, the effect set and the effect resources
// follow in that order; a part that is not given adds no section.
SectionFileContents ObjectSectionFile(const ObjectContents& object) {
  SectionFileContents file;
  file.primary = 0;
  file.dependencies = object.dependencies;
  file.sections.push_back(ObjectSection(object));
  if (object.layered) {
    for (SectionFileSection& clip : LayeredClipSections(*object.layered)) file.sections.push_back(std::move(clip));
  }
  for (SectionFileSection& clip : ClipSections(object.graphClips)) file.sections.push_back(std::move(clip));
  // Waves and design sections belong to the const object and are copied, while the clips above are
  // moved in.
  for (const SectionFileSection& wave : object.waves) file.sections.push_back(wave);
  for (const SectionFileSection& design : object.designSections) file.sections.push_back(design);
  if (object.effectSet) {
    const ByteLayout set = WriteEffectSet(*object.effectSet);
    // The reference is finished with before the next section is added, since growing the vector
    // can move its elements.
    SectionFileSection& design = file.sections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    // The same id ObjectSection wrote into the default effect set word; the two must stay equal
    // for the set to be found.
    design.id = object.effectSet->dtpId;
    design.data = set.bytes;
    for (const RecordPointer& pointer : set.pointers)
      design.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  }
  // Each resource gets a section of its own, so its pointers count from that section's start and
  // go over without a shift.
  for (const EffectResourceSource& resource : object.effectResources) {
    const ByteLayout bytes = WriteEffectResource(resource);
    SectionFileSection& design = file.sections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    design.id = resource.dtpId;
    design.data = bytes.bytes;
    for (const RecordPointer& pointer : bytes.pointers)
      design.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  }
  return file;
}

}  // namespace packer
