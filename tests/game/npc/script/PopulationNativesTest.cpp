// The spawn-manager and generator natives: the engine object behind the bound instance, the
// neutral answers without one, the generator's whole values truncated to 16 bits, and the
// spawn manager's maximum and members.
#include "game/npc/script/PopulationNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/SpawnManager.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Searches by the position field, because a native's place in the span need not equal its
// position.
zyn::NativeThunk NativeAt(std::span<const zyn::BuiltNative> natives, uint16_t position) {
  for (const zyn::BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

constexpr uint32_t kBoundTypeId = 7801;

// Binds one script object to one world instance. A test attaches its own generator or spawn
// manager to that instance and sets the family id, by which the natives decide whether they
// answer.
class PopulationNativesTest : public ::test::ScriptTypeTest {
 protected:
  PopulationNativesTest() {
    types.emplace(Assemble("type popbound " + std::to_string(kBoundTypeId) + "\n  package gpk \"test/pop\"\n  membersize 4\nend\n"));
    auto* made = new zyn::NsInstance(types->Find(kBoundTypeId));
    // This reference keeps the script object alive; `bound` is a bare pointer to the same object.
    held.emplace_back(made);
    made->BindInstance(&object);
    bound = made;
  }
  ~PopulationNativesTest() override {
    // The script object goes before the type it was made from.
    held.clear();
    types.reset();
  }
  uint32_t CallGenerator(uint16_t position, std::vector<uint32_t> arguments = {}) {
    // The first word starts as 0xDEAD so that a native that writes no result is not mistaken for
    // one that answers 0.
    uint32_t result[4] = {0xDEAD, 0, 0, 0};
    NativeAt(GeneratorNatives(), position)(bound, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
    return result[0];
  }
  uint32_t CallManager(uint16_t position, std::vector<uint32_t> arguments = {}) {
    uint32_t result[4] = {0xDEAD, 0, 0, 0};
    NativeAt(SpawnManagerNatives(), position)(bound, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
    return result[0];
  }
  // Copies the bits without converting, as float arguments and results travel in 32-bit words.
  static uint32_t FloatWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
  }
  // Changes only the family id; whatever is attached to the object stays attached.
  void Family(uint32_t family) { zyn::GetObjectComponent(&object)->familyId = family; }

  test::NpcWorld world;
  // Refers into `world`, so it has to be declared after it.
  zyn::Instance& object = world.AddInstance(90, {0.0f, 0.0f, 0.0f, 0.0f});
  std::optional<::test::LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  zyn::NsInstance* bound = nullptr;
};

TEST_F(PopulationNativesTest, GeneratorNativesAnswerTheirNeutralValuesOffAGeneratorObject) {
  auto generator = std::make_unique<NpcGenerator>(object);
  zyn::GetOrCreateUserDataComponent(object).Push(generator.get());
  Family(kSpawnManagerFamily);
  // The generator is attached already, so the neutral -1 can only come from the family id. Once
  // the family fits, the same call answers 0, the generator's own value.
  EXPECT_EQ(static_cast<int32_t>(CallGenerator(22)), -1) << "family 46 is no generator";
  EXPECT_EQ(CallGenerator(25), FloatWord(-1.0f));
  EXPECT_EQ(CallGenerator(20), 0u);
  Family(kGeneratorFamily);
  EXPECT_EQ(CallGenerator(22), 0u);
  // The component holds a raw pointer, which must be gone before the unique_ptr frees the
  // generator at the end of the test.
  object.userData->Unlink(generator.get());
}

TEST_F(PopulationNativesTest, GeneratorWholeValuesKeepTheirLowSixteenBitsSignExtended) {
  auto generator = std::make_unique<NpcGenerator>(object);
  zyn::GetOrCreateUserDataComponent(object).Push(generator.get());
  Family(kGeneratorFamily);
  // Worked through: 70000 - 65536 = 4464, which fits a signed 16-bit value. 40000 fits only
  // unsigned and reads as 40000 - 65536 = -25536. -1 has all its low bits set and survives.
  const struct {
    int32_t stored, read;
  } cases[] = {{70000, 4464}, {40000, -25536}, {-1, -1}};
  for (const auto& c : cases) {
    CallGenerator(12, {static_cast<uint32_t>(c.stored)});
    EXPECT_EQ(static_cast<int32_t>(CallGenerator(22)), c.read) << c.stored;
  }
  CallGenerator(14, {7});
  EXPECT_EQ(generator->burstSize, 7);
  CallGenerator(16, {FloatWord(3.5f)});
  EXPECT_EQ(CallGenerator(26), FloatWord(3.5f));
  // Native 10 sets the disabled bit and 9 clears it, in this order so that the second call has
  // something to undo.
  CallGenerator(10);
  EXPECT_NE(generator->flags & NpcGenerator::kSpawnDisabled, 0);
  CallGenerator(9);
  EXPECT_EQ(generator->flags & NpcGenerator::kSpawnDisabled, 0);
  // The last of the four arguments lands in offscreenMax, which shows that the order is kept to
  // the end.
  CallGenerator(19, {FloatWord(1.0f), FloatWord(2.0f), FloatWord(3.0f), FloatWord(4.0f)});
  EXPECT_EQ(generator->proximity.offscreenMax, 4.0f);
  object.userData->Unlink(generator.get());
}

TEST_F(PopulationNativesTest, SpawnManagerNativesSetItsMaximumAndNameItsMembers) {
  auto manager = std::make_unique<SpawnManager>(object);
  zyn::GetOrCreateUserDataComponent(object).Push(manager.get());
  Family(kSpawnManagerFamily);
  CallManager(10, {static_cast<uint32_t>(-1)});
  EXPECT_EQ(manager->maxSpawned, 0) << "-1 changes nothing";
  // Cleared first so that the bit tested next can only come from the call with 0.
  manager->flags = 0;
  CallManager(10, {0});
  EXPECT_NE(manager->flags & SpawnManager::kFull, 0) << "0 sets the reached bit";
  // A positive maximum is stored as given and read back through native 18.
  CallManager(10, {4});
  EXPECT_EQ(CallManager(18), 4u);
  zyn::Instance& member = world.AddInstance(91, {0.0f, 0.0f, 0.0f, 0.0f});
  manager->Track(member);
  EXPECT_EQ(CallManager(15), 1u);
  // One member is tracked, so 0 is the only valid index.
  EXPECT_EQ(CallManager(17, {1}), 0u) << "an index equal to the count answers null";
  // The argument is the opposite of the bit: 0 suspends and 1 resumes.
  CallManager(6, {0});
  EXPECT_NE(manager->flags & SpawnManager::kSuspended, 0) << "the flag bit is not the argument";
  CallManager(6, {1});
  EXPECT_EQ(manager->flags & SpawnManager::kSuspended, 0);
  CallManager(14, {FloatWord(1.0f), FloatWord(2.0f), FloatWord(3.0f), FloatWord(4.0f)});
  EXPECT_EQ(manager->region.seenMin, 1.0f);
  EXPECT_EQ(manager->region.offscreenMax, 4.0f);
  object.userData->Unlink(manager.get());
}

}  // namespace
