// Loading volume chunks: sets, their portals and joins, islands, mask changes, unloading,
// placement and the refusal of broken chunks.
#include <gtest/gtest.h>

#include <cstring>

#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/volumes/VolumeChunkLayout.h"
#include "tests/bfx/planner3d/VolumeFixture.h"
#include "tests/support/YardNavigationImage.h"

namespace {

using test::VolumeFixture;

// Loads chunks of box volumes and checks the portals, islands and paths the planner builds from
// them. Portals inside a set come written in the chunk, while touching faces of different sets are
// matched at load, so the number of portals between two volumes depends on how they were
// delivered. VolumeAt names volumes by the order in which their sets were loaded, so an index is
// good only until a set is removed. The broken chunk test patches single words of a sound chunk,
// using offsets that must agree with the writer's layout.
class VolumeLoadTest : public VolumeFixture {};

TEST_F(VolumeLoadTest, ABoxHasItsCentreRadiusAndMaskInBothByteOrders) {
  for (const packer::WordOrder order : {packer::WordOrder::kLittle, packer::WordOrder::kBig}) {
    AddSets({SetOf({Box(0, 0, 0, 2, 4, 4, 5u)})}, order);
    // The set from the first round stays loaded, so the newest one is found at the end of the
    // list.
    const bfx::Volume* volume = VolumeAt(Planner().GetSets().Count() - 1, 0);
    EXPECT_FLOAT_EQ(volume->centre.x, 1.0f);
    EXPECT_FLOAT_EQ(volume->centre.z, 2.0f);
    // Half the diagonal of a 2 by 4 by 4 box: the square root of 1 + 4 + 4 is 3.
    EXPECT_FLOAT_EQ(volume->radius, 3.0f);
    EXPECT_EQ(volume->mask, 5u);
    EXPECT_NE(volume->island, bfx::kNoVolumeIsland);
  }
  EXPECT_TRUE(warnings_.lines.empty());
}

TEST_F(VolumeLoadTest, TouchingBoxesOfOneSetShareTheirWrittenPortalAndIsland) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  bfx::Volume* a = VolumeAt(0, 0);
  bfx::Volume* b = VolumeAt(0, 1);
  ASSERT_EQ(PortalsTo(a, b), 1);
  EXPECT_EQ(PortalsTo(b, a), 1);
  EXPECT_EQ(a->portals[0].face, 0);  // the +x plane
  EXPECT_EQ(b->portals[0].face, 1);  // the -x plane
  EXPECT_EQ(a->island, b->island);
  // Equal masks and a portal between them put both boxes in one island.
  EXPECT_EQ(Planner().GetIslands().GetIslandCount(), 1);
}

TEST_F(VolumeLoadTest, BoxesOfTwoImagesTouchingFaceToFaceGetOneFourVertexPortal) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4)})});
  AddSets({SetOf({Box(4, 0, 0, 8, 4, 4)})});
  bfx::Volume* a = VolumeAt(0, 0);
  bfx::Volume* b = VolumeAt(1, 0);
  // One portal and not two: only the later load finds the other set already there, and the portal
  // it makes is listed by both volumes.
  ASSERT_EQ(PortalsTo(a, b), 1);
  ASSERT_EQ(PortalsTo(b, a), 1);
  const bfx::VolumePortal* portal = a->portals[0].portal;
  EXPECT_TRUE(portal->dynamic);
  EXPECT_EQ(portal->VertexCount(), 4);
  EXPECT_EQ(portal->sideA, b);  // made by the set loaded last, from its own volume
  EXPECT_FLOAT_EQ(portal->centroid.x, 4.0f);
  EXPECT_FLOAT_EQ(portal->centroid.y, 2.0f);
  // Different sets: separate islands that are neighbours.
  ASSERT_NE(a->island, b->island);
  const bfx::VolumeIsland* island = Planner().GetIslands().Get(a->island);
  ASSERT_EQ(island->neighbours.Count(), 1);
  EXPECT_EQ(island->neighbours[0]->id, b->island);
}

TEST_F(VolumeLoadTest, TwoSetsOfOneChunkAreJoinedInBothDirections) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4)}), SetOf({Box(4, 0, 0, 8, 4, 4)})});
  // Each set matches its faces against the other, so the same pair of faces yields a portal from
  // either side, where separately loaded images give one.
  EXPECT_EQ(PortalsTo(VolumeAt(0, 0), VolumeAt(1, 0)), 2);
}

TEST_F(VolumeLoadTest, OverlappingFacesOfUnequalSizeMakeNoPortal) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4)})});
  // The smaller face, y 1 to 3, lies wholly within the larger one on the same plane x 4. Faces
  // have to match as a whole, so contact alone makes no portal.
  AddSets({SetOf({Box(4, 1, 0, 8, 3, 4)})});
  EXPECT_EQ(VolumeAt(0, 0)->portals.Count(), 0);
  EXPECT_EQ(VolumeAt(1, 0)->portals.Count(), 0);
}

TEST_F(VolumeLoadTest, UnloadingOneOfTwoJoinedSetsLeavesTheOtherWithoutPortalsTowardsIt) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  bfx::ResourceHandle second = AddSets({SetOf({Box(8, 0, 0, 12, 4, 4)})});
  bfx::Volume* b = VolumeAt(0, 1);
  // One portal written in the chunk, towards the first box, and one made when the second image was
  // loaded.
  ASSERT_EQ(b->portals.Count(), 2);
  // The handle is taken before the removal, so it can report the volume's end without the freed
  // volume being read.
  bfx::ResourceHandle held = bfx::ResourceHandle::To(VolumeAt(1, 0));
  bfx::RemoveResource(&second);
  ASSERT_EQ(Planner().GetSets().Count(), 1);
  ASSERT_EQ(b->portals.Count(), 1);
  EXPECT_EQ(b->portals[0].portal->Other(b), VolumeAt(0, 0));
  EXPECT_EQ(VolumeAt(0, 0)->island, b->island);
  EXPECT_FALSE(held.IsValid());
}

TEST_F(VolumeLoadTest, AMaskChangeSplitsTheIslandAndInvalidatesOnlyPathsItShutsOut) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(4, 0, 0, 8, 4, 4, 1u), Box(8, 0, 0, 12, 4, 4, 1u)})});
  bfx::Volume* a = VolumeAt(0, 0);
  bfx::Volume* b = VolumeAt(0, 1);
  bfx::Volume* c = VolumeAt(0, 2);
  ASSERT_EQ(a->island, c->island);
  const uint32_t narrow = 1u;
  const uint32_t wide = 3u;
  // All three paths are found while each volume has mask 1, which both request masks share.
  bfx::Path3D* shutOut = Planner().FindPath({2, 2, 2}, a, {10, 2, 2}, c, &narrow);
  bfx::Path3D* kept = Planner().FindPath({2, 2, 2}, a, {10, 2, 2}, c, &wide);
  bfx::Path3D* endsThere = Planner().FindPath({2, 2, 2}, a, {6, 2, 2}, b, &narrow);
  ASSERT_NE(shutOut, nullptr);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(endsThere, nullptr);
  // Afterwards 1 & 2 is 0, so the narrow request can no longer pass through the middle box, while
  // 3 & 2 is 2 and the wide one still can.
  bfx::Volume::SetMask(bfx::ResourceHandle::To(b), 2u);
  EXPECT_EQ(b->mask, 2u);
  EXPECT_EQ(shutOut->valid, 0);
  EXPECT_EQ(kept->valid, 1);
  EXPECT_EQ(endsThere->valid, 1);  // its goal volume is the changed one
  // The outer boxes still have equal masks, but they were joined only through the middle one, so
  // three islands result.
  EXPECT_NE(a->island, c->island);
  EXPECT_NE(a->island, b->island);
  EXPECT_EQ(Planner().GetIslands().GetIslandCount(), 3);
  // An invalidated path stays in the planner's list like the others until its holder destroys it.
  for (bfx::Path3D* path : {shutOut, kept, endsThere}) path->Destroy();
  EXPECT_EQ(Planner().GetPaths().Count(), 0);
}

TEST_F(VolumeLoadTest, APlacementMovesTheSetItsPlanesAndPortals) {
  bfx::PlacementRecord placement;
  placement.position = {100.0f, 0.0f, 0.0f};
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})}, packer::WordOrder::kLittle, placement);
  const bfx::Volume* a = VolumeAt(0, 0);
  EXPECT_FLOAT_EQ(a->centre.x, 102.0f);
  // Plane 0 is the +x face, so its distance moves with the placement from 4 to 104. Planes left
  // unmoved would no longer enclose the moved centre.
  EXPECT_FLOAT_EQ(a->GetPlane(0).d, 104.0f);
  EXPECT_FLOAT_EQ(a->portals[0].portal->centroid.x, 104.0f);
  EXPECT_FLOAT_EQ(a->portals[0].portal->Vertex(0).x, 104.0f);
  EXPECT_FLOAT_EQ(Planner().GetSets()[0]->GetBox().max.x, 108.0f);
}

// Word offsets into a chunk of one set of two touching boxes and their one portal.
constexpr size_t kSetWords = 2;                       // after the chunk header
// Word 10. The set header's word 6 is the volume count, which one of the cases below overwrites.
constexpr size_t kFirstVolume = kSetWords + 8;        // after the set header
// Word 13, after three header words, of which word 1 is the plane count and word 2 the reference
// count.
constexpr size_t kFirstPlanes = kFirstVolume + 3;
// Word 37, after six planes of four words. A reference is two words, the portal index and then the
// face index.
constexpr size_t kFirstRef = kFirstPlanes + 6 * 4;
// Word 39, since the first volume has a single reference.
constexpr size_t kSecondVolume = kFirstRef + 2;
// Word 68. The portal starts with its two volume indices and its vertex count, and the vertices
// follow.
constexpr size_t kPortal = kSecondVolume + 3 + 6 * 4 + 2;

TEST_F(VolumeLoadTest, BrokenChunksAreRefusedBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    size_t word;       // the word changed
    uint32_t value;
    // Cases that only shorten the body write version 2 over itself, so the cut is their one fault.
    size_t keepBytes;  // 0: the whole body
    const char* warning;
  };
  // Indices are tried at both bounds: with one portal only 0 is valid, and 0xFFFFFFFF reads as -1.
  // The reference count 0x40000000, at 8 bytes each, is 2^33 bytes, which 32-bit arithmetic would
  // wrap to 0 and let through.
  const Case cases[] = {
      {"version 3", 0, 3, 0, "not version 2"},
      {"more sets than written", 1, 2, 0, "past the chunk's end"},
      {"volume count past the end", kSetWords + 6, 1000, 0, "past the chunk's end"},
      {"plane count past the end", kFirstVolume + 1, 7, 0, "past the chunk's end"},
      {"too many planes", kFirstVolume + 1, 65, 0, "more planes"},
      {"reference count past the end", kFirstVolume + 2, 0x40000000, 0, "past the chunk's end"},
      {"portal index out of the set", kFirstRef, 1, 0, "names a portal or face"},
      {"negative portal index", kFirstRef, 0xFFFFFFFF, 0, "names a portal or face"},
      {"face index out of the volume", kFirstRef + 1, 6, 0, "names a portal or face"},
      {"portal volume out of the set", kPortal, 2, 0, "names a volume"},
      {"portal volume negative", kPortal + 1, 0xFFFFFFFF, 0, "names a volume"},
      {"two portal vertices", kPortal + 2, 2, 0, "too few or too many"},
      {"vertex count past the end", kPortal + 2, 40, 0, "past the chunk's end"},
      {"cut inside the last vertex", 0, 2, (kPortal + 3 + 11) * 4, "past the chunk's end"},
      {"cut inside the header", 0, 2, 4, "past the chunk's end"},
  };
  const std::vector<uint8_t> sound =
      packer::WriteVolumeChunk({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})}, packer::WordOrder::kLittle);
  // Ties the offsets above to the writer: 68 + 3 words and four vertices of three floats make 83
  // words, or 332 bytes. If the layout changes, this stops the test before it patches the wrong
  // words.
  ASSERT_EQ(sound.size(), (kPortal + 3 + 12) * 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> body = sound;
    // The value goes in with the machine's own byte order, which matches the little-endian body on
    // a little-endian machine. Patching comes before shortening, so the word written is always
    // inside the buffer.
    std::memcpy(body.data() + 4 * c.word, &c.value, sizeof(c.value));
    if (c.keepBytes != 0) body.resize(c.keepBytes);
    warnings_.lines.clear();
    AddBody(body);
    EXPECT_EQ(Planner().GetSets().Count(), 0);
    // Exactly one warning means that loading stopped at the first fault. It is an ASSERT because
    // the next line reads the first entry.
    ASSERT_EQ(warnings_.lines.size(), 1u);
    EXPECT_NE(warnings_.lines[0].find(c.warning), std::string::npos) << warnings_.lines[0];
  }
  // The untouched body still loads, so the refusals came from the patches and left nothing behind
  // that blocks a later load.
  AddBody(sound);
  EXPECT_EQ(Planner().GetSets().Count(), 1);
}

TEST_F(VolumeLoadTest, LoadedIndicesAreConsumed) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  const bfx::Volume* a = VolumeAt(0, 0);
  // The index fields are overwritten once they have been turned into pointers, so after loading a
  // neighbour is reached through the portal links and not through the record's numbers.
  EXPECT_EQ(a->PortalRefs()[0].portal, bfx::kConsumedIndex);
  EXPECT_EQ(a->portals[0].portal->record->volumeA, bfx::kConsumedIndex);
  EXPECT_EQ(a->portals[0].portal->record->volumeB, bfx::kConsumedIndex);
}

TEST_F(VolumeLoadTest, IslandIdsRunOutAfter1023AndTheRestKeepNone) {
  packer::NavVolumeSetSource many;
  for (int i = 0; i < 1025; ++i) {
    // Boxes 1 wide at a spacing of 3 never touch, so each of the 1025 needs an island of its own.
    // Ids 0 to 1022 are given out, and the last two volumes load without one.
    const float x = static_cast<float>(3 * i);
    many.volumes.push_back(Box(x, 0, 0, x + 1, 1, 1));
  }
  AddSets({many});
  EXPECT_EQ(VolumeAt(0, 1022)->island, 1022);
  EXPECT_EQ(VolumeAt(0, 1023)->island, bfx::kNoVolumeIsland);
  EXPECT_EQ(VolumeAt(0, 1024)->island, bfx::kNoVolumeIsland);
  EXPECT_EQ(Planner().GetIslands().GetIslandCount(), 1023);
}

TEST_F(VolumeLoadTest, TheYardsFlightHallLoadsInTwoSetsThatJoin) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(test::PackYardNavigationImage(&image, &error)) << error;
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, image.data(), image.size(), {});
  ASSERT_EQ(Planner().GetSets().Count(), 2);
  for (int32_t v = 0; v < 2; ++v) {
    bfx::Volume* west = VolumeAt(0, v);
    bfx::Volume* east = VolumeAt(1, v);
    EXPECT_EQ(PortalsTo(west, VolumeAt(0, 1 - v)), 1);  // south to north within a set
    // Across the sets' seam at x = 3000: sets of one chunk join in both directions.
    EXPECT_EQ(PortalsTo(west, east), 2);
  }
  EXPECT_EQ(Planner().GetIslands().GetIslandCount(), 2);
  const uint32_t mask = kAll;
  // The two ends lie in diagonally opposite volumes of different sets, so the search has to go on
  // from one island into the other.
  bfx::Path3D* path = Planner().FindPath({500, 500, 1000}, VolumeAt(0, 0), {5500, 5500, 1000}, VolumeAt(1, 1), &mask);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->WaypointCount(), 2);
  path->Destroy();
  // The image is a local here and not in the fixture's list, so the resource is removed before the
  // buffer goes out of scope.
  bfx::RemoveResource(&handle);
  EXPECT_EQ(Planner().GetSets().Count(), 0);
}

}  // namespace
