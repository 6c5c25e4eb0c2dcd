/*
 * Checks how a surface material is matched with an entry of an effect table. The material itself
 * is tried first, then its parents one after another, while an entry for material 0 fits any
 * material and serves as the fallback. Probe and particle tables follow the same order but treat
 * an empty table differently. The fixture places small records that form the parent chain, since
 * the lookup reads parents from loaded records.
 */
#include "engine/fx/process/SurfaceLookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn::test {
namespace {

/// Materials 501 -> 502 -> 503 (the root), and 510 whose parent is itself.
class SurfaceLookupTest : public EffectSetTest {
 protected:
  SurfaceLookupTest() {
    Material(501, 502);
    Material(502, 503);
    Material(503, 0);
    Material(510, 510);
  }
  void Material(uint32_t id, int32_t parent) {
    packer::ByteLayout layout;
    const uint32_t at = layout.Append(8);
    layout.Put<int32_t>(at, parent);
    Place(id, layout);
  }
  // valueB mirrors valueA, so a result mixed from two entries would show. valueA must fit in eight
  // signed bits because effectIndex takes it too.
  static SurfaceEntry Entry(int32_t material, int32_t valueA) {
    SurfaceEntry e;
    e.material = material;
    e.effectIndex = static_cast<int8_t>(valueA);
    e.valueA = valueA;
    e.valueB = -valueA;
    return e;
  }
  static SurfaceHit ProbeHit(int32_t material, const std::vector<SurfaceEntry>& entries) {
    SurfaceHit hit;
    LookUpProbeSurface(material, entries.data(), static_cast<uint32_t>(entries.size()), hit);
    return hit;
  }
};

TEST_F(SurfaceLookupTest, AnExactMatchBeatsEveryEarlierAnyEntryAndParentsAreWalkedInOrder) {
  struct Case {
    const char* what;
    int32_t material;
    std::vector<SurfaceEntry> entries;
    int32_t found;
    int32_t valueA;
  };
  // The order of the walk outranks the order of the table: for 501 the entry of 502 wins with 6
  // although that of 503 stands before it. Among several entries for material 0 the last one wins,
  // 3 over 1.
  const std::vector<Case> cases = {
      {"exact after an any entry", 501, {Entry(0, 1), Entry(501, 2)}, 1, 2},
      {"the last of several any entries", 501, {Entry(0, 1), Entry(0, 3), Entry(999, 4)}, 1, 3},
      {"the parent's entry", 501, {Entry(503, 5), Entry(502, 6)}, 1, 6},
      {"the root's entry", 501, {Entry(503, 5)}, 1, 5},
      {"an any entry stands while the parents are walked", 501, {Entry(0, 7), Entry(503, 8)}, 1, 8},
      {"no entry and no default", 501, {Entry(777, 9)}, 0, 0},
      {"a chain that loops ends", 510, {Entry(777, 9)}, 0, 0},
      {"no entries", 501, {}, 0, 0},
      {"an unknown material is its own root", 600, {Entry(600, 4)}, 1, 4},
  };
  for (const Case& c : cases) {
    const SurfaceHit hit = ProbeHit(c.material, c.entries);
    EXPECT_EQ(hit.found, c.found) << c.what;
    EXPECT_EQ(hit.valueA, c.valueA) << c.what;
    if (c.found != 0) {
      EXPECT_EQ(hit.valueB, -c.valueA) << c.what;
      EXPECT_EQ(hit.effectIndex, c.valueA) << c.what;
    }
  }
}

TEST_F(SurfaceLookupTest, AParticleTableWithoutEntriesAppliesToEveryHit) {
  SurfaceHit none;
  // An empty particle table counts as a match with value 0, where an empty probe table reports
  // nothing found.
  LookUpParticleSurface(501, nullptr, 0, none);
  EXPECT_EQ(none.found, 1);
  EXPECT_EQ(none.valueA, 0);

  const ParticleSurfaceEntry table[] = {{0, 11}, {502, 12}};
  SurfaceHit parent;
  LookUpParticleSurface(501, table, 2, parent);
  EXPECT_EQ(parent.found, 1);
  EXPECT_EQ(parent.valueA, 12);
  const ParticleSurfaceEntry exactOnly[] = {{777, 13}};
  // Once a table has entries, a material without a match is refused again.
  SurfaceHit miss;
  LookUpParticleSurface(501, exactOnly, 1, miss);
  EXPECT_EQ(miss.found, 0);
}

TEST_F(SurfaceLookupTest, AParentIsTheFirstWordOfTheMaterialsRecord) {
  EXPECT_EQ(ParentMaterial(501), 502);
  EXPECT_EQ(ParentMaterial(503), 0);
  EXPECT_EQ(ParentMaterial(0), 0);
  EXPECT_EQ(ParentMaterial(-5), 0);
  EXPECT_EQ(ParentMaterial(600), 0) << "not loaded";
}

}  // namespace
}  // namespace zyn::test
