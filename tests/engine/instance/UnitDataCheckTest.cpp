/*
 * Packs small units, places them in memory and holds them against CheckUnitData, which must accept
 * the units as written and refuse each damaged one with a text that names the record at fault.
 * PlacedUnit keeps the packed layout and its placed form together, and Check passes the root
 * record and the span of the section to the checker. The tables pair an expected reason with a
 * function that damages the placed bytes directly, often with the address just past the section as
 * its yardstick. Damage stays in the bytes, so each case that spoils a unit gets a freshly placed
 * one.
 */
#include "engine/instance/units/UnitDataCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/collision/CollisionModel.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// The layout is declared before the placed form because members are built in declaration order and
// placed is constructed from layout. The root record sits at offset 0, and Data hands it out
// writable even from a const unit, which is how the tests change a unit after placing it.
struct PlacedUnit {
  explicit PlacedUnit(const packer::UnitSource& source) : layout(packer::LayOutUnitData(source)), placed(layout) {}
  UnitData& Data() const { return *placed.As<UnitData>(0); }
  // Covers the whole placed section, so the first address outside it is data() + size(), the same
  // value the spoiling functions receive as end.
  SectionSpan Span() const { return {placed.data(), static_cast<uint32_t>(placed.size())}; }
  packer::ByteLayout layout;
  ::test::PlacedLayout placed;
};

// The buffer starts zeroed, so the reason comes back empty when the checker writes nothing. It is
// copied out on success as well as on failure, and it replaces whatever the caller's string held.
bool Check(const PlacedUnit& unit, std::string* reason) {
  char text[160] = {};
  const bool fits = CheckUnitData(&unit.Data(), unit.Span(), text, sizeof text);
  *reason = text;
  return fits;
}

// The baseline for the damaged cases: were the untouched unit refused, their refusals would prove
// nothing. Reading names and ids back through the placed pointers also shows that these lead to
// the intended records.
TEST(UnitDataCheckTest, AWrittenUnitFitsItsSection) {
  PlacedUnit unit(::test::HarbourUnit());
  std::string reason;
  EXPECT_TRUE(Check(unit, &reason)) << reason;
  const UnitData& data = unit.Data();
  EXPECT_EQ(data.version, kUnitDataVersion);
  EXPECT_EQ(data.header->linkCount, 2);
  EXPECT_STREQ(data.header->links.Get()[1].unitName, "cliffs");
  EXPECT_EQ(data.settings->partCount, 2u);
  EXPECT_STREQ(data.settings->parts.Get()[0].name.Get(), "boats");
  EXPECT_EQ(data.contents->intros.Get()[2]->uniqueId, 102u);
  EXPECT_EQ(data.contents->portals.Get()[1].portalId, 3);
}

TEST(UnitDataCheckTest, ACountIndexOrPointerOutsideTheUnitIsNamed) {
  struct Case {
    const char* reason;
    // Receives the placed root and the first address past the section. A pointer set to end has no
    // byte inside, while end - 8 starts inside and leaves eight bytes, too few for the record it
    // is meant to hold.
    std::function<void(UnitData&, uint8_t* end)> spoil;
  };
  // Counts appear in the reason as unsigned decimals: -1 reads 4294967295, 1u << 28 reads
  // 268435456 and 1u << 26 reads 67108864. The cases near the end keep their pointers inside the
  // section but lay one record over another, so a bounds test alone would let them through; the
  // offset in their reason is where the shared bytes begin.
  const Case cases[] = {
      {"link count 300", [](UnitData& u, uint8_t*) { u.header->linkCount = 300; }},
      {"link count 4294967295", [](UnitData& u, uint8_t*) { u.header->linkCount = -1; }},
      {"link settings of link 1", [](UnitData& u, uint8_t*) { u.header->links.Get()[1].linkSettingsIndex = 1; }},
      {"name of link 0", [](UnitData& u, uint8_t*) { std::memset(u.header->links.Get()[0].unitName, 'x', 128); }},
      {"cell 1", [](UnitData& u, uint8_t* end) { u.header->cells.Get()[1] = reinterpret_cast<UnitCell*>(end); }},
      {"user data of cell 0",
       [](UnitData& u, uint8_t* end) { u.header->cells.Get()[0]->userData = reinterpret_cast<CellUserData*>(end - 4); }},
      {"scene entries of cell 1", [](UnitData& u, uint8_t*) { u.header->cells.Get()[1]->entryCount = 1u << 28; }},
      {"scene entries of cell 1",
       [](UnitData& u, uint8_t* end) {
         // The entry itself stays inside and only the record it points to runs out, yet the reason
         // names the entry list of the cell.
         u.header->cells.Get()[1]->entries.Get()[1].record = reinterpret_cast<SceneObjectRecord*>(end - 8);
       }},
      {"scene entries of cell 0", [](UnitData& u, uint8_t*) { u.header->cells.Get()[0]->entryCount = 1; }},
      {"second scene entries of count 2", [](UnitData& u, uint8_t*) { u.header->secondEntryCount = 2; }},
      {"part count 128", [](UnitData& u, uint8_t*) { u.settings->partCount = 128; }},
      {"link settings count 900", [](UnitData& u, uint8_t*) { u.settings->linkSettingsCount = 900; }},
      {"part of intro 2", [](UnitData& u, uint8_t*) { u.contents->intros.Get()[2]->part = 127; }},
      {"placement link of intro 1",
       [](UnitData& u, uint8_t*) {
         // Two links borrowed from intro 0's unused bytes; the second names intro 3 of 3.
         IntroRecord& intro = *u.contents->intros.Get()[1];
         // Each link takes two words with the intro index in the second, hence the writes to words
         // 1 and 3. Index 0 is valid and index 3 is one past the last of intros 0 to 2. Borrowing
         // bytes inside the section keeps the array itself in bounds, so the index alone is at
         // fault.
         auto* links = reinterpret_cast<uint32_t*>(u.contents->intros.Get()[0]->reserved148);
         links[1] = 0;
         links[3] = 3;
         intro.placementLinks = links;
         intro.placementLinkCount = 2;
       }},
      {"portal count 1000", [](UnitData& u, uint8_t*) { u.contents->portalCount = 1000; }},
      {"light entry count 268435456", [](UnitData& u, uint8_t*) { u.settings->lightEntryCount = 1u << 28; }},
      {"light 1", [](UnitData& u, uint8_t* end) { u.contents->lights.Get()[1] = end - 100; }},
      {"script resource 0",
       [](UnitData& u, uint8_t* end) { u.settings->scriptResource = reinterpret_cast<char*>(end); }},
      {"variable record 0",
       [](UnitData& u, uint8_t* end) { u.settings->variables = reinterpret_cast<UnitVariableRecord*>(end - 8); }},
      {"default variable list 0",
       [](UnitData& u, uint8_t* end) {
         // Sits several pointers deep, from the variable record through its default list and first
         // object to the id array, and is still reported under the variable record's number.
         u.settings->variables->defaultList->objects.Get()[0].ids->ids = reinterpret_cast<uint16_t*>(end);
       }},
      {"current variable list 0",
       [](UnitData& u, uint8_t* end) { u.settings->variables->currentList = reinterpret_cast<VariableList*>(end - 8); }},
      {"default value list 0", [](UnitData& u, uint8_t*) { u.settings->variables->defaultValues->globalCount = 1u << 30; }},
      {"current value list 0",
       [](UnitData& u, uint8_t* end) { u.settings->variables->currentValues = reinterpret_cast<VariableValueList*>(end - 8); }},
      {"variant name of link settings 0",
       [](UnitData& u, uint8_t* end) { u.settings->linkSettings.Get()[0].variants.Get()[0].unitName = reinterpret_cast<char*>(end); }},
      {"intro count 268435456", [](UnitData& u, uint8_t*) { u.contents->introCount = 1u << 28; }},
      {"intro 3", [](UnitData& u, uint8_t*) { u.contents->introCount = 4; }},  // the next word is no intro
      {"model name of IMF record 0",
       [](UnitData& u, uint8_t* end) {
         // Filling up to the end of the section leaves the name without a terminator inside it.
         // Bytes laid out behind the name are overwritten as well, so the expected reason also
         // needs the name to be reported ahead of any damage to them.
         char* name = const_cast<char*>(u.contents->imfs.Get()[0]->modelFileName.Get());
         std::memset(name, 'm', static_cast<size_t>(reinterpret_cast<char*>(end) - name));
       }},
      {"runtime words of IMF record 1",
       [](UnitData& u, uint8_t*) { u.contents->imfs.Get()[1]->loadedModel = reinterpret_cast<uint32_t*>(&u); }},
      {"runtime words of IMF record 0",
       [](UnitData& u, uint8_t*) { u.contents->imfs.Get()[0]->collisionItems = u.contents.Get(); }},
      {"parent of IMF record 0",
       [](UnitData& u, uint8_t* end) { u.contents->imfs.Get()[0]->parent = reinterpret_cast<UnitImfRecord*>(end - 100); }},
      {"override of IMF record 0",
       [](UnitData& u, uint8_t* end) { u.contents->imfs.Get()[0]->override = reinterpret_cast<ImfOverride*>(end - 40); }},
      {"parameter matrix of IMF record 0",
       [](UnitData& u, uint8_t* end) { u.contents->imfs.Get()[0]->parameterMatrix = reinterpret_cast<float*>(end - 8); }},
      {"conditions of IMF record 0", [](UnitData& u, uint8_t*) { u.contents->imfs.Get()[0]->word136 = 1u << 30; }},
      {"cell of part cell list 1",
       [](UnitData& u, uint8_t*) { u.contents->partCellLists.Get()[1].entries.Get()[2] = 1000000; }},
      {"entries of part cell list 0", [](UnitData& u, uint8_t*) { u.contents->partCellLists.Get()[0].entryCount = 60000; }},
      {"settings 0", [](UnitData& u, uint8_t* end) { u.settings = reinterpret_cast<UnitSettings*>(end - 64); }},
      {"movable part count 67108864", [](UnitData& u, uint8_t*) { u.contents->movablePartCount = 1u << 26; }},
      {"cells of movable part 0", [](UnitData& u, uint8_t*) { u.contents->movableParts.Get()[0].cellCount = 1u << 30; }},
      {"cell of movable part 0", [](UnitData& u, uint8_t*) { u.contents->movableParts.Get()[0].cells.Get()[0] = 2; }},
      {"IMF records of movable part 0",
       [](UnitData& u, uint8_t* end) { u.contents->movableParts.Get()[0].imfs = reinterpret_cast<uint32_t*>(end); }},
      {"IMF record of movable part 0", [](UnitData& u, uint8_t*) { u.contents->movableParts.Get()[0].imfs.Get()[0] = 2; }},
      {"placement marker count 268435456", [](UnitData& u, uint8_t*) { u.contents->placementMarkerCount = 1u << 28; }},
      {"name of placement marker 0",
       [](UnitData& u, uint8_t* end) {
         auto* markers = const_cast<UnitPlacementMarker*>(u.contents->placementMarkers.Get());
         // The marker stays inside; its name starts at the first address past the section, so not
         // even a terminator can be read there.
         markers[0].name = reinterpret_cast<const char*>(end);
       }},
      {"unit wind 0", [](UnitData& u, uint8_t*) { u.contents->wind->nodeCount = 20; }},
      {"unit wind 0", [](UnitData& u, uint8_t* end) { u.contents->wind = reinterpret_cast<WindSourceData*>(end - 8); }},
      {"wind part count 268435456", [](UnitData& u, uint8_t*) { u.contents->windPartCount = 1u << 28; }},
      {"wind of part 0",
       [](UnitData& u, uint8_t* end) { u.contents->windParts.Get()[0].wind.nodes = reinterpret_cast<WindNodeRecord*>(end - 180); }},
      {"wind volume count 268435456", [](UnitData& u, uint8_t*) { u.contents->windVolumeCount = 1u << 28; }},
      {"shape of wind volume 0", [](UnitData& u, uint8_t*) { u.contents->windVolumes.Get()[0].shape = 4; }},
      {"points of wind volume 0", [](UnitData& u, uint8_t*) { u.contents->windVolumes.Get()[0].pointCount = 0; }},
      {"points of wind volume 0", [](UnitData& u, uint8_t*) { u.contents->windVolumes.Get()[0].pointCount = 1u << 28; }},
      // The wind system keeps its node state in the nodes: they may not lie over the root.
      {"record sharing bytes with a written record at offset 0",
       [](UnitData& u, uint8_t*) { u.contents->wind->nodes = reinterpret_cast<WindNodeRecord*>(&u); }},
      // Records the world moves must not lie over words other records read.
      {"record sharing bytes with a written record at offset 0",
       [](UnitData& u, uint8_t*) { u.header->cells.Get()[1] = reinterpret_cast<UnitCell*>(&u); }},
      {"record sharing bytes with a written record at offset 16",
       [](UnitData& u, uint8_t*) { u.header->cells.Get()[1] = reinterpret_cast<UnitCell*>(reinterpret_cast<uint8_t*>(&u) + 16); }},
      // An intro's flags and position are written back: over the root record they would
      // turn its pointers into others.
      {"record sharing bytes with a written record at offset 0",
       [](UnitData& u, uint8_t*) { u.contents->intros.Get()[0] = reinterpret_cast<IntroRecord*>(&u); }},
  };
  packer::UnitSource harbour = ::test::HarbourUnit();
  // The marker name case writes to markers[0], so the unit must carry at least one marker.
  harbour.placementMarkers = {{"quay_stage", 102}};
  for (const Case& c : cases) {
    PlacedUnit unit(harbour);
    // The end address comes from the placed bytes, not from the packed layout, because the
    // pointers in the unit refer to where it was placed.
    c.spoil(unit.Data(), unit.placed.data() + unit.placed.size());
    std::string reason;
    EXPECT_FALSE(Check(unit, &reason)) << c.reason;
    // An exact match, so a unit refused for some other reason than the intended one fails the case
    // too.
    EXPECT_EQ(reason, c.reason);
  }
}

// The origin record's portal trees: each tree, its arrays and the portal index of each of
// its triangles lie within the section and the unit's portals.
TEST(UnitDataCheckTest, PortalTreesAreHeldAgainstTheSectionAndTheUnitsPortals) {
  packer::UnitSource source = ::test::HarbourUnit();
  // A rectangle of four corners for portal id 3, which the harbour unit has at index 1. It gives
  // the origin record the one tree that the cases below damage.
  source.portalOpenings = {{.corners = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, .portalId = 3}};
  // The header types this pointer as a plain vector, but the record behind it is read as a
  // UnitOriginRecord with its portal trees.
  const auto origin = [](UnitData& u) { return reinterpret_cast<UnitOriginRecord*>(u.header->origin.Get()); };
  // Returns the first tree as writable bytes, because the cases address its fields by byte offset.
  // It follows the origin and tree pointers without a test, so it must be called before either has
  // been spoiled.
  const auto tree = [origin](UnitData& u) {
    return static_cast<uint8_t*>(const_cast<void*>(UnitPortalTrees(origin(u))[0].Get()));
  };
  {
    PlacedUnit unit(source);
    std::string reason;
    EXPECT_TRUE(Check(unit, &reason)) << reason;
    ASSERT_NE(origin(unit.Data()), nullptr);
    EXPECT_EQ(origin(unit.Data())->portalTreeCount, 1u);
    EXPECT_EQ(unit.Data().portalIds.Get()[1], 3) << "the table lists the unit's portals";
  }
  struct Case {
    const char* reason;
    std::function<void(UnitData&, uint8_t* end)> spoil;
  };
  const Case cases[] = {
      {"origin record 0",
       [](UnitData& u, uint8_t* end) { u.header->origin = reinterpret_cast<StoredVector*>(end - 16); }},
      {"portal tree count 1073741824", [origin](UnitData& u, uint8_t*) { origin(u)->portalTreeCount = 1u << 30; }},
      {"portal tree 0",
       [origin](UnitData& u, uint8_t* end) {
         // The table of tree pointers lies at a fixed offset from the start of the origin record.
         // Only its first entry is redirected, so the table stays inside and the tree it names
         // does not.
         auto* trees = reinterpret_cast<Ptr32<const void>*>(reinterpret_cast<uint8_t*>(origin(u)) + kUnitPortalTreesOffset);
         trees[0] = end - 8;
       }},
      {"arrays of portal tree 0",
       [tree](UnitData& u, uint8_t*) {
         const uint32_t huge = 1u << 28;
         // The field is reached by offset in raw bytes, so the value is copied in bytewise instead
         // of through a typed pointer.
         std::memcpy(tree(u) + kPortalTreeTriangles.countAt, &huge, sizeof huge);
       }},
      {"arrays of portal tree 0",
       [tree](UnitData& u, uint8_t*) {
         const uint32_t none = 0;  // neither float nor quantised vertices lie inside
         // Writes a null pointer in its stored form, a 32-bit word of zero.
         std::memcpy(tree(u) + kPortalTreeFloatVertices.pointerAt, &none, sizeof none);
       }},
      {"portal index of tree 0",
       [tree](UnitData& u, uint8_t*) {
         uint32_t triangles;
         // The stored pointer is a 32-bit address. It is read as a number, widened to pointer size
         // and then used to reach the index inside the first triangle.
         std::memcpy(&triangles, tree(u) + kPortalTreeTriangles.pointerAt, sizeof triangles);
         // The valid indices are 0 and 1, so 2 is the smallest one that must be refused.
         const uint16_t index = 2;  // the unit has two portals
         std::memcpy(reinterpret_cast<uint8_t*>(uintptr_t{triangles}) + kPortalTreeTriangleIndexAt, &index, sizeof index);
       }},
      {"portal ids of count 2",
       [](UnitData& u, uint8_t* end) { u.portalIds = reinterpret_cast<uint16_t*>(end - 2); }},
  };
  for (const Case& c : cases) {
    PlacedUnit unit(source);
    c.spoil(unit.Data(), unit.placed.data() + unit.placed.size());
    std::string reason;
    EXPECT_FALSE(Check(unit, &reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
}

// A level unit's current lists may be pointed into the runnable applied to it: they are held
// against that runnable's section, and only a list wholly inside one of the two passes.
TEST(UnitDataCheckTest, CurrentListsInTheAppliedRunnablesSectionAreHeldAgainstIt) {
  packer::UnitSource other = ::test::HarbourUnit();
  other.unitId = 11;
  const PlacedUnit runnable(other);  // stands in for the runnable's section: lists of its own
  const SectionSpan runnableSpan = runnable.Span();
  // The reference is const, but the lists behind its pointers are not, so the loop below can still
  // change the runnable's value count through it.
  const UnitVariableRecord& its = *runnable.Data().settings->variables;
  struct Case {
    const char* name;
    bool pointIntoRunnable;
    bool applied;
    uint32_t valueCount;  // written into the runnable's value list
    const char* reason;   // empty: fits
  };
  // The count as packed. It serves as the harmless value in the table and as the one to put back
  // after each case.
  const uint32_t fits = its.defaultValues->globalCount;
  // The third and fourth cases fail for different reasons. Without an applied runnable its list
  // lies outside the one section known to the checker. With it applied the list starts inside, but
  // 1u << 20 global values reach past that section.
  const Case cases[] = {
      {"own lists, nothing applied", false, false, fits, ""},
      {"runnable's lists, applied", true, true, fits, ""},
      {"runnable's lists, not applied", true, false, fits, "current variable list 0"},
      {"runnable's value list past its section", true, true, 1u << 20, "current value list 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unit is new in each round, while the runnable is shared by them all and has to be
    // restored by hand.
    PlacedUnit unit(::test::HarbourUnit());
    UnitVariableRecord& variables = *unit.Data().settings->variables;
    its.defaultValues->globalCount = c.valueCount;
    // Only the current lists are redirected; the default lists remain the unit's own.
    if (c.pointIntoRunnable) {
      variables.currentList = its.defaultList;
      variables.currentValues = its.defaultValues;
    }
    char text[160] = {};
    // A null span stands for no applied runnable, which leaves the unit's own section as the only
    // place a list may lie.
    const bool accepted = CheckUnitData(&unit.Data(), unit.Span(), text, sizeof text, c.applied ? &runnableSpan : nullptr);
    // An empty reason in the table means the unit must be accepted, and the next line then
    // requires the text to have stayed empty too.
    EXPECT_EQ(accepted, *c.reason == '\0') << text;
    EXPECT_STREQ(text, c.reason);
    // Without this the enlarged count would remain in the shared runnable for any case added after
    // the last one.
    its.defaultValues->globalCount = fits;
  }
}

TEST(UnitDataCheckTest, AUnitWithoutSettingsOrContentsFitsWhenItsLinksNeedNoSettings) {
  packer::UnitSource source;
  source.links = {{"alone", 3, 1, 1, -1}};
  PlacedUnit unit(source);
  // Both pointers are cleared by hand, so the test does not depend on what the writer emits for a
  // source with links alone.
  unit.Data().settings = nullptr;
  unit.Data().contents = nullptr;
  std::string reason;
  EXPECT_TRUE(Check(unit, &reason)) << reason;
  // The same unit is changed in place: index 0 now asks for an entry of the settings that are
  // null, so a link accepted a moment ago must be refused.
  unit.Data().header->links.Get()[0].linkSettingsIndex = 0;
  EXPECT_FALSE(Check(unit, &reason));
  EXPECT_EQ(reason, "link settings of link 0");
}


namespace zyn {
namespace {

// A cell's collision item: its model and the model's arrays lie inside, and the file holds no
// placed item's address.
TEST(UnitDataCheckTest, ACellCollisionItemsModelLiesInsideAndTheItemIsNotPlaced) {
  packer::UnitSource source = ::test::HarbourUnit();
  packer::StaticItemSource triangle;
  // The smallest mesh that has something to damage: three vertices, with valid numbers 0 to 2, and
  // one triangle.
  triangle.mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.mesh.triangles = {{.vertices = {0, 1, 2}}};
  source.cellCollision.push_back(triangle);
  using Spoil = std::function<void(UnitCollisionItem&, uint8_t* end)>;
  // These five carry no reason of their own, because each must be reported as the collision model
  // of cell 0, even the one that fills in the placed item's address.
  const Spoil cases[] = {
      [](UnitCollisionItem& item, uint8_t* end) { item.model = end - 8; },
      [](UnitCollisionItem& item, uint8_t*) { item.placedItem = &item; },
      [](UnitCollisionItem& item, uint8_t*) {
        const uint32_t many = 1u << 28;
        // The triangle count of a collision model is reached with the same offset constant as that
        // of a portal tree.
        std::memcpy(const_cast<uint8_t*>(item.model.Get()) + kPortalTreeTriangles.countAt, &many, sizeof many);
      },
      // A triangle naming vertex 100,000 of 3.
      [](UnitCollisionItem& item, uint8_t*) {
        auto* model = reinterpret_cast<CollisionModel*>(const_cast<uint8_t*>(item.model.Get()));
        const_cast<MeshTriangle*>(model->triangles.Get())[0].vertices[2] = 100000;
      },
      // A leaf whose triangles start at 100,000 of 1.
      [](UnitCollisionItem& item, uint8_t*) {
        auto* model = reinterpret_cast<CollisionModel*>(const_cast<uint8_t*>(item.model.Get()));
        auto* nodes = const_cast<TriangleTreeNode*>(model->nodes.Get());
        // A leaf's info word holds the first triangle above the low eight bits and the triangle
        // count within them. The count is kept and only the start is replaced, so 100000 << 8 is
        // combined with the old count. Inner nodes are left alone.
        for (uint32_t n = 0; n < model->nodeCount; ++n)
          if (nodes[n].IsLeaf()) nodes[n].info = (100000u << 8) | nodes[n].TriangleCount();
      },
  };
  {
    PlacedUnit unit(source);
    std::string reason;
    EXPECT_TRUE(Check(unit, &reason)) << reason;
  }
  for (const Spoil& spoil : cases) {
    PlacedUnit unit(source);
    UnitCell& cell = *unit.Data().header->cells.Get()[0];
    // The next statement dereferences the first collision item, so the test must stop here if the
    // cell has none.
    ASSERT_EQ(cell.collisionItemCount, 1u);
    spoil(*reinterpret_cast<UnitCollisionItem*>(cell.collisionItems.Get()[0].Get()),
          const_cast<uint8_t*>(unit.placed.data()) + unit.placed.size());
    std::string reason;
    EXPECT_FALSE(Check(unit, &reason));
    EXPECT_EQ(reason, "collision model of cell 0");
  }
}

}  // namespace
}  // namespace zyn

namespace sound_objects {

// The first object has two sound slots and two equal triggers; the second has neither, which shows
// that empty lists pass and leaves its fields free for the overlap test. The slot list 0, -1, 1
// holds the last valid slot of two and a -1 that the check must accept.
packer::UnitSource UnitWithSoundObjects() {
  packer::UnitSource source = ::test::HarbourUnit();
  packer::SoundTriggerSource enter{.flags = kSoundTriggerEnabled | kSoundTriggerOnEnter, .radius = 5.0f, .slots = {0, -1, 1}};
  source.soundObjects = {{.position = {1.0f, 2.0f, 3.0f}, .part = 0, .slotCount = 2, .triggers = {enter, enter}},
                         {.position = {4.0f, 0.0f, 0.0f}}};
  return source;
}

}  // namespace sound_objects

// World sound objects: the record, its sound words, its trigger entries and each entry's
// slot list lie inside; the handle word, the sound layer's own, comes empty.
TEST(UnitDataCheckTest, WorldSoundObjectsAreHeldAgainstTheSection) {
  {
    // The baseline again, with ASSERT instead of EXPECT because the lines after it follow pointers
    // that only an accepted unit is sure to have in bounds.
    PlacedUnit unit(sound_objects::UnitWithSoundObjects());
    std::string reason;
    ASSERT_TRUE(Check(unit, &reason)) << reason;
    const WorldSoundObject& object = *unit.Data().contents->soundEmitters.Get()[0];
    EXPECT_EQ(object.position[2], 3.0f);
    EXPECT_EQ(object.part, 0);
    ASSERT_EQ(object.triggerCount, 2);
    EXPECT_EQ(object.triggers.Get()[1].slots.count, 3);
    EXPECT_EQ(object.triggers.Get()[1].slots.indices.Get()[1], -1);
    EXPECT_EQ(unit.Data().contents->soundEmitters.Get()[1]->triggerCount, 0);
  }
  struct Case {
    const char* reason;
    std::function<void(WorldSoundObject&, UnitData&, uint8_t* end)> spoil;
  };
  // With four-byte emitter pointers, 1u << 30 of them take exactly 2^32 bytes, a size that would
  // wrap to 0 in 32-bit arithmetic. Apart from that count, the cases share one reason, since
  // damage to an emitter's lists or handle word is reported under the emitter's number.
  const Case cases[] = {
      {"sound emitter count 1073741824", [](WorldSoundObject&, UnitData& u, uint8_t*) { u.contents->soundEmitterCount = 1u << 30; }},
      {"sound emitter 0",
       [](WorldSoundObject&, UnitData& u, uint8_t* end) {
         // Replaces the list's pointer to the first emitter, not the emitter itself, so the list
         // stays valid and the record it names runs past the end.
         u.contents->soundEmitters.Get()[0] = reinterpret_cast<WorldSoundObject*>(end - 44);
       }},
      {"sound emitter 0", [](WorldSoundObject& o, UnitData&, uint8_t*) { o.handles = reinterpret_cast<uint32_t*>(&o); }},
      {"sound emitter 0", [](WorldSoundObject& o, UnitData&, uint8_t*) { o.slotCount = 0xFFFF; }},
      {"sound emitter 0", [](WorldSoundObject& o, UnitData&, uint8_t*) { o.triggerCount = 0xFFFF; }},
      {"sound emitter 0", [](WorldSoundObject& o, UnitData&, uint8_t*) { o.triggers.Get()[1].slots.count = 0xFFFF; }},
      {"sound emitter 0",
       [](WorldSoundObject& o, UnitData&, uint8_t* end) { o.triggers.Get()[0].slots.indices = reinterpret_cast<int32_t*>(end); }},
  };
  for (const Case& c : cases) {
    PlacedUnit unit(sound_objects::UnitWithSoundObjects());
    // The first emitter is looked up before the damage is done, so this address is still good in
    // the case that redirects the list entry.
    c.spoil(*unit.Data().contents->soundEmitters.Get()[0], unit.Data(), unit.placed.data() + unit.placed.size());
    std::string reason;
    EXPECT_FALSE(Check(unit, &reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
  // A slot list laid over the emitter list: the arrival's id-to-address rewrite would turn the
  // emitter words into null ones.
  PlacedUnit unit(sound_objects::UnitWithSoundObjects());
  UnitContents& contents = *unit.Data().contents;
  WorldSoundObject& second = *contents.soundEmitters.Get()[1];
  // The second object's slot list is given the start and the length of the emitter list. Every
  // word of it therefore lies inside the section, and the sharing of bytes is the only ground for
  // refusal.
  second.sounds = reinterpret_cast<Ptr32<const void>*>(contents.soundEmitters.Get());
  second.slotCount = static_cast<uint16_t>(contents.soundEmitterCount);
  std::string reason;
  EXPECT_FALSE(Check(unit, &reason));
  // Finding the prefix at position 0 means the reason begins with it. The offset that follows
  // depends on where the packer put the emitter list, so it is left out of the comparison.
  EXPECT_EQ(reason.rfind("record sharing bytes with a written record", 0), 0u) << reason;
}

}  // namespace
}  // namespace zyn
