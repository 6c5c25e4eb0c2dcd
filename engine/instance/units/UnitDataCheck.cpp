/*
 * Walks a unit's root record and the records it leads to, before the world reads them, and refuses
 * the unit at the first range, count, index or text that doesn't fit its section. `CheckUnitData`
 * drives one `Checker` through settings, header and contents in an order where each step reads
 * only words that an earlier step has bounded. Along the way the checker notes the byte ranges it
 * accepts and whether the world will write into them. The last step sorts those ranges and refuses
 * written records that overlap others. A refusal leaves a short text in the caller's buffer, and
 * that buffer is not touched on success.
 */
#include "engine/instance/units/UnitDataCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/instance/componentcore/PartMask.h"

namespace zyn {

namespace {

// Holds the state of one pass over one unit: the section's bounds, the reason buffer and the
// ranges accepted so far. `Record` and `Array` do the bounding and the noting; the methods named
// after parts of the unit call them on a pointer first and read through it afterwards. Keep that
// order when adding a field, because a count read from an unbounded record could lie outside the
// section.
class Checker {
 public:
  // The section span is copied, but `appliedLists` and `reason` are kept as plain pointers, so
  // both must outlive the checker.
  Checker(const SectionSpan& section, const SectionSpan* appliedLists, char* reason, size_t reasonSize)
      : section_(section), appliedLists_(appliedLists), reason_(reason), reasonSize_(reasonSize) {}

  // Returns false so that a caller can write `return Fail(...)`. The number is printed after the
  // text, so the fourth cell gives "cell 3" and a failure without an index gives, for example,
  // "header 0". The text is cut to the buffer's size.
  bool Fail(const char* what, uint32_t index = 0) {
    std::snprintf(reason_, reasonSize_, "%s %u", what, index);
    return false;
  }
  /// `written`: a record whose words the world writes back (positions it moves).
  bool Record(const void* at, uint64_t bytes, bool written = false) {
    // Bounds come first: a range enters `spans_` only once it is known to lie in the section, so
    // the end computed in `Keep` belongs to real section bytes.
    if (!section_.Holds(at, bytes)) return false;
    Keep(at, bytes, written);
    return true;
  }
  // The count and size are 64-bit, so a large 32-bit count from the file times an element size
  // doesn't wrap. An empty array is not noted: its pointer may hold anything, and an empty range
  // that happened to start inside a written record would be reported as an overlap.
  bool Array(const void* at, uint64_t count, uint64_t size, bool written = false) {
    if (!section_.HoldsArray(at, count, size)) return false;
    if (count != 0) Keep(at, count * size, written);
    return true;
  }
  // Null passes without being noted. Anything else must fit, and is noted as read only; a record
  // the world writes into has to go through `Record` with `written` set.
  bool OptionalRecord(const void* at, uint64_t bytes) { return at == nullptr || Record(at, bytes); }
  /// True when no record the world writes into (cells, collision items, intros, sound
  /// emitters, IMF records, movable parts) shares a byte with another checked record (the same record reached twice for the
  /// same use is one record): the words it moves cannot turn into another record's pointers
  /// or counts.
  bool WrittenRecordsStandApart();
  /// Loaded records of floats and words sit on 4-byte boundaries.
  static bool Aligned(const void* at) { return reinterpret_cast<uintptr_t>(at) % alignof(uint32_t) == 0; }
  bool OptionalText(const char* text) const { return text == nullptr || section_.HoldsText(text); }

  bool Header(const UnitData& unit, uint32_t linkSettingsCount);
  bool PortalTrees(const UnitData& unit, const void* origin);
  bool Cells(const UnitHeader& header);
  static uint32_t ModelWord(const uint8_t* record, uint32_t offset);
  bool ModelArrays(const uint8_t* model);
  bool Settings(const UnitSettings& settings);
  bool Variables(const UnitVariableRecord* variables);
  bool Contents(const UnitContents& contents);
  bool MovableParts(const UnitContents& contents, uint32_t cellCount);
  bool CameraSplines(const UnitContents& contents);
  bool Cinematics(const UnitContents& contents);
  bool PlacementMarkers(const UnitContents& contents);
  bool WindNodes(const WindSourceData& wind);
  bool Winds(const UnitContents& contents);
  bool AiData(const UnitContents& contents, int32_t unitId);
  bool Navigation(const UnitContents& contents);
  bool LinkMarkup(const LinkMarkupRecord& record, uint32_t objectCount);
  bool ObstacleMarkup(const ObstacleMarkupRecord& record);
  bool UsableObjects(const UnitAiData& ai);
  bool Assignments(const StoredVariableAssignment* records, uint32_t count);
  bool CoverPoints(const UnitAiData& ai, int32_t unitId);
  bool SoundObject(const WorldSoundObject* object);

 private:
  // A half-open byte range, so a record that ends where the next begins does not overlap it.
  struct Span {
    uintptr_t begin;
    uintptr_t end;
    bool written;
  };
  void Keep(const void* at, uint64_t bytes, bool written) {
    const auto begin = reinterpret_cast<uintptr_t>(at);
    spans_.push_back({begin, begin + static_cast<uintptr_t>(bytes), written});
  }

  SectionSpan section_;
  // Null when there is no second place where a variable list may live; see `Variables`.
  const SectionSpan* appliedLists_;
  char* reason_;
  size_t reasonSize_;
  // Accepted ranges in the order they were met, repeats included, until `WrittenRecordsStandApart`
  // sorts them.
  std::vector<Span> spans_;
};

// Sorts the noted ranges, drops repeats, then sweeps once from low to high addresses. Two
// read-only records may overlap freely; a pair with a written record in it may not. With a written
// record at bytes 0 to 80, a record starting at 64 is refused and one starting at 80 passes. It
// must run after everything else, since a range noted later would not be compared.
bool Checker::WrittenRecordsStandApart() {
  // Comparing all three fields puts identical ranges side by side, which the single look back at
  // `records.back()` relies on. For equal bytes the read-only use sorts before the written one, so
  // both stay and the written one is then refused.
  std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
    if (a.begin != b.begin) return a.begin < b.begin;
    return a.end != b.end ? a.end < b.end : a.written < b.written;
  });
  // The same record reached twice for the same use is one record.
  std::vector<Span> records;
  for (const Span& span : spans_) {
    // The written flag is part of the comparison: the same bytes used once for reading and once
    // for writing are two records, and the sweep must see both.
    const bool again = !records.empty() && records.back().begin == span.begin && records.back().end == span.end &&
                       records.back().written == span.written;
    if (!again) records.push_back(span);
  }
  // Every overlapping pair is met when its later-starting record is reached.
  uintptr_t endOfAll = 0, endOfWritten = 0;
  for (const Span& record : records) {
    // Two cases are covered. Any record that starts before the end of an earlier written one
    // clashes with it; a written record also clashes with an earlier read-only one. For example,
    // after a read-only record at 0 to 96, a written one at 80 is refused while a read-only one at
    // 80 passes.
    if (record.begin < endOfWritten || (record.written && record.begin < endOfAll)) {
      return Fail("record sharing bytes with a written record at offset",
                  static_cast<uint32_t>(record.begin - reinterpret_cast<uintptr_t>(section_.begin)));
    }
    // The maximum is needed because records can nest: after ranges 0 to 200 and 50 to 60, the end
    // must stay at 200 or a written record at 100 would slip through.
    endOfAll = std::max(endOfAll, record.end);
    if (record.written) endOfWritten = std::max(endOfWritten, record.end);
  }
  return true;
}

// Needs the number of link settings, so the settings are checked before the header. Without
// settings that number is 0, and then a link may carry no settings index but -1.
bool Checker::Header(const UnitData& unit, uint32_t linkSettingsCount) {
  const UnitHeader* header = unit.header;
  if (!Record(header, sizeof(UnitHeader))) return Fail("header");
  // The count is a signed 16-bit word. A negative one is refused before the cast, which would turn
  // -1 into 4294967295; that is also the number the reason text then shows.
  if (header->linkCount < 0 || !Array(header->links.Get(), uint32_t(header->linkCount), sizeof(UnitLink))) {
    return Fail("link count", uint32_t(header->linkCount));
  }
  for (int32_t i = 0; i < header->linkCount; ++i) {
    const UnitLink& link = header->links.Get()[i];
    // Ending inside the section is not enough for a name stored in a fixed field: the terminator
    // must also lie within its 128 bytes, or a reader of the name would run on into the link's
    // signal words.
    if (!section_.HoldsText(link.unitName) || std::memchr(link.unitName, 0, sizeof link.unitName) == nullptr) {
      return Fail("name of link", uint32_t(i));
    }
    // -1 stands for no settings. With 3 link settings, -1, 0, 1 and 2 pass, while 3 and -2 are
    // refused.
    if (link.linkSettingsIndex != -1 &&
        (link.linkSettingsIndex < 0 || uint32_t(link.linkSettingsIndex) >= linkSettingsCount)) {
      return Fail("link settings of link", uint32_t(i));
    }
  }
  // `PortalTrees` and `Cells` write their own reason, so their result is passed on as it is.
  if (!PortalTrees(unit, header->origin.Get())) return false;
  if (!HoldsSceneEntries(section_, header->secondEntries.Get(), header->secondEntryCount)) {
    return Fail("second scene entries of count", header->secondEntryCount);
  }
  return Cells(*header);
}

// The origin record with its portal trees: each tree's arrays lie inside, and each index its
// triangles give is one of the unit's portals, whose ids the unit data lists.
bool Checker::PortalTrees(const UnitData& unit, const void* at) {
  // Without an origin there are no trees, and the portal ids are not looked at.
  if (at == nullptr) return true;
  if (!Record(at, sizeof(UnitOriginRecord))) return Fail("origin record");
  const auto* origin = static_cast<const UnitOriginRecord*>(at);
  const uint32_t trees = origin->portalTreeCount;
  // The list of tree pointers starts straight after the 72-byte record, so its length can be read
  // only once the record is accepted. Two trees take bytes 72 to 79.
  if (!Array(UnitPortalTrees(origin), trees, sizeof(uint32_t))) return Fail("portal tree count", trees);
  const UnitContents* contents = unit.contents;
  // The contents record is needed here before `CheckUnitData` reaches it, so it is bounded on the
  // spot. Noting it again later does no harm, as the same read-only range counts once. Without
  // contents there are no portals, and a triangle may then only carry `kNoPortalIndex`.
  const uint32_t portals = contents != nullptr && Record(contents, sizeof(UnitContents)) ? contents->portalCount : 0;
  if (trees != 0 && !Array(unit.portalIds.Get(), portals, sizeof(uint16_t))) return Fail("portal ids of count", portals);
  for (uint32_t i = 0; i < trees; ++i) {
    const auto* tree = static_cast<const uint8_t*>(UnitPortalTrees(origin)[i].Get());
    if (!Record(tree, kPortalTreeRecordSize)) return Fail("portal tree", i);
    // This bounds the triangle array as well, so the loop below can read each triangle's index
    // word.
    if (!ModelArrays(tree)) return Fail("arrays of portal tree", i);
    const auto* triangles = reinterpret_cast<const uint8_t*>(uintptr_t{ModelWord(tree, kPortalTreeTriangles.pointerAt)});
    for (uint32_t t = 0; t < ModelWord(tree, kPortalTreeTriangles.countAt); ++t) {
      uint16_t index;
      // Copied out byte by byte because nothing here has tested the triangles' alignment.
      std::memcpy(&index, triangles + t * kPortalTreeTriangles.elementSize + kPortalTreeTriangleIndexAt, sizeof index);
      // With 4 portals, 0 to 3 and `kNoPortalIndex` pass and 4 is refused. An accepted index fits
      // both the portal array and the id table, as both are bounded by the same count.
      if (index != kNoPortalIndex && index >= portals) return Fail("portal index of tree", i);
    }
  }
  return true;
}

// Reads a 32-bit word at a byte offset with `memcpy`, so the record needs no particular alignment.
// The caller must have bounded the record first. It serves model records as well as their
// triangles and nodes.
uint32_t Checker::ModelWord(const uint8_t* record, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// A collision model's triangles, nodes and vertices (floats, or without them quantised) lie
// inside, each triangle's vertices are vertices of the model and each leaf's triangles are
// triangles of it: the collision queries index the arrays with them unchecked.
bool Checker::ModelArrays(const uint8_t* model) {
  // A model keeps its arrays as a 32-bit address word and a count word at the offsets the
  // `PortalTreeArray` describes; the address is widened to a native pointer here.
  const auto elements = [&](const PortalTreeArray& a) {
    return reinterpret_cast<const uint8_t*>(uintptr_t{ModelWord(model, a.pointerAt)});
  };
  const auto array = [&](const PortalTreeArray& a) { return Array(elements(a), ModelWord(model, a.countAt), a.elementSize); };
  // A non-zero float pointer selects the float vertices, and the quantised array is then left
  // unread. Only the selected array has to fit.
  const bool floats = ModelWord(model, kPortalTreeFloatVertices.pointerAt) != 0;
  if (!array(kPortalTreeTriangles) || !array(kPortalTreeNodes) ||
      !array(floats ? kPortalTreeFloatVertices : kPortalTreeQuantisedVertices)) {
    return false;
  }
  const uint32_t vertexCount = ModelWord(model, kPortalTreeFloatVertices.countAt);
  const uint32_t triangleCount = ModelWord(model, kPortalTreeTriangles.countAt);
  for (uint32_t t = 0; t < triangleCount; ++t) {
    // The offset is computed in 64 bits, so the product of index and element size cannot wrap for
    // a long array.
    const uint8_t* triangle = elements(kPortalTreeTriangles) + uint64_t{t} * kPortalTreeTriangles.elementSize;
    for (uint32_t v = 0; v < kModelTriangleVertices; ++v) {
      // A triangle begins with its vertex indices as 32-bit words. In a model of 8 vertices, 7 is
      // the highest one accepted.
      if (ModelWord(triangle, v * sizeof(uint32_t)) >= vertexCount) return false;
    }
  }
  const uint32_t nodeCount = ModelWord(model, kPortalTreeNodes.countAt);
  for (uint32_t n = 0; n < nodeCount; ++n) {
    // One word packs a leaf's triangle count in the low bits and its first triangle above them. A
    // count of 0 marks a node without triangles, whose upper bits are not taken as a triangle
    // index.
    const uint32_t info = ModelWord(elements(kPortalTreeNodes) + uint64_t{n} * kPortalTreeNodes.elementSize, kModelNodeInfoAt);
    const uint32_t count = info & kModelNodeCountMask;
    // The sum is made in 64 bits so that it cannot wrap below the limit. With 100 triangles, a
    // leaf starting at 90 with 10 triangles just fits, and one starting at 91 is refused.
    if (count != 0 && uint64_t{info >> kModelNodeFirstShift} + count > triangleCount) return false;
  }
  return true;
}

// Goes from the table of cell pointers to each cell, then to what the cell points at.
// `CheckUnitData` later uses the count accepted here as the limit for the cell indices of movable
// parts.
bool Checker::Cells(const UnitHeader& header) {
  if (!Array(header.cells.Get(), header.cellCount, sizeof(Ptr32<UnitCell>))) return Fail("cell count", header.cellCount);
  for (uint32_t i = 0; i < header.cellCount; ++i) {
    const UnitCell* cell = header.cells.Get()[i];
    // Noted as written because relocation moves the cell's position.
    if (!Record(cell, sizeof(UnitCell), true)) return Fail("cell", i);
    // Null is allowed and means the default record.
    if (!OptionalRecord(cell->userData.Get(), sizeof(CellUserData))) return Fail("user data of cell", i);
    if (!Array(cell->collisionItems.Get(), cell->collisionItemCount, sizeof(uint32_t))) {
      return Fail("collision items of cell", i);
    }
    for (uint32_t item = 0; item < cell->collisionItemCount; ++item) {
      const auto* stored = reinterpret_cast<const UnitCollisionItem*>(cell->collisionItems.Get()[item].Get());
      // Written as well: the world keeps the placed item's address in this record. An item listed
      // by two cells is the same range for the same use and so counts once.
      if (!Record(stored, kUnitCollisionItemSize, true)) return Fail("collision item of cell", i);
      // `placedItem` belongs to the running world, so a file must bring it empty. The model has
      // the record layout of a portal tree, so `ModelArrays` serves both. It is noted as read
      // only, which lets several items share one model.
      if (stored->placedItem != nullptr || !Record(stored->model.Get(), kPortalTreeRecordSize) ||
          !ModelArrays(stored->model.Get())) {
        return Fail("collision model of cell", i);
      }
    }
    if (!HoldsSceneEntries(section_, cell->entries.Get(), cell->entryCount)) return Fail("scene entries of cell", i);
  }
  return true;
}


// Covers the tables the settings point at. It runs before `Header`, which relies on the link
// settings count accepted here.
bool Checker::Settings(const UnitSettings& settings) {
  if (!Array(settings.environments.Get(), settings.environmentCount, kUnitEnvironmentSize)) {
    return Fail("environment count", settings.environmentCount);
  }
  if (!Array(settings.linkSettings.Get(), settings.linkSettingsCount, sizeof(UnitLinkSettings))) {
    return Fail("link settings count", settings.linkSettingsCount);
  }
  // The blend records have no count of their own: when present, there must be one for each link
  // settings record. Null passes whatever that count is.
  if (settings.portalBlends != nullptr &&
      !Array(settings.portalBlends.Get(), settings.linkSettingsCount, kUnitPortalBlendSize)) {
    return Fail("portal blends of count", settings.linkSettingsCount);
  }
  for (uint32_t i = 0; i < settings.linkSettingsCount; ++i) {
    const UnitLinkSettings& link = settings.linkSettings.Get()[i];
    // The variant array is bounded before its names are followed. A variant's name is required,
    // unlike the script resource, which may be null.
    if (!Array(link.variants.Get(), link.variantCount, sizeof(UnitLinkVariant))) return Fail("variants of link settings", i);
    for (uint32_t v = 0; v < link.variantCount; ++v) {
      if (!section_.HoldsText(link.variants.Get()[v].unitName.Get())) return Fail("variant name of link settings", i);
    }
  }
  // Parts are numbered from 0, so the largest count is one more than the highest part. The limit
  // comes first, before the array itself is looked at.
  if (settings.partCount > uint32_t(kHighestPart + 1) ||
      !Array(settings.parts.Get(), settings.partCount, sizeof(UnitPart))) {
    return Fail("part count", settings.partCount);
  }
  for (uint32_t i = 0; i < settings.partCount; ++i) {
    if (!section_.HoldsText(settings.parts.Get()[i].name.Get())) return Fail("name of part", i);
  }
  if (!Array(settings.partFlags.Get(), settings.partFlagCount, kUnitPartFlagSize)) {
    return Fail("part flag count", settings.partFlagCount);
  }
  if (!Array(settings.partSettings.Get(), settings.partSettingsCount, kUnitPartSettingsSize)) {
    return Fail("part settings count", settings.partSettingsCount);
  }
  if (!OptionalText(settings.scriptResource.Get())) return Fail("script resource");
  if (!Array(settings.lightEntries.Get(), settings.lightEntryCount, sizeof(UnitLightEntry))) {
    return Fail("light entry count", settings.lightEntryCount);
  }
  return Variables(settings.variables.Get());
}

// A unit without variables has a null record and passes. Otherwise the default list and values
// must lie in the unit's own section, while the current ones may have been replaced by another
// owner's.
bool Checker::Variables(const UnitVariableRecord* variables) {
  if (variables == nullptr) return true;
  if (!Record(variables, sizeof(UnitVariableRecord))) return Fail("variable record");
  if (!CheckVariableList(variables->defaultList.Get(), section_)) return Fail("default variable list");
  // A current list lies wholly in the unit's section or wholly in the applied runnable's.
  const VariableList* currentList = variables->currentList.Get();
  // The unit's section is tried first and `appliedLists_` only if that fails. One list must fit
  // one span completely; a list with parts in both is refused. Without applied lists the first
  // answer is final.
  if (!CheckVariableList(currentList, section_) &&
      (appliedLists_ == nullptr || !CheckVariableList(currentList, *appliedLists_)))
    return Fail("current variable list");
  if (!CheckVariableValueList(variables->defaultValues.Get(), section_)) return Fail("default value list");
  const VariableValueList* currentValues = variables->currentValues.Get();
  // The values are tested separately from the list, so the two may lie in different spans.
  if (!CheckVariableValueList(currentValues, section_) &&
      (appliedLists_ == nullptr || !CheckVariableValueList(currentValues, *appliedLists_)))
    return Fail("current value list");
  return true;
}

// A world sound object: relocation moves its position and the sound layer writes its handle
// word, the trigger entries' flags and states; the slot indices it only reads (and skips
// those past the slots).
bool Checker::SoundObject(const WorldSoundObject* object) {
  // A failure here writes no reason; `Contents` names the emitter by its index.
  if (!Record(object, kUnitSoundEmitterSize, true)) return false;
  // The sound layer fills this word while the game runs, so it must come empty.
  if (object->handles.Get() != nullptr) return false;
  // Written: the arriving unit turns each sound id into its resource's address.
  if (!Array(object->sounds.Get(), object->slotCount, sizeof(uint32_t), true)) return false;
  if (!Array(object->triggers.Get(), object->triggerCount, sizeof(SoundTriggerEntry), true)) return false;
  for (uint32_t t = 0; t < object->triggerCount; ++t) {
    // The trigger entries were bounded above as written. Their slot index arrays are only read, so
    // triggers may share one.
    const SoundSlotList& slots = object->triggers.Get()[t].slots;
    if (!Array(slots.indices.Get(), slots.count, sizeof(int32_t))) return false;
  }
  return true;
}

// Follows the tables of lights, intros, emitters, IMF records and part cell lists, each time in
// the same order: the table, the record it names, then that record's own pointers. `MovableParts`
// must come after it, since it uses the IMF count accepted here.
bool Checker::Contents(const UnitContents& contents) {
  if (!Array(contents.lights.Get(), contents.lightCount, sizeof(uint32_t))) return Fail("light count", contents.lightCount);
  for (uint32_t i = 0; i < contents.lightCount; ++i) {
    if (!Record(contents.lights.Get()[i].Get(), kUnitLightRecordSize)) return Fail("light", i);
  }
  if (!Array(contents.lightDescriptors.Get(), contents.lightDescriptorCount, sizeof(uint32_t))) {
    return Fail("light descriptor count", contents.lightDescriptorCount);
  }
  for (uint32_t i = 0; i < contents.lightDescriptorCount; ++i) {
    const LightDescriptor* descriptor = contents.lightDescriptors.Get()[i];
    if (!Record(descriptor, sizeof(LightDescriptor))) return Fail("light descriptor", i);
    // A descriptor must have its type record, while its name and its 16-bit word may be null.
    if (!Record(descriptor->type.Get(), sizeof(LightTypeData))) return Fail("light type of descriptor", i);
    if (!OptionalText(descriptor->name.Get())) return Fail("name of light descriptor", i);
    if (!OptionalRecord(descriptor->word.Get(), sizeof(int16_t))) return Fail("word of light descriptor", i);
  }
  if (!Array(contents.intros.Get(), contents.introCount, sizeof(uint32_t))) return Fail("intro count", contents.introCount);
  for (uint32_t i = 0; i < contents.introCount; ++i) {
    const IntroRecord* intro = contents.intros.Get()[i];
    // The world writes back into intros: their positions at relocation, their flags at birth.
    if (!Record(intro, sizeof(IntroRecord), true)) return Fail("intro", i);
    // The part number must fit a `PartMask`, so that code which turns it into a mask bit stays
    // within the mask.
    if (!PartMask::Fits(intro->part)) return Fail("part of intro", i);
    if (!Array(intro->placementLinks.Get(), intro->placementLinkCount, kPlacementLinkSize)) {
      return Fail("placement links of intro", i);
    }
    for (uint32_t link = 0; link < intro->placementLinkCount; ++link) {
      // A placement link is a pair of words, and the second is the position of the target intro in
      // the unit's list: link 2 has its target in word 5. -1 means no target.
      const auto target = static_cast<int32_t>(intro->placementLinks.Get()[link * 2 + 1]);
      if (target != -1 && (target < 0 || uint32_t(target) >= contents.introCount)) {
        return Fail("placement link of intro", i);
      }
    }
  }
  // These records lie one after another in a flat array, unlike the intros above, which are
  // reached through a table of pointers. They are written too, so none may overlap another record.
  if (!Array(contents.inlineIntros.Get(), contents.inlineIntroCount, kInlineIntroRecordSize, true)) {
    return Fail("inline intro count", contents.inlineIntroCount);
  }
  if (!Array(contents.portals.Get(), contents.portalCount, sizeof(UnitPortal))) return Fail("portal count", contents.portalCount);
  if (!Array(contents.soundEmitters.Get(), contents.soundEmitterCount, sizeof(uint32_t))) {
    return Fail("sound emitter count", contents.soundEmitterCount);
  }
  // The pointer table itself is read only. `SoundObject` notes the emitters and the arrays they
  // own as written.
  for (uint32_t i = 0; i < contents.soundEmitterCount; ++i) {
    if (!SoundObject(contents.soundEmitters.Get()[i].Get())) return Fail("sound emitter", i);
  }
  if (const UnitSoundPropagation* propagation = contents.soundPropagation.Get()) {
    if (!Aligned(propagation) || !Record(propagation, sizeof(UnitSoundPropagation))) return Fail("sound propagation");
    if (!Aligned(propagation->zones.Get()) || !Array(propagation->zones.Get(), propagation->zoneCount, sizeof(SoundZone)))
      return Fail("sound zone count", propagation->zoneCount);
    if (!Array(propagation->linkPortals.Get(), propagation->linkPortalCount, kSoundLinkPortalSize))
      return Fail("sound link portal count", propagation->linkPortalCount);
    // Bounds may be null: zero counts as aligned and `OptionalRecord` lets it pass.
    if (!Aligned(propagation->bounds.Get()) || !OptionalRecord(propagation->bounds.Get(), sizeof(SoundPropagationBounds)))
      return Fail("sound propagation bounds");
  }
  if (!Array(contents.imfs.Get(), contents.imfCount, sizeof(uint32_t))) return Fail("IMF count", contents.imfCount);
  for (uint32_t i = 0; i < contents.imfCount; ++i) {
    const UnitImfRecord* record = contents.imfs.Get()[i];
    // Noted as written, since the world fills in the loaded model, its request and the collision
    // list while the unit is in.
    if (!Aligned(record) || !Record(record, sizeof(UnitImfRecord), true)) return Fail("IMF record", i);
    // The world's own words: the loaded model, its file request and the collision list it
    // makes come empty in a file.
    if (record->loadedModel != nullptr || record->modelRequest != nullptr || record->collisionItems != nullptr)
      return Fail("runtime words of IMF record", i);
    if (!PartMask::Fits(record->part)) return Fail("part of IMF record", i);
    if (!OptionalText(record->modelFileName.Get())) return Fail("model name of IMF record", i);
    // Sixteen floats, 64 bytes.
    constexpr uint32_t kParameterMatrixBytes = 16 * sizeof(float);
    if (record->override != nullptr &&
        (!Aligned(record->override.Get()) || !Record(record->override.Get(), sizeof(ImfOverride)))) {
      return Fail("override of IMF record", i);
    }
    if (record->parameterMatrix != nullptr &&
        (!Aligned(record->parameterMatrix.Get()) || !Record(record->parameterMatrix.Get(), kParameterMatrixBytes))) {
      return Fail("parameter matrix of IMF record", i);
    }
    // `word136` is the number of conditions. When it is 0 the pointer is not looked at and may
    // hold anything.
    if (record->word136 != 0 && (!Aligned(record->conditions.Get()) ||
                                 !Array(record->conditions.Get(), record->word136, sizeof(ImfCondition)))) {
      return Fail("conditions of IMF record", i);
    }
  }
  // A parent must be one of the unit's IMF records, so every record of a chain is checked
  // (a chain that loops is cut by the chain limit).
  for (uint32_t i = 0; i < contents.imfCount; ++i) {
    // This is a second pass because a parent may stand later in the list than its child.
    const UnitImfRecord* parent = contents.imfs.Get()[i]->parent.Get();
    if (parent == nullptr) continue;
    bool listed = false;
    // Compares addresses, so a parent must be exactly a listed record and not merely some range
    // inside the section. The time grows with the square of the IMF count.
    for (uint32_t j = 0; j < contents.imfCount && !listed; ++j) listed = contents.imfs.Get()[j].Get() == parent;
    if (!listed) return Fail("parent of IMF record", i);
  }
  if (!Array(contents.partCellLists.Get(), contents.partCellListCount, sizeof(PartCellList))) {
    return Fail("part cell list count", contents.partCellListCount);
  }
  for (uint32_t i = 0; i < contents.partCellListCount; ++i) {
    const PartCellList& list = contents.partCellLists.Get()[i];
    if (!Array(list.entries.Get(), list.entryCount, kPlacementLinkSize)) return Fail("entries of part cell list", i);
    for (uint32_t entry = 0; entry < list.entryCount; ++entry) {
      // An entry is a pair of words, and the first is the cell user-data index: entry 3 has it in
      // word 6.
      const uint32_t index = list.entries.Get()[entry * 2];
      // The user-data array carries no count, so the range is taken from its start up to and
      // including the indexed record: index 4 needs 5 * 96 = 480 bytes. Widening before the
      // addition keeps the highest 32-bit index from wrapping to 0. The ranges noted for different
      // indices overlap, which is allowed as they are read only.
      if (!Record(contents.cellUserData.Get(), (uint64_t{index} + 1) * sizeof(CellUserData))) {
        return Fail("cell of part cell list", i);
      }
    }
  }
  return true;
}

// The camera splines: the records (written: each gets its unit when fetched), their points
// and keys inside, every key of a track the cameras know.
bool Checker::CameraSplines(const UnitContents& contents) {
  if (!Array(contents.cameraSplines.Get(), contents.cameraSplineCount, sizeof(CameraSplineData), true)) {
    return Fail("camera spline count", contents.cameraSplineCount);
  }
  for (uint32_t i = 0; i < contents.cameraSplineCount; ++i) {
    const CameraSplineData& spline = contents.cameraSplines.Get()[i];
    if (!Array(spline.points.Get(), spline.pointCount, sizeof(CameraSplinePoint))) {
      return Fail("points of camera spline", i);
    }
    if (!Array(spline.keys.Get(), spline.keyCount, sizeof(CameraSplineKey))) return Fail("keys of camera spline", i);
    for (uint32_t k = 0; k < spline.keyCount; ++k) {
      // Kinds run from 1 to `kCameraTrackKindLast`; 0 is refused.
      const uint32_t kind = spline.keys.Get()[k].kind;
      if (kind == 0 || kind > kCameraTrackKindLast) return Fail("key kind of camera spline", i);
    }
  }
  return true;
}

// The cinematic list: its name pointers inside, each name a text ending inside the section.
bool Checker::Cinematics(const UnitContents& contents) {
  if (!Array(contents.cinematics.Get(), contents.cinematicCount, sizeof(Ptr32<const char>))) {
    return Fail("cinematic count", contents.cinematicCount);
  }
  for (uint32_t i = 0; i < contents.cinematicCount; ++i) {
    // A null entry is not treated as an empty slot: scripts address cinematics by position, so
    // each position has to hold a name.
    if (!section_.HoldsText(contents.cinematics.Get()[i].Get())) return Fail("name of cinematic", i);
  }
  return true;
}

// The named placement markers: inside, each name a text ending inside the section.
bool Checker::PlacementMarkers(const UnitContents& contents) {
  if (!Array(contents.placementMarkers.Get(), contents.placementMarkerCount, sizeof(UnitPlacementMarker))) {
    return Fail("placement marker count", contents.placementMarkerCount);
  }
  for (uint32_t i = 0; i < contents.placementMarkerCount; ++i) {
    if (!section_.HoldsText(contents.placementMarkers.Get()[i].name.Get())) return Fail("name of placement marker", i);
  }
  return true;
}

// A wind source's nodes: at most the most a source may have, inside and on a word boundary
// (written: the wind system keeps each node's state in it while the source is registered).
bool Checker::WindNodes(const WindSourceData& wind) {
  // The limit on nodes is tested first, then the alignment, then the bounds. With no nodes the
  // pointer is not used, so its alignment does not matter. No reason is written here; `Winds`
  // names the source.
  return wind.nodeCount <= WindSourceData::kMostNodes && (wind.nodeCount == 0 || Aligned(wind.nodes.Get())) &&
         Array(wind.nodes.Get(), wind.nodeCount, sizeof(WindNodeRecord), true);
}

// The unit's own wind, its parts' winds and its wind volumes: each source sound, each volume
// of a shape the wind knows with a shape point for every node (written: the relocation
// moves them by the unit's origin offset).
bool Checker::Winds(const UnitContents& contents) {
  const WindSourceData* wind = contents.wind.Get();
  // The order inside the condition matters: the node count is read only after the record that
  // holds it is accepted.
  if (wind != nullptr && !(Aligned(wind) && Record(wind, sizeof(WindSourceData)) && WindNodes(*wind)))
    return Fail("unit wind");
  const UnitPartWind* parts = contents.windParts.Get();
  if ((contents.windPartCount != 0 && !Aligned(parts)) ||
      !Array(parts, contents.windPartCount, sizeof(UnitPartWind)))
    return Fail("wind part count", contents.windPartCount);
  for (uint32_t i = 0; i < contents.windPartCount; ++i) {
    // The wind source is stored inside the part record, so the array check above has already
    // bounded it and only its nodes remain.
    if (!WindNodes(parts[i].wind)) return Fail("wind of part", i);
  }
  const UnitWindVolume* volumes = contents.windVolumes.Get();
  if ((contents.windVolumeCount != 0 && !Aligned(volumes)) ||
      !Array(volumes, contents.windVolumeCount, sizeof(UnitWindVolume)))
    return Fail("wind volume count", contents.windVolumeCount);
  for (uint32_t i = 0; i < contents.windVolumeCount; ++i) {
    const UnitWindVolume& volume = volumes[i];
    // The two ends of the shape range are tested, so a shape added after `kRing` needs this limit
    // moved.
    if (volume.shape < UnitWindVolume::kSphere || volume.shape > UnitWindVolume::kRing)
      return Fail("shape of wind volume", i);
    if (!WindNodes(volume.wind)) return Fail("wind of wind volume", i);
    // There may be more points than nodes but not fewer: 3 nodes need at least 3 points, because
    // node and point share an index. `WindNodes` has already limited the node count.
    if (volume.pointCount < volume.wind.nodeCount || (volume.pointCount != 0 && !Aligned(volume.points.Get())) ||
        !Array(volume.points.Get(), volume.pointCount, sizeof(StoredVector), true))
      return Fail("points of wind volume", i);
  }
  return true;
}

// Movable parts name cells and IMF records by index, so the limits come from two places: the
// header's cell count, passed in, and the contents' IMF count. Both must have been accepted before
// this runs.
bool Checker::MovableParts(const UnitContents& contents, uint32_t cellCount) {
  if (!Array(contents.movableParts.Get(), contents.movablePartCount, sizeof(UnitMovablePart), true)) {
    return Fail("movable part count", contents.movablePartCount);
  }
  for (uint32_t i = 0; i < contents.movablePartCount; ++i) {
    const UnitMovablePart& part = contents.movableParts.Get()[i];
    if (!Array(part.cells.Get(), part.cellCount, sizeof(uint32_t))) return Fail("cells of movable part", i);
    for (uint32_t c = 0; c < part.cellCount; ++c) {
      // The index list holds 32-bit words. An index equal to the cell count is already one past
      // the end.
      if (part.cells.Get()[c] >= cellCount) return Fail("cell of movable part", i);
    }
    if (!Array(part.imfs.Get(), part.imfCount, sizeof(uint32_t))) return Fail("IMF records of movable part", i);
    for (uint32_t m = 0; m < part.imfCount; ++m) {
      if (part.imfs.Get()[m] >= contents.imfCount) return Fail("IMF record of movable part", i);
    }
  }
  return true;
}

// A marker's delay in seconds arms a timer on the game's millisecond clock: a number, and
// within half the clock's range.
bool MarkerDelay(float seconds) {
  // In milliseconds this is 2147483000, just under 2^31 = 2147483648, so the converted delay stays
  // within half of a 32-bit clock.
  constexpr float kMostMarkerDelaySeconds = 2147483.0f;
  // The comparison is written so that a value that is not a number fails it, as does infinity. The
  // limit is exclusive, and the sign is ignored: -5.0 passes.
  return std::fabs(seconds) < kMostMarkerDelaySeconds;
}

// The AI block: each marker array inside, on a word boundary and written (the NPC layer moves
// its positions and keeps owners, occupants and timers in it); waypoint points, spots and
// exclusion lists inside; usable objects and cover points as below.
bool Checker::AiData(const UnitContents& contents, int32_t unitId) {
  const UnitAiData* ai = contents.aiData.Get();
  if (ai == nullptr) return true;
  if (!(Aligned(ai) && Record(ai, sizeof(UnitAiData)))) return Fail("AI block");
  // Bounds one marker list of any type, given as a count with an element pointer, and notes it as
  // written. The stride is passed because each list has its own record type.
  const auto array = [this](const auto& markers, uint32_t stride) {
    return (markers.count == 0 || Aligned(markers.elements.Get())) &&
           Array(markers.elements.Get(), markers.count, stride, true);
  };
  // All the marker arrays are bounded before any marker is looked into. The loops below,
  // `UsableObjects` and `CoverPoints` index them without testing them again.
  if (!array(ai->waypointSets, sizeof(WaypointSet))) return Fail("waypoint set count", ai->waypointSets.count);
  if (!array(ai->useRecords, sizeof(UseRecord))) return Fail("use record count", ai->useRecords.count);
  if (!array(ai->usableObjects, sizeof(UsableObject))) return Fail("usable object count", ai->usableObjects.count);
  if (!array(ai->squadMarkers, sizeof(SquadMarker))) return Fail("squad marker count", ai->squadMarkers.count);
  if (!array(ai->coverPoints, sizeof(CoverPoint))) return Fail("cover point count", ai->coverPoints.count);
  if (!array(ai->passagePoints, sizeof(PassagePoint))) return Fail("passage point count", ai->passagePoints.count);
  if (!array(ai->exitPoints, sizeof(ExitPoint))) return Fail("exit point count", ai->exitPoints.count);
  for (uint32_t i = 0; i < ai->exitPoints.count; ++i) {
    const ExitPoint& exit = ai->exitPoints.elements.Get()[i];
    if ((exit.excludedCount != 0 && !Aligned(exit.excluded.Get())) ||
        !Array(exit.excluded.Get(), exit.excludedCount, sizeof(int32_t)))
      return Fail("exclusions of exit point", i);
    // The NPC layer keeps its sub-points' busy times in the record.
    if ((exit.subPointCount != 0 && !Aligned(exit.subPoints.Get())) ||
        !Array(exit.subPoints.Get(), exit.subPointCount, sizeof(ExitSubPoint), true))
      return Fail("sub-points of exit point", i);
  }
  for (uint32_t i = 0; i < ai->waypointSets.count; ++i) {
    const WaypointSet& set = ai->waypointSets.elements.Get()[i];
    if ((set.pointCount != 0 && !Aligned(set.points.Get())) ||
        !Array(set.points.Get(), set.pointCount, sizeof(WaypointPoint)))
      return Fail("points of waypoint set", i);
    // `Assignments` writes no reason, so each caller names the marker the assignments belong to.
    if (!Assignments(set.assignments.Get(), set.assignmentCount)) return Fail("assignments of waypoint set", i);
    for (uint32_t p = 0; p < set.pointCount; ++p) {
      const WaypointPoint& point = set.points.Get()[p];
      if (!Assignments(point.assignments.Get(), point.assignmentCount)) return Fail("assignments of waypoint set", i);
      // A stop's wait arms a timer; its animation list is read by index.
      if (!MarkerDelay(point.leastWait) || !MarkerDelay(point.mostWait)) return Fail("waits of waypoint set", i);
      if ((point.animationCount != 0 && !Aligned(point.animations.Get())) ||
          !Array(point.animations.Get(), point.animationCount, sizeof(int32_t)))
        return Fail("animations of waypoint set", i);
    }
  }
  for (uint32_t i = 0; i < ai->useRecords.count; ++i) {
    const UseRecord& record = ai->useRecords.elements.Get()[i];
    if (!MarkerDelay(record.reuseDelay) || !MarkerDelay(record.spotDelay)) return Fail("delays of use record", i);
    // Spots are written records, so two use records can share a spot array only if it is the same
    // range in both. The excluded kinds below are only read.
    if ((record.spotCount != 0 && !Aligned(record.spots.Get())) ||
        !Array(record.spots.Get(), record.spotCount, sizeof(UseSpot), true))
      return Fail("spots of use record", i);
    if ((record.excludedCount != 0 && !Aligned(record.excluded.Get())) ||
        !Array(record.excluded.Get(), record.excludedCount, sizeof(int32_t)))
      return Fail("excluded kinds of use record", i);
    if (!Assignments(record.assignments.Get(), record.assignmentCount)) return Fail("assignments of use record", i);
    for (uint32_t p = 0; p < record.spotCount; ++p) {
      const UseSpot& spot = record.spots.Get()[p];
      if (!Assignments(spot.assignments.Get(), spot.assignmentCount)) return Fail("assignments of use record spot", i);
    }
  }
  // Occupants are instances of the running game: a file names none.
  for (uint32_t i = 0; i < ai->squadMarkers.count; ++i) {
    const SquadMarker& marker = ai->squadMarkers.elements.Get()[i];
    if (marker.occupant != nullptr) return Fail("occupant of squad marker", i);
    if (!MarkerDelay(marker.reuseDelay)) return Fail("delay of squad marker", i);
  }
  for (uint32_t i = 0; i < ai->passagePoints.count; ++i) {
    const PassagePoint& passage = ai->passagePoints.elements.Get()[i];
    // Occupancy is state of the running game, so a file must start at zero. The capacity is
    // limited because a passage point has room for at most `kMaxOccupants`; a negative one is
    // refused as well.
    if (passage.occupantCount != 0) return Fail("occupants of passage point", i);
    if (passage.capacity < 0 || passage.capacity > static_cast<int32_t>(PassagePoint::kMaxOccupants))
      return Fail("capacity of passage point", i);
  }
  // The unit's id is passed on so that cover links into this unit can be told from links into
  // neighbours.
  return UsableObjects(*ai) && CoverPoints(*ai, unitId);
}

// The navigation block: each mesh image inside after its length word (the middleware loads
// it in place, so it is a written record), every link markup with its points (at most four)
// and object indices naming intros of the unit, every obstacle markup with its planner layer
// indices (bits of a 32-bit layer mask).
bool Checker::Navigation(const UnitContents& contents) {
  const UnitNavigationData* nav = contents.navigation.Get();
  if (nav == nullptr) return true;
  if (!(Aligned(nav) && Record(nav, sizeof(UnitNavigationData)))) return Fail("navigation block");
  for (uint32_t i = 0; i < UnitNavigationData::kMeshBlocks; ++i) {
    // A null mesh slot is simply unused.
    const uint32_t* mesh = nav->meshes[i].Get();
    if (mesh == nullptr) continue;
    // The length word is tested with `Holds` and not with `Record`. Noting it as a read-only range
    // of its own would make it overlap the written image that starts at the same address, and the
    // overlap test would refuse a good mesh.
    if (!(Aligned(mesh) && section_.Holds(mesh, sizeof(uint32_t)))) return Fail("navigation mesh", i);
    // The image follows its length word, so a length of 1000 needs 1004 bytes. The sum is made in
    // 64 bits so that a length near the 32-bit limit cannot wrap. A length of 0 has no image to
    // bound.
    if (*mesh != 0 && !Record(mesh, uint64_t{sizeof(uint32_t)} + *mesh, true)) return Fail("navigation mesh bytes", i);
  }
  if (!(nav->linkCount == 0 || Aligned(nav->links.Get())) ||
      !Array(nav->links.Get(), nav->linkCount, sizeof(Ptr32<LinkMarkupRecord>))) {
    return Fail("link markup count", nav->linkCount);
  }
  for (uint32_t i = 0; i < nav->linkCount; ++i) {
    const LinkMarkupRecord* record = nav->links.Get()[i].Get();
    if (!(Aligned(record) && Record(record, sizeof(LinkMarkupRecord)))) return Fail("link markup", i);
    // The number of intros is the limit for the object indices in the markup.
    if (!LinkMarkup(*record, contents.introCount)) return Fail("link markup", i);
  }
  if (!(nav->obstacleCount == 0 || Aligned(nav->obstacles.Get())) ||
      !Array(nav->obstacles.Get(), nav->obstacleCount, sizeof(ObstacleMarkupRecord))) {
    return Fail("obstacle markup count", nav->obstacleCount);
  }
  for (uint32_t i = 0; i < nav->obstacleCount; ++i) {
    if (!ObstacleMarkup(nav->obstacles.Get()[i])) return Fail("obstacle markup", i);
  }
  return true;
}

bool Checker::LinkMarkup(const LinkMarkupRecord& record, uint32_t objectCount) {
  // An object index is either `kNoObject` or a position in the unit's intro list. The sign is
  // tested before the cast to unsigned.
  const auto objectIndex = [objectCount](int32_t index) {
    return index == LinkMarkupRecord::kNoObject || (index >= 0 && static_cast<uint32_t>(index) < objectCount);
  };
  // The count is signed, so both ends are tested before it is cast for the array check.
  if (record.pointCount < 0 || record.pointCount > LinkMarkupRecord::kMaxPoints) return false;
  if ((record.pointCount != 0 && !Aligned(record.points.Get())) ||
      !Array(record.points.Get(), static_cast<uint32_t>(record.pointCount), sizeof(LinkMarkupPoint))) {
    return false;
  }
  if (!objectIndex(record.firstObject) || !objectIndex(record.secondObject)) return false;
  // The object list belongs to one kind of markup only. For other kinds its count and pointer are
  // not read.
  if (record.kind != LinkMarkupRecord::kKindObjects) return true;
  if (record.objectCount < 0) return false;
  if ((record.objectCount != 0 && !Aligned(record.objects.Get())) ||
      !Array(record.objects.Get(), static_cast<uint32_t>(record.objectCount), sizeof(int32_t))) {
    return false;
  }
  for (int32_t k = 0; k < record.objectCount; ++k) {
    if (!objectIndex(record.objects.Get()[k])) return false;
  }
  return true;
}

bool Checker::ObstacleMarkup(const ObstacleMarkupRecord& record) {
  constexpr int32_t kLayerBits = 32;
  if (record.layerCount < 0) return false;
  if ((record.layerCount != 0 && !Aligned(record.layers.Get())) ||
      !Array(record.layers.Get(), static_cast<uint32_t>(record.layerCount), sizeof(int32_t))) {
    return false;
  }
  for (int32_t k = 0; k < record.layerCount; ++k) {
    // A layer becomes a bit of a 32-bit mask, so 0 to 31 pass; shifting by 32 or more would be
    // undefined.
    const int32_t layer = record.layers.Get()[k];
    if (layer < 0 || layer >= kLayerBits) return false;
  }
  return true;
}

// Usable objects: no occupant from the file; a definition, when given, inside with its kind
// list and its weapon classes, each class's name a text inside.
bool Checker::UsableObjects(const UnitAiData& ai) {
  // Relies on `AiData` having bounded the array of usable objects. An object without a definition
  // is accepted after its occupant word has been tested.
  for (uint32_t i = 0; i < ai.usableObjects.count; ++i) {
    const UsableObject& object = ai.usableObjects.elements.Get()[i];
    if (object.occupant != nullptr) return Fail("occupant of usable object", i);
    const UsableObjectDef* def = object.def.Get();
    if (def == nullptr) continue;
    // Definitions are noted as read only, so several objects can share one.
    if (!(Aligned(def) && Record(def, sizeof(UsableObjectDef)))) return Fail("definition of usable object", i);
    if ((def->kindCount != 0 && !Aligned(def->kinds.Get())) || !Array(def->kinds.Get(), def->kindCount, sizeof(uint32_t)))
      return Fail("kinds of usable object", i);
    if ((def->weaponClassCount != 0 && !Aligned(def->weaponClasses.Get())) ||
        !Array(def->weaponClasses.Get(), def->weaponClassCount, sizeof(UsableWeaponClass)))
      return Fail("weapon classes of usable object", i);
    for (uint32_t c = 0; c < def->weaponClassCount; ++c) {
      if (!section_.HoldsText(def->weaponClasses.Get()[c].name.Get())) return Fail("weapon class name of usable object", i);
    }
    if (!Assignments(def->assignments.Get(), def->assignmentCount)) return Fail("assignments of usable object", i);
  }
  return true;
}

// Variable assignments: the records inside, each naming its variable by a text inside.
bool Checker::Assignments(const StoredVariableAssignment* records, uint32_t count) {
  // The result alone tells the caller, which knows the owner and writes the reason. A count of 0
  // skips the alignment test.
  if ((count != 0 && !Aligned(records)) || !Array(records, count, sizeof(StoredVariableAssignment))) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!section_.HoldsText(records[i].name.Get())) return false;
  return true;
}

// Cover points: links and descriptor inside, a link into this unit naming one of its cover
// points (links into other units resolve while those are in), a point that stands at its linked
// point's place having a link; no occupants nor closed time from the file.
bool Checker::CoverPoints(const UnitAiData& ai, int32_t unitId) {
  // Relies on `AiData` having bounded the array of cover points, whose count is also the limit for
  // links within the unit.
  for (uint32_t i = 0; i < ai.coverPoints.count; ++i) {
    const CoverPoint& cover = ai.coverPoints.elements.Get()[i];
    if ((cover.linkCount != 0 && !Aligned(cover.links.Get())) ||
        !Array(cover.links.Get(), cover.linkCount, sizeof(CoverLink)))
      return Fail("links of cover point", i);
    for (uint16_t l = 0; l < cover.linkCount; ++l) {
      const CoverLink& link = cover.links.Get()[l];
      // In unit 7 with 12 cover points, a link to point 11 of unit 7 passes and one to point 12 is
      // refused. A link to point 500 of unit 9 passes here, as that unit's count is not known;
      // whoever follows it must test the index then.
      if (link.unitId == unitId && (link.index < 0 || uint32_t(link.index) >= ai.coverPoints.count))
        return Fail("link of cover point", i);
    }
    const CoverDescriptor* descriptor = cover.descriptor.Get();
    if (descriptor != nullptr && !(Aligned(descriptor) && Record(descriptor, sizeof(CoverDescriptor))))
      return Fail("descriptor of cover point", i);
    // Such a point takes its position from a link, so without one there would be nothing to read
    // it from.
    if (cover.linkCount == 0 && (cover.pointFlags & CoverPoint::kUsesLinkedPosition) != 0)
      return Fail("linked position of cover point", i);
    if (cover.occupantCount != 0 || cover.closedUntil != 0) return Fail("occupants of cover point", i);
  }
  return true;
}

}  // namespace

// Returns true when the whole unit fits. On false, `reason` holds the first failure found, and
// nothing after that point has been examined. The order of the steps is part of the contract
// between the methods, so a new step belongs after those that bound what it reads.
bool CheckUnitData(const UnitData* unit, const SectionSpan& section, char* reason, size_t reasonSize,
                   const SectionSpan* appliedLists) {
  Checker check(section, appliedLists, reason, reasonSize);
  if (!check.Record(unit, sizeof(UnitData))) return check.Fail("root record");
  // A unit may come without settings or contents; what it has must fit.
  const UnitSettings* settings = unit->settings;
  if (!check.OptionalRecord(settings, sizeof(UnitSettings))) return check.Fail("settings");
  // The settings come before the header because the links' settings indices are tested against the
  // count accepted here.
  if (settings != nullptr && !check.Settings(*settings)) return false;
  if (!check.Header(*unit, settings != nullptr ? settings->linkSettingsCount : 0)) return false;
  // Only the record's own bytes here: the scene checks the group it leads to, whole.
  if (!check.OptionalRecord(unit->cellGroupRecord.Get(), kUnitCellGroupRecordBytes)) return check.Fail("cell-group record");
  const UnitContents* contents = unit->contents;
  if (!check.OptionalRecord(contents, sizeof(UnitContents))) return check.Fail("contents");
  // The chain stops at the first failure, which has already written its reason. `Contents` comes
  // first since the later methods use its counts, and `unit->header` can be read because `Header`
  // has passed.
  if (contents != nullptr && !(check.Contents(*contents) && check.MovableParts(*contents, unit->header->cellCount) &&
                              check.CameraSplines(*contents) && check.Cinematics(*contents) &&
                              check.PlacementMarkers(*contents) && check.Navigation(*contents) && check.Winds(*contents) &&
                              check.AiData(*contents, unit->unitId)))
    return false;
  // Last, once the ranges from all the steps above have been noted.
  return check.WrittenRecordsStandApart();
}

// A free function that needs only the section's span, used for both the cells' entries and the
// header's second list. The array is bounded first, then the object record of each entry, which is
// required. It writes no reason; the caller does.
bool HoldsSceneEntries(const SectionSpan& section, const SceneCellEntry* entries, uint32_t count) {
  if (!section.HoldsArray(entries, count, sizeof(SceneCellEntry))) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!section.Holds(entries[i].record.Get(), sizeof(SceneObjectRecord))) return false;
  }
  return true;
}

}  // namespace zyn
