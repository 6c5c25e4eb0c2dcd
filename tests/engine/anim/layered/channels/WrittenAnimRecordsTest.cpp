// The packer's writers for the animation set's programs and regression descriptors and for the
// hard-accessory definition, read back through the engine's own checks and users.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/layered/channels/AnimSetCheck.h"
#include "engine/anim/layered/bones/HardAccessorySet.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/engine/anim/layered/program/AnimProgramBuilder.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/objects/items/HardAccessoryWriter.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace {

using namespace zyn;

// The smallest set that passes the load check: one looping row and the animation it names. Tests
// add their programs or regressions to it.
packer::AnimSetSource OneRowSet() {
  packer::AnimSetSource source;
  source.requests = {packer::AnimRequestSource::Row({90}, kAnimPlayLoop)};
  source.animations = {{90, -1}};
  return source;
}

TEST(WrittenAnimSet, ProgramsAreWrittenAsTheLoadCheckReadsThem) {
  // Starts from the four words of the empty program and points Tick at word 4. The result is seven
  // words: three entries, the shared return, a push with its operand, and another return.
  test::AnimBytecode counting = test::AnimBytecode::Empty();
  counting.Entry(kAnimProgramTick).PushInt(7).Op(kOpReturn);
  packer::AnimSetSource source = OneRowSet();
  source.programs = {test::AnimBytecode::Empty().words, counting.words};
  test::PlacedSet placed(source);
  const AnimSetData& set = *placed.Set();
  ASSERT_EQ(set.programCount, 2u);
  EXPECT_EQ(CheckAnimSet(&set, placed.Extent()), AnimSetCheck::kGood);
  const auto* entries = reinterpret_cast<const AnimProgramEntry*>(set.programs.Get());
  const AnimProgramRecord& second = *entries[1].program;
  // Asserted before the comparison, because memcmp below reads as many bytes as the source has
  // words for.
  ASSERT_EQ(second.codeWords, counting.words.size());
  EXPECT_EQ(memcmp(second.code.Get(), counting.words.data(), counting.words.size() * sizeof(uint32_t)), 0);

  // The writer writes what it is given; the load check refuses an entry outside the code.
  packer::AnimSetSource broken = OneRowSet();
  std::vector<uint32_t> words = test::AnimBytecode::Empty().words;
  // The code is only four words long, so entry 99 points far past it.
  words[kAnimProgramTick] = 99;
  broken.programs = {words};
  test::PlacedSet refused(broken);
  EXPECT_EQ(CheckAnimSet(refused.Set(), refused.Extent()), AnimSetCheck::kProgramBad);
}

TEST(WrittenAnimSet, RegressionDescriptorsCarryTheirFeaturesAndCoefficients) {
  packer::RegressionSource fitted;
  fitted.descriptor.modelType = 3;
  fitted.descriptor.xSamples = 3;
  fitted.descriptor.ySamples = 3;
  fitted.descriptor.probeSteps = 1;
  fitted.features = {{kFeatureX, {}, 1.0f}, {kFeatureY, {}, 2.0f}};
  // Copies the features and the grid too, so the two descriptors differ just in model type and in
  // where their coefficients come from.
  packer::RegressionSource stored = fitted;
  stored.descriptor.modelType = 4;
  stored.descriptor.precomputed = 1;
  stored.coefficients = {0.5f, 0.25f, 1.0f, 0.0f, 0.0f, 1.0f};   // three columns of {x, y}
  packer::AnimSetSource source = OneRowSet();
  source.regressions = {fitted, stored};
  test::PlacedSet placed(source);
  const AnimSetData& set = *placed.Set();
  ASSERT_EQ(set.regressionCount, 2u);
  const auto* descriptors = reinterpret_cast<const RegressionDescriptor*>(set.regressions.Get());
  for (uint32_t i = 0; i < 2; ++i) {
    // Both kinds have to pass: the fitted one without coefficients, and the stored one whose six
    // floats must lie within the placed data.
    EXPECT_EQ(CheckRegressionDescriptor(&descriptors[i], placed.Extent(), 3), RegressionCheck::kGood) << i;
  }
  EXPECT_EQ(descriptors[0].featureCount, 2u);
  EXPECT_FLOAT_EQ(descriptors[0].features.Get()[1].scale, 2.0f);
  // A source without coefficients is written with a null pointer, not with a pointer to an empty
  // list.
  EXPECT_EQ(descriptors[0].coefficients.Get(), nullptr);
  // Passing no sampling callback shows that the model comes from the written coefficients alone.
  std::unique_ptr<PoseRegressionModel> model = BuildRegressionModel(descriptors[1], nullptr, nullptr);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->coefficients, stored.coefficients);
}

// The mass of 2 and the z offset of -0.25 come back in the body as an inverse mass of 0.5 and a z
// position of -0.25.
HardAccessoryDescription Belt() {
  HardAccessoryDescription d = {};
  d.bone = 1;
  d.mass = 2.0f;
  d.radius = 0.5f;
  d.linearDamping = 0.9f;
  d.angularDamping = 0.9f;
  d.attachOffset[2] = -0.25f;
  return d;
}

// The transform table is global, so it is constructed anew before and after each test. Otherwise
// one test's components would still be there for the next.
struct WrittenAccessoryFixture : ::testing::Test {
  WrittenAccessoryFixture() { TransformComponentTable().Construct("TransformComponentArray"); }
  ~WrittenAccessoryFixture() override { TransformComponentTable().Construct("TransformComponentArray"); }
  // The accessory's bone is 1, so an owner needs at least two bones for its body to be attached.
  Instance& Owner(uint32_t bones) {
    Instance& owner = world.Add(1);
    TransformComponent::Create(owner)->AllocateMatrices(bones, true);
    return owner;
  }
  test::InstanceWorld world;
};

TEST_F(WrittenAccessoryFixture, AWrittenDefinitionSetsUpItsBodies) {
  packer::ByteLayout layout;
  // The returned value is the definition's offset in the layout, and it becomes a pointer only
  // once the layout has been placed in memory.
  const uint32_t at = packer::WriteHardAccessories(layout, {Belt(), Belt()});
  test::LowPlacedLayout placed(layout);
  // The extent covers the whole placed layout, so that Create can check the definition's own
  // pointers against it.
  const auto begin = reinterpret_cast<uintptr_t>(placed.As<uint8_t>(0));
  std::unique_ptr<HardAccessorySet> set =
      HardAccessorySet::Create(Owner(2), placed.As<HardAccessoryDefinition>(at), {begin, begin + placed.size()});
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->bodies.size(), 2u);
  EXPECT_FLOAT_EQ(set->bodies[1].position.z, -0.25f) << "at bone 1's place plus the offset";
  EXPECT_FLOAT_EQ(set->bodies[1].inverseMass, 0.5f);

  // An empty list still produces a definition with a count of 0, so a reader finds a valid record
  // and not a missing one.
  packer::ByteLayout none;
  const uint32_t empty = packer::WriteHardAccessories(none, {});
  test::LowPlacedLayout placedNone(none);
  EXPECT_EQ(placedNone.As<HardAccessoryDefinition>(empty)->count, 0u);
}

TEST_F(WrittenAccessoryFixture, TheObjectsDefinitionIsFoundByItsComponentName) {
  packer::ObjectContents contents = test::ObjectOf(77);
  contents.hardAccessories = {Belt()};
  test::ResidentObject resident(contents);
  // The record's size is taken from the section built from the same contents, so it matches the
  // data that was made resident.
  FindObjectRecord(77)->dataSize = static_cast<uint32_t>(packer::ObjectSection(contents).data.size());
  const ObjectDescription* description = resident.data().description;
  ASSERT_NE(description, nullptr);
  // The lookup goes by the hash of the component's name, so the writer and the engine have to
  // agree on this exact string.
  const void* definition = FindEntryByNameHash(description->componentEntries, description->componentEntryCount,
                                               "HardAccessoryComponent");
  ASSERT_NE(definition, nullptr);
  Instance& owner = Owner(2);
  // Set before the setup call, which receives only the owner and the definition and has no other
  // way to reach the object's data.
  owner.objectData = &resident.facts();
  void* set = SetUpHardAccessorySet(owner, definition);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(static_cast<HardAccessorySet*>(set)->bodies.size(), 1u);
  // The setup function hands back a plain void pointer, so nothing frees the set unless this
  // matching call does.
  DestroyHardAccessorySet(set);
}

}  // namespace
