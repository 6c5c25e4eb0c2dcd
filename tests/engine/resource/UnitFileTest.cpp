// A unit source converted by the packer is a section file the loader reads: its primary
// section is the unit's root record with the version word and the unit's id in place.

#include <string>
#include <vector>

#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/instance/units/UnitMovablePart.h"
#include "engine/world/markup/MarkupRecords.h"
#include "engine/spline/SplineMotion.h"
#include "engine/resource/SectionDataAllocator.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace {

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Fixture that takes a text source through the whole chain: the packer's converter, a section file
// in the test's file system, the loader, and back out as the root record. It holds one loaded unit
// at a time in unit_. A test that loads a second source has to release the first one itself,
// because LoadUnitSource overwrites the handle without looking at it.
class UnitFileTest : public ResolveTest {
 protected:
  // Converts the source, loads it as the level unit's file and answers its root record (null,
  // with a test failure, when either step fails); the unit is released at the end of the test.
  const UnitData* LoadUnitSource(const std::string& source) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(packer::ConvertSource("units/oceanvista.unit.txt", Text(source), &bytes, &error)) << error;
    files.Add("data\\oceanvista.drm", bytes);
    // The loader writes through primaryOut when the file is in, so this local has to stay alive
    // until Sync has returned.
    void* primary = nullptr;
    ResolveRequest request{.path = "data\\oceanvista.drm", .primaryOut = &primary};
    unit_ = ResolveLoad(request);
    files.Sync();
    EXPECT_TRUE(IsResolveLoaded(unit_));
    return IsResolveLoaded(unit_) ? static_cast<const UnitData*>(primary) : nullptr;
  }
  // Runs before the destructor of ResolveTest, so the unit is released while the base fixture
  // still exists. The handle is null when no source was loaded.
  ~UnitFileTest() override {
    if (unit_ != nullptr) ResolveRelease(&unit_);
  }

  ResolveObject* unit_ = nullptr;
};

TEST_F(UnitFileTest, AConvertedUnitLoadsWithItsVersionIdPartsAndIntros) {
  // The first intro has no part word and gets -1; the second ends in 1, the index of hold in the
  // order of the part lines. A markup line names its part before its points, so markup 4 has the
  // points (0, 0, 1) and (2, 0, 1) for the default part, and markup 5 has (0, 0, 0) and (2, 2, 2)
  // for part 1. The words active and requested belong to the deck line alone.
  const std::string source =
      "# the unit\n\nid 10\npart deck active requested\npart hold\n"
      "intro 12 500 1.5 2 -3\nintro 13 501 4 5 6 1\n"
      "markup 4 16 default 0 0 1 2 0 1\nmarkup 5 10 1 0 0 0 2 2 2\n"
      "light 3 4 5 6 0.5 255 128 0\n";
  const UnitData* data = LoadUnitSource(source);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->version, kUnitDataVersion);
  // The check is bounded by the size of the primary section, not by that of the heap block behind
  // it; the next test turns on that difference.
  const uint32_t size = GetResolvePrimarySize(unit_);
  char reason[128] = "";
  EXPECT_TRUE(CheckUnitData(data, SectionSpan{reinterpret_cast<const uint8_t*>(data), size}, reason, sizeof reason))
      << reason << " in " << size << " bytes";
  EXPECT_EQ(data->unitId, 10);
  // The loader fixed up the pointers the packer noted.
  const UnitSettings& settings = *data->settings;
  ASSERT_EQ(settings.partCount, 2u);
  EXPECT_STREQ(settings.parts.Get()[0].name.Get(), "deck");
  EXPECT_EQ(settings.parts.Get()[0].activeAtFirstRegistration, 1);
  EXPECT_EQ(settings.parts.Get()[1].requestedAtFirstRegistration, 0);
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.introCount, 2u);
  const IntroRecord& second = *contents.intros.Get()[1];
  EXPECT_EQ(second.objectId, 13);
  EXPECT_EQ(second.uniqueId, 501u);
  EXPECT_EQ(second.part, 1);
  EXPECT_FLOAT_EQ(second.position[2], 6.0f);
  EXPECT_EQ(contents.intros.Get()[0]->part, -1);
  ASSERT_EQ(settings.markupRecordCount, 2u);
  const auto* markups = reinterpret_cast<const UnitMarkupRecord*>(settings.markupRecords.Get());
  EXPECT_EQ(markups[0].key, 0xFFFFFFFFu);  // the default part
  EXPECT_EQ(markups[0].type, 16);
  ASSERT_EQ(markups[1].pointCount, 2);
  EXPECT_EQ(markups[1].key, 1u);
  EXPECT_EQ(markups[1].markupId, 5);
  EXPECT_FLOAT_EQ(markups[1].points.Get()[1].position[2], 2.0f);
  ASSERT_EQ(contents.lightCount, 1u);
  const auto* light = reinterpret_cast<const float*>(contents.lights.Get()[0].Get());
  EXPECT_FLOAT_EQ(light[12], 3.0f);  // the position is row 3 of the light's matrix
  EXPECT_FLOAT_EQ(light[14], 5.0f);
}

// The unit's origin record placed in the section's last word: it runs past the section into
// the spare bytes of the block the allocator gave. Records are bounded by the section's own
// size, so the unit is refused.
TEST_F(UnitFileTest, ARecordRunningPastTheSectionIntoTheBlocksSpareBytesIsRefused) {
  packer::UnitSource source;
  source.unitId = 10;
  // Works on the layout rather than on a source text, so that bytes and pointers can be edited by
  // hand before the section file is written.
  packer::ByteLayout layout = packer::LayOutUnitData(source);
  constexpr size_t kGranule = 16;
  while (layout.bytes.size() % kGranule != 0) layout.bytes.push_back(0);  // the heap's granule: 12 spare bytes
  const auto size = static_cast<uint32_t>(layout.bytes.size());
  // Becomes the offset of the unit's header record within the section: the target of the pointer
  // stored in the root record's header field.
  uint32_t header = 0;
  for (const packer::RecordPointer& pointer : layout.pointers)
    if (pointer.offset == offsetof(UnitData, header)) header = pointer.target;
  // Points the origin field of that header at the last four bytes. In a section of 160 bytes the
  // record would start at 156, with one word inside and the remainder beyond the end.
  layout.pointers.push_back({header + static_cast<uint32_t>(offsetof(UnitHeader, origin)), size - 4});  // the one word
  packer::SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  packer::SectionFileSection& section = file.sections.emplace_back();
  section.id = 10;
  section.data = layout.bytes;
  // Each pointer of the layout, the bent one included, becomes an internal relocation; without it
  // the field would keep its stored value and not turn into an address.
  for (const packer::RecordPointer& pointer : layout.pointers) section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  files.Add("data\\oceanvista.drm", packer::WriteSectionFile(file));
  void* primary = nullptr;
  ResolveRequest request{.path = "data\\oceanvista.drm", .primaryOut = &primary};
  unit_ = ResolveLoad(request);
  files.Sync();
  // The load succeeds: a relocation is checked for where it points, and size - 4 lies inside the
  // section. How far the record there reaches is left to CheckUnitData.
  ASSERT_NE(primary, nullptr);

  EXPECT_EQ(GetResolvePrimarySize(unit_), size);
  // Proves the premise. The block could hold the whole record, so a check measured against the
  // block would accept it; the refusal below has to come from the section's size.
  ASSERT_GE(SectionDataAllocator().GetBlockSize(primary), size - 4 + sizeof(StoredVector)) << "the block has spare bytes";
  char reason[128] = "";
  EXPECT_FALSE(CheckUnitData(static_cast<const UnitData*>(primary),
                             SectionSpan{static_cast<const uint8_t*>(primary), GetResolvePrimarySize(unit_)}, reason,
                             sizeof reason));
  EXPECT_STREQ(reason, "origin record 0");
}

TEST_F(UnitFileTest, AnIntroWithAPathRidesItsPathData) {
  // After the kind, 2, the path line lists time and position in fours: (0; 0, 0, 0), (30; 6, 0, 0)
  // and (90; 6, 6, 0). That makes three keys, and the last time, 90, is the duration. The line
  // belongs to the intro before it, so intro 601 stays without a path.
  const UnitData* data = LoadUnitSource("id 10\nintro 13 600 0 0 0\npath 2 0 0 0 0 30 6 0 0 90 6 6 0\nintro 13 601 1 1 1\n");
  ASSERT_NE(data, nullptr);
  const UnitContents& contents = *data->contents;
  const IntroRecord& rider = *contents.intros.Get()[0];
  EXPECT_EQ(rider.birthFlags & kIntroFollowsSpline, kIntroFollowsSpline);
  const auto* motion = reinterpret_cast<const SplineMotion*>(rider.splineRoot.Get());
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->pathWord, 2u);
  ASSERT_NE(motion->position.Get(), nullptr);
  EXPECT_EQ(motion->position.Get()->header.count, 3);
  EXPECT_EQ(motion->position.Get()->header.duration, 90.0f);
  // A path line gives positions alone, so there is no rotation track.
  EXPECT_EQ(motion->rotation.Get(), nullptr);
  const IntroRecord& still = *contents.intros.Get()[1];
  EXPECT_EQ(still.splineRoot.Get(), nullptr);
  EXPECT_EQ(still.birthFlags & kIntroFollowsSpline, 0);
}

// A rope line gives the intro before it its rope tuning: a birth-data record of the tuning kind
// that the intro's birth parameters point to, with the ends, the length, the centre and the
// parameters ("-" the object's, all of them when none are given).
TEST_F(UnitFileTest, ARopeLineGivesItsIntroARopeTuningRecord) {
  // The first rope reads as top end, bottom end, 12, the centre (0, 0, -12) and ten parameters.
  // The 12 is stored unchanged as halfHeight. Of the parameters the first and the fifth have
  // values, and each "-" comes back as -1. The second rope stops after its centre, so its ten
  // parameters take the default. Intro 35 has no rope line and thus no record.
  const UnitData* data = LoadUnitSource(
      "id 10\nintro 17 33 8 -4 30\nrope fixed free 12 0 0 -12 0.5 - - - 0.25 - - - - -\nintro 17 34 0 0 0\n"
      "rope free fixed 3 1 2 3\nintro 13 35 0 0 0\n");
  ASSERT_NE(data, nullptr);
  const UnitContents& contents = *data->contents;
  const auto* tuned = static_cast<const HangingRopeTuning*>(contents.intros.Get()[0]->birthParameters.Get());
  ASSERT_NE(tuned, nullptr);
  // The kind tells which record lies behind the intro's birth parameters, so it is checked before
  // the fields that the cast relies on.
  EXPECT_EQ(tuned->kind, kHangingRopeTuningKind);
  EXPECT_EQ(tuned->topMode, static_cast<uint8_t>(RopeEndMode::kFixed));
  EXPECT_EQ(tuned->bottomMode, static_cast<uint8_t>(RopeEndMode::kFree));
  EXPECT_EQ(tuned->halfHeight, 12.0f);
  EXPECT_EQ(tuned->centreOffset[2], -12.0f);
  const float parameters[kRopeParameterCount] = {0.5f, -1, -1, -1, 0.25f, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::vector<float>(tuned->parameters, tuned->parameters + kRopeParameterCount),
            std::vector<float>(parameters, parameters + kRopeParameterCount));
  const auto* plain = static_cast<const HangingRopeTuning*>(contents.intros.Get()[1]->birthParameters.Get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->topMode, static_cast<uint8_t>(RopeEndMode::kFree));
  EXPECT_EQ(plain->centreOffset[1], 2.0f);
  for (const float p : plain->parameters) EXPECT_EQ(p, kUseFamilyDefault);
  EXPECT_EQ(contents.intros.Get()[2]->birthParameters.Get(), nullptr);
}

// A script line names the unit's script class in its settings; without one the settings
// name none.
TEST_F(UnitFileTest, AScriptLineNamesTheUnitsScriptClassInItsSettings) {
  const UnitData* named = LoadUnitSource("id 10\nscript harbourunit\n");
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->settings->scriptResource.Get(), nullptr);
  EXPECT_STREQ(named->settings->scriptResource.Get(), "harbourunit");
  // Both sources are loaded under the same path. Without this release the second request would be
  // answered with the unit that is already loaded, and its old settings would be read. The pointer
  // named is no longer valid from here on.
  ResolveRelease(&unit_);
  const UnitData* plain = LoadUnitSource("id 10\n");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->settings->scriptResource.Get(), nullptr);
}

// A collision line gives the unit's first cell a box: the item's offset, bounds and flags, and
// its model of twelve triangles; the converted unit passes the unit check.
TEST_F(UnitFileTest, ACollisionLineGivesTheFirstCellABoxItem) {
  // The first three numbers are the offset and the last three the half extents. The bounds stay
  // relative to the offset: y runs from -2 to 2 and not from 3 to 7, and the maximum z is 3.
  const UnitData* data = LoadUnitSource("id 10\ncollision 4 5 6 1 2 3\n");
  ASSERT_NE(data, nullptr);
  char reason[128] = "";
  EXPECT_TRUE(CheckUnitData(data, SectionSpan{reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(unit_)},
                            reason, sizeof reason))
      << reason;
  ASSERT_EQ(data->header->cellCount, 1u);
  const UnitCell& cell = *data->header->cells.Get()[0];
  ASSERT_EQ(cell.collisionItemCount, 1u);
  const auto* item = reinterpret_cast<const UnitCollisionItem*>(cell.collisionItems.Get()[0].Get());
  EXPECT_EQ(item->offset.x, 4.0f);
  EXPECT_EQ(item->offset.z, 6.0f);
  EXPECT_EQ(item->boundsMinimum.y, -2.0f);
  EXPECT_EQ(item->boundsMaximum.z, 3.0f);
  EXPECT_EQ(item->flags, 0u);
  EXPECT_EQ(item->placedItem, nullptr);
  ASSERT_NE(item->model.Get(), nullptr);
  uint32_t triangles = 0;
  // The model is read as raw bytes, so its triangle count is copied out at its offset. A box has
  // six faces of two triangles, 6 * 2 = 12.
  memcpy(&triangles, item->model.Get() + kPortalTreeTriangles.countAt, sizeof triangles);
  EXPECT_EQ(triangles, 12u);
}

// A grid line places its object at every point of the grid, numbered on from its first id
// with x changing fastest, in the part it names.
TEST_F(UnitFileTest, AGridLinePlacesItsObjectAtEveryPointInTurn) {
  // The grid line reads as object 13, first id 100, counts 3, 2 and 2, first point (1, 2, 3),
  // steps 0.5, -1 and 4, and part 0. It adds 3 * 2 * 2 = 12 intros behind the one placed by its
  // own line, 13 together.
  const UnitData* data = LoadUnitSource("id 10\npart deck\nintro 12 1 0 0 0\ngrid 13 100 3 2 2 1 2 3 0.5 -1 4 0\n");
  ASSERT_NE(data, nullptr);
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.introCount, 13u);
  // Index 0 is the single intro, so grid point n has index n + 1 and id 100 + n. The last point, n
  // = 11, lies 11 % 3 = 2 steps along x, 11 / 3 % 2 = 1 along y and 11 / 6 = 1 along z: (1 + 2 *
  // 0.5, 2 - 1, 3 + 4) = (2, 1, 7).
  const struct {
    uint32_t index;
    uint32_t uniqueId;
    float x, y, z;
  } cases[] = {
      {1, 100, 1.0f, 2.0f, 3.0f},    // the first point
      {3, 102, 2.0f, 2.0f, 3.0f},    // the end of the first row
      {4, 103, 1.0f, 1.0f, 3.0f},    // the second row
      {7, 106, 1.0f, 2.0f, 7.0f},    // the second layer
      {12, 111, 2.0f, 1.0f, 7.0f},   // the last point
  };
  for (const auto& c : cases) {
    const IntroRecord& intro = *contents.intros.Get()[c.index];
    EXPECT_EQ(intro.objectId, 13) << c.index;
    EXPECT_EQ(intro.uniqueId, c.uniqueId) << c.index;
    EXPECT_EQ(intro.part, 0) << c.index;
    EXPECT_FLOAT_EQ(intro.position[0], c.x) << c.index;
    EXPECT_FLOAT_EQ(intro.position[1], c.y) << c.index;
    EXPECT_FLOAT_EQ(intro.position[2], c.z) << c.index;
  }
}

TEST_F(UnitFileTest, AMovableLineGivesASubPartItsCarrierAndBox) {
  // The movable line names its carrier by the unique id 700, not by the object id 13, and that
  // intro has to be listed before it. The six numbers after it are the minimum corner and then the
  // maximum corner.
  const UnitData* data = LoadUnitSource("id 10\nintro 13 700 0 0 0\nmovable 700 -2 -1.5 0 2 1.5 3\n");
  ASSERT_NE(data, nullptr);
  char reason[128] = "";
  EXPECT_TRUE(CheckUnitData(data, SectionSpan{reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(unit_)},
                            reason, sizeof reason))
      << reason;
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.movablePartCount, 1u);
  const UnitMovablePart& raft = contents.movableParts.Get()[0];
  EXPECT_EQ(raft.carrierIntroId, 700u);
  EXPECT_EQ(raft.cellCount, 0u);
  EXPECT_EQ(raft.imfCount, 0u);
  EXPECT_FLOAT_EQ(raft.boundsMin[1], -1.5f);
  EXPECT_FLOAT_EQ(raft.boundsMax[2], 3.0f);
}

TEST_F(UnitFileTest, CamsplineLinesGiveTheUnitCameraSplinesWithTheirKeys) {
  // A camspline line has six numbers to a point, position and then tangent, so the first spline
  // has the points (0, 0, 0) and (10, 0, 0), both with the tangent (5, 0, 0). A camkey line begins
  // with time, kind and value and belongs to the camspline line before it; the second spline has
  // none behind it and so no keys.
  const UnitData* data = LoadUnitSource(
      "id 10\ncamspline 0 0 0 5 0 0 10 0 0 5 0 0\ncamkey 0 2 60\ncamkey 1 2 45 0 3\ncamspline 1 2 3 0 0 0\n");
  ASSERT_NE(data, nullptr);
  char reason[128] = "";
  EXPECT_TRUE(CheckUnitData(data, SectionSpan{reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(unit_)},
                            reason, sizeof reason))
      << reason;
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.cameraSplineCount, 2u);
  const CameraSplineData& sweep = contents.cameraSplines.Get()[0];
  ASSERT_EQ(sweep.pointCount, 2u);
  EXPECT_FLOAT_EQ(sweep.points.Get()[1].position[0], 10.0f);
  EXPECT_FLOAT_EQ(sweep.points.Get()[1].tangent[0], 5.0f);
  EXPECT_FLOAT_EQ(sweep.placement[0], 1.0f);
  EXPECT_EQ(sweep.unit.Get(), nullptr);
  ASSERT_EQ(sweep.keyCount, 2u);
  EXPECT_EQ(sweep.keys.Get()[1].kind, kCameraTrackFieldOfView);
  EXPECT_FLOAT_EQ(sweep.keys.Get()[1].value, 45.0f);
  EXPECT_EQ(sweep.keys.Get()[1].interpolation, kCameraKeyEaseInOut);
  EXPECT_EQ(contents.cameraSplines.Get()[1].keyCount, 0u);
}

TEST_F(UnitFileTest, CinematicLinesGiveTheUnitItsCinematicList) {
  const UnitData* data = LoadUnitSource("id 10\ncinematic flyover\ncinematic harbour_intro\n");
  ASSERT_NE(data, nullptr);
  char reason[128] = "";
  const SectionSpan section{reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(unit_)};
  EXPECT_TRUE(CheckUnitData(data, section, reason, sizeof reason)) << reason;
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.cinematicCount, 2u);
  EXPECT_STREQ(contents.cinematics.Get()[0].Get(), "flyover");
  EXPECT_STREQ(contents.cinematics.Get()[1].Get(), "harbour_intro");
  // A count past the table, or a name pointing out of the section, is refused.
  auto& edited = const_cast<UnitContents&>(contents);
  // The bad values are put into the loaded record itself. With table entries of four bytes,
  // 0x40000000 * 4 is 0x100000000, which is 0 in 32 bits: a table size computed in 32 bits would
  // seem to fit.
  edited.cinematicCount = 0x40000000;
  EXPECT_FALSE(CheckUnitData(data, section, reason, sizeof reason));
  EXPECT_NE(std::string(reason).find("cinematic count"), std::string::npos) << reason;
  // Restored first, so that the next refusal can come from the bad name pointer alone.
  edited.cinematicCount = 2;
  const Ptr32<const char> kept = contents.cinematics.Get()[1];
  const_cast<Ptr32<const char>*>(contents.cinematics.Get())[1] = Ptr32<const char>(reinterpret_cast<const char*>(data) - 64);
  EXPECT_FALSE(CheckUnitData(data, section, reason, sizeof reason));
  EXPECT_NE(std::string(reason).find("name of cinematic"), std::string::npos) << reason;
  const_cast<Ptr32<const char>*>(contents.cinematics.Get())[1] = kept;
  // With both edits undone the same record passes again, which shows that the refusals came from
  // them.
  EXPECT_TRUE(CheckUnitData(data, section, reason, sizeof reason)) << reason;
}

TEST_F(UnitFileTest, PlacementMarkerLinesNameTheUnitsPlacements) {
  // A marker names its intro by the unique id, the second number of the intro line. The intro has
  // to stand before the marker line, as a row of the error test below shows.
  const UnitData* data = LoadUnitSource("id 10\nintro 0 500 1 2 3\nintro 0 501 4 5 6\n"
                                        "placement-marker stage_left 500\nplacement-marker stage_right 501\n");
  ASSERT_NE(data, nullptr);
  char reason[128] = "";
  const SectionSpan section{reinterpret_cast<const uint8_t*>(data), GetResolvePrimarySize(unit_)};
  EXPECT_TRUE(CheckUnitData(data, section, reason, sizeof reason)) << reason;
  const UnitContents& contents = *data->contents;
  ASSERT_EQ(contents.placementMarkerCount, 2u);
  EXPECT_STREQ(contents.placementMarkers.Get()[1].name.Get(), "stage_right");
  EXPECT_EQ(contents.placementMarkers.Get()[1].introId, 501u);
}

TEST_F(UnitFileTest, ABrokenUnitSourceNamesItsLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"id\n", "u.unit.txt:1: expected id N"},
      {"id ten\n", "u.unit.txt:1: expected id N"},
      {"id -4\n", "u.unit.txt:1: expected id N"},
      {"id 2147483648\n", "u.unit.txt:1: expected id N"},
      {"name den\n", "u.unit.txt:1: expected id N"},
      {"id 3 4\n", "u.unit.txt:1: expected id N"},
      {"id 3\n# again\nid 4\n", "u.unit.txt:3: id given twice"},
      {"# nothing\n", "u.unit.txt: no id line"},
      {"id 1\npart\n", "u.unit.txt:2: expected part NAME"},
      {"id 1\npart deck loud\n", "u.unit.txt:2: expected part NAME"},
      {"id 1\nintro 3 4 0 0\n", "u.unit.txt:2: expected intro OBJECT"},
      {"id 1\nintro 65536 4 0 0 0\n", "u.unit.txt:2: expected intro OBJECT"},
      {"id 1\nintro 3 4 0 0 0 0\n", "u.unit.txt:2: expected intro OBJECT"},  // no part listed
      {"id 1\npart deck\nintro 3 4 0 0 0 1\n", "u.unit.txt:3: expected intro OBJECT"},
      {"id 1\nmarkup 3 16 default\n", "u.unit.txt:2: expected markup ID"},         // no point
      {"id 1\nmarkup 3 16 default 0 0\n", "u.unit.txt:2: expected markup ID"},     // half a point
      {"id 1\nmarkup 3 16 0 0 0 0\n", "u.unit.txt:2: expected markup ID"},         // no part listed
      {"id 1\nmarkup 3 300 default 0 0 0\n", "u.unit.txt:2: expected markup ID"},  // no such type
      {"id 1\nmarkup 3 16 default 0 0 x\n", "u.unit.txt:2: expected markup ID"},
      {"id 1\npath 1 0 0 0 0 5 1 1 1\n", "u.unit.txt:2: expected path KIND"},  // no intro before
      {"id 1\nintro 3 4 0 0 0\npath 16 0 0 0 0 5 1 1 1\n", "u.unit.txt:3: expected path KIND"},
      {"id 1\nintro 3 4 0 0 0\npath 1 0 0 0 0\n", "u.unit.txt:3: expected path KIND"},  // one point
      {"id 1\nintro 3 4 0 0 0\npath 1 5 0 0 0 5 1 1 1\n", "u.unit.txt:3: expected path KIND"},  // times
      {"id 1\nintro 3 4 0 0 0\npath 1 0 0 0 0 5 1 1\n", "u.unit.txt:3: expected path KIND"},
      {"id 1\nlight 0 0 0 4 1 255 255\n", "u.unit.txt:2: expected light X"},          // two colour bytes
      {"id 1\nlight 0 0 0 4 1 255 255 256\n", "u.unit.txt:2: expected light X"},      // not a byte
      {"id 1\nlight 0 0 0 0 1 255 255 255\n", "u.unit.txt:2: expected light X"},      // no radius
      {"id 1\nlight 0 0 0 4 1 255 255 255 9\n", "u.unit.txt:2: expected light X"},    // one word too many
      {"id 1\nmovable 4 0 0 0 1 1 1\n", "u.unit.txt:2: expected movable CARRIER"},  // no carrier placed
      {"id 1\ncinematic\n", "u.unit.txt:2: expected cinematic NAME"},
      {"id 1\nintro 0 5 0 0 0\nplacement-marker stage\n", "u.unit.txt:3: expected placement-marker NAME UNIQUE"},
      {"id 1\nintro 0 5 0 0 0\nplacement-marker stage 5 6\n", "u.unit.txt:3: expected placement-marker NAME UNIQUE"},
      {"id 1\nplacement-marker stage 5\nintro 0 5 0 0 0\n", "u.unit.txt:2: placement-marker names no intro listed before"},
      {"id 1\nintro 0 5 0 0 0\nplacement-marker stage 5\nplacement-marker STAGE 5\n",
       "u.unit.txt:4: placement-marker named twice"},
      {"id 1\ncinematic a b\n", "u.unit.txt:2: expected cinematic NAME"},
      {"id 1\ncamspline\n", "u.unit.txt:2: expected camspline X"},
      {"id 1\ncamspline 0 0 0 1 1\n", "u.unit.txt:2: expected camspline X"},
      {"id 1\ncamkey 0 1 5\n", "u.unit.txt:2: expected camkey TIME"},  // no spline before
      {"id 1\ncamspline 0 0 0 1 1 1\ncamkey 0 8 5\n", "u.unit.txt:3: expected camkey TIME"},  // no such kind
      {"id 1\ncamspline 0 0 0 1 1 1\ncamkey 0 0 5\n", "u.unit.txt:3: expected camkey TIME"},
      {"id 1\ncamspline 0 0 0 1 1 1\ncamkey 0 1 5 0 1 9\n", "u.unit.txt:3: expected camkey TIME"},
      {"id 1\nintro 3 4 0 0 0\nmovable 4 0 0 0 1 1\n", "u.unit.txt:3: expected movable CARRIER"},
      {"id 1\nintro 3 4 0 0 0\nmovable 4 0 0 0 1 1 1 1\n", "u.unit.txt:3: expected movable CARRIER"},
      {"id 1\nintro 3 4 0 0 0\nmovable 4 0 2 0 1 1 1\n", "u.unit.txt:3: expected movable CARRIER"},  // min y > max y
      {"id 1\nintro 3 4 0 0 0\nmovable -4 0 0 0 1 1 1\n", "u.unit.txt:3: expected movable CARRIER"},
      {"id 1\ngrid 3 4 2 2 1 0 0 0 1 1\n", "u.unit.txt:2: expected grid OBJECT"},          // no z step
      {"id 1\ngrid 3 4 2 0 1 0 0 0 1 1 1\n", "u.unit.txt:2: expected grid OBJECT"},        // an empty axis
      {"id 1\ngrid 3 4 64 64 2 0 0 0 1 1 1\n", "u.unit.txt:2: expected grid OBJECT"},      // too many
      {"id 1\ngrid 3 4294967295 2 1 1 0 0 0 1 1 1\n", "u.unit.txt:2: expected grid OBJECT"},  // ids run out
      {"id 1\ngrid 3 4 2 1 1 0 0 0 1 1 1 0\n", "u.unit.txt:2: expected grid OBJECT"},      // no part listed
      {"id 1\ngrid 3 4 2 1 1 0 0 0 1 1 1 x\n", "u.unit.txt:2: expected grid OBJECT"},
      {"id 1\nlink north 2 1 2 0 5 0 4 6 3\n", "u.unit.txt:2: expected link UNIT"},      // not flat
      {"id 1\nlink north 2 1 2 0 5 0 0 5 3\n", "u.unit.txt:2: expected link UNIT"},      // flat twice
      {"id 1\nlink north 2 1 2 4 5 0 0 5 3\n", "u.unit.txt:2: expected link UNIT"},      // minimum past maximum
      {"id 1\nlink north 40000 1 2 0 5 0 4 5 3\n", "u.unit.txt:2: expected link UNIT"}, // id past 16 bits
      {"id 1\nlink north 2 1 2 0 5 0 4 5 3 always\n", "u.unit.txt:2: expected link UNIT"},
      {"id 1\nlink north 2 1 2 0 5 0 4 5\n", "u.unit.txt:2: expected link UNIT"},        // half a corner
      {"id 1\nlink a 2 1 2 0 5 0 4 5 3\nlink b 3 1 4 0 9 0 4 9 3\n", "u.unit.txt:3: expected link UNIT"},  // signal twice
      {"id 1\nrope fixed free 4 0 0 0\n", "u.unit.txt:2: expected rope"},                    // no intro before
      {"id 1\nintro 17 4 0 0 0\nrope fixed loose 4 0 0 0\n", "u.unit.txt:3: expected rope"},  // no such end
      {"id 1\nintro 17 4 0 0 0\nrope fixed free 0 0 0 0\n", "u.unit.txt:3: expected rope"},   // no length
      {"id 1\nintro 17 4 0 0 0\nrope fixed free 4 0 0\n", "u.unit.txt:3: expected rope"},     // half a centre
      {"id 1\nintro 17 4 0 0 0\nrope fixed free 4 0 0 0 1 2\n", "u.unit.txt:3: expected rope"},  // two parameters
      {"id 1\nintro 17 4 0 0 0\nrope fixed free 4 0 0 0 1 - - - - - - - - nan\n", "u.unit.txt:3: expected rope"},
      {"id 1\nintro 17 4 0 0 0\nrope fixed free 4 0 0 0\nrope free free 4 0 0 0\n", "u.unit.txt:4: expected rope"},
      {"id 1\nscript\n", "u.unit.txt:2: expected script NAME"},
      {"id 1\ncollision 0 0 0 1 1\n", "u.unit.txt:2: expected collision"},      // no third extent
      {"id 1\ncollision 0 0 0 1 0 1\n", "u.unit.txt:2: expected collision"},    // flat
      {"id 1\ncollision 0 0 0 1 1 1 1 1 1\n", "u.unit.txt:2: expected collision"},  // one word past the filter byte
      {"id 1\nscript harbour unit\n", "u.unit.txt:2: expected script NAME"},
      {"id 1\nscript harbour\nscript quay\n", "u.unit.txt:3: script given twice"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(packer::ConvertSource("u.unit.txt", Text(c.source), &bytes, &error)) << c.source;
    // Searching backwards from position 0 can match at the start of the text alone, so a row gives
    // the beginning of its message and may leave out the rest.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
}

}  // namespace
}  // namespace zyn::test
