// Component creation from an instance's block, as a call log of the other subsystems' parts,
// and the filling of the block for spawns.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// A word without a case of its own is logged by number, so an unexpected creation still shows up
// as a line of its own and breaks the comparison with the expected log.
std::string WordName(ComponentWord word) {
  switch (word) {
    case ComponentWord::kSound: return "Sound";
    case ComponentWord::kBark: return "Bark";
    case ComponentWord::kIK: return "IK";
    case ComponentWord::kCloth: return "Cloth";
    case ComponentWord::kPhysicsJoint: return "PhysicsJoint";
    case ComponentWord::kProxy: return "Proxy";
    case ComponentWord::kHealth: return "Health";
    case ComponentWord::kDamage: return "Damage";
    case ComponentWord::kDestructible: return "Destructible";
    case ComponentWord::kPortable: return "Portable";
    case ComponentWord::kSpawn: return "Spawn";
    case ComponentWord::kHardAccessory: return "HardAccessory";
    case ComponentWord::kAiController: return "AiController";
    case ComponentWord::kNpc: return "Npc";
    case ComponentWord::kSquad: return "Squad";
    case ComponentWord::kFlammable: return "Flammable";
    case ComponentWord::kWeapon: return "Weapon";
    case ComponentWord::kProjectile: return "Projectile";
    case ComponentWord::kBendie: return "Bendie";
    case ComponentWord::kCamera: return "Camera";
    case ComponentWord::kMaterialSwap: return "MaterialSwap";
    case ComponentWord::kInteract: return "Interact";
    case ComponentWord::kSensible: return "Sensible";
    case ComponentWord::kDynamicMarkup: return "DynamicMarkup";
    case ComponentWord::kPingTool: return "PingTool";
    case ComponentWord::kFlag: return "Flag";
    case ComponentWord::kTeam: return "Team";
    case ComponentWord::kConsumable: return "Consumable";
    case ComponentWord::kNetSync: return "NetSync";
    case ComponentWord::kLoot: return "Loot";
    case ComponentWord::kSurvivalInstinct: return "SurvivalInstinct";
    case ComponentWord::kAsymmetricSurvivalInstinct: return "AsymmetricSurvivalInstinct";
    case ComponentWord::kAdrenalineMode: return "AdrenalineMode";
    case ComponentWord::kSeeThrough: return "SeeThrough";
    case ComponentWord::kCharacterCustomization: return "CharacterCustomization";
    case ComponentWord::kStats: return "Stats";
    case ComponentWord::kInventory: return "Inventory";
    case ComponentWord::kInventoryMember: return "InventoryMember";
    case ComponentWord::kCapabilities: return "Capabilities";
    case ComponentWord::kSpatialAwareness: return "SpatialAwareness";
    default: return "word " + std::to_string(static_cast<uint32_t>(word));
  }
}

// Takes the place of the other subsystems and turns each set-up, creation and release call into a
// line of one shared log, so a test can compare the whole order at once. The two queries answer
// from public fields and log nothing, which lets a test switch a condition without changing the
// expected lines.
class LoggingParts final : public ComponentBlockParts {
 public:
  void CreateMeshAndDrawable(Instance&, uint32_t model, bool stored) override {
    log.push_back("mesh " + std::to_string(model) + (stored ? " stored" : ""));
  }
  void BuildRestPose(Instance&) override { log.push_back("rest pose"); }
  void SetUpPhysical(Instance&, const void* physical) override {
    log.push_back(physical != nullptr ? "physical" : "physical none");
  }
  bool HasSoundData(const Instance&) override { return soundData; }
  bool RunsAiControllers() override { return runsAi; }
  void SetUpAnimation(Instance&, const void*) override { log.push_back("animation"); }
  void Create(ComponentWord word, Instance&, const void* definition) override {
    log.push_back(WordName(word));
    created.push_back({word, definition});
  }
  void MakeLimbLockCompanion(Instance&) override { log.push_back("limb lock"); }
  void FinishSensible(Instance&) override { log.push_back("sensible finish"); }
  // A null object adds a suffix, so an expected "release 3" also proves that the script object was
  // passed on.
  void ReleaseScriptObject(void* object, uint32_t references) override {
    log.push_back("release " + std::to_string(references) + (object != nullptr ? "" : " null"));
  }
  // Returns the definition of the first creation of this word. Null means either that the word was
  // not created or that it was created with a null definition.
  const void* DefinitionGiven(ComponentWord word) const {
    for (const auto& [w, definition] : created)
      if (w == word) return definition;
    return nullptr;
  }

  std::vector<std::string> log;
  std::vector<std::pair<ComponentWord, const void*>> created;
  bool soundData = true;
  bool runsAi = true;
};

// A definition buffer large enough for the physical flags byte, first word set.
struct Definition {
  // Only the first byte is listed, so the remaining bytes are zero. The alignment lets the first
  // four bytes be read as one 32-bit word, which is nonzero because of that 1.
  alignas(4) uint8_t bytes[kPhysicalFlagsByte + 4] = {1};
};

class ComponentCreationTest : public testing::Test {
 protected:
  ObjectComponent& Object() { return *GetObjectComponent(&instance_); }
  void Set(ComponentWord word, const void* definition) {
    Object().block.words[static_cast<uint32_t>(word)] = definition;
  }
  // All words share common_, so that one buffer has to meet the conditions of every row at the
  // same time.
  void SetEveryWord() {
    for (uint32_t w = 0; w < static_cast<uint32_t>(ComponentWord::kCount); ++w) Object().block.words[w] = &common_;
  }

  ::test::InstanceWorld world_;
  Instance& instance_ = world_.Add(5);
  // Declared before useParts_, so the parts exist before they are put into the service slot and
  // are destroyed only after useParts_ is gone.
  LoggingParts parts_;
  ScopedService<ComponentBlockParts> useParts_{ComponentBlockPartsSlot(), parts_};
  Definition common_;
};

TEST_F(ComponentCreationTest, EveryNamedComponentIsCreatedInItsFixedOrderAfterTheSetUp) {
  SetEveryWord();
  // common_ is also the physical definition here, and without the carriable flag in it the
  // Portable row would be skipped.
  common_.bytes[kPhysicalFlagsByte] = kPhysicalCarriable;
  int script = 0;
  // The arguments show up in the log: 2 as "mesh 2", the script object with its 3 references as
  // "release 3", and false as the missing "stored" suffix.
  CreateComponentsFromBlock(instance_, &script, 3, 2, false);
  // The comparison is exact, so it also fixes the steps that are not plain creations: animation
  // runs between Bark and IK, the limb lock comes between Capabilities and SpatialAwareness, and
  // the sensible finish waits until the components exist. The script object is released last.
  EXPECT_EQ(parts_.log,
            (std::vector<std::string>{
                "mesh 2", "rest pose", "physical", "Sound", "Bark", "animation", "IK", "Cloth", "PhysicsJoint",
                "Proxy", "Health", "Damage", "Destructible", "Portable", "Spawn", "HardAccessory", "AiController",
                "Npc", "Squad", "Flammable", "Weapon", "Projectile", "Bendie", "Camera", "MaterialSwap", "Interact",
                "Sensible", "DynamicMarkup", "PingTool", "Flag", "Team", "Consumable", "NetSync", "Loot",
                "SurvivalInstinct", "AsymmetricSurvivalInstinct", "AdrenalineMode", "SeeThrough",
                "CharacterCustomization", "Stats", "Inventory", "InventoryMember", "Capabilities", "limb lock",
                "SpatialAwareness", "sensible finish", "release 3"}))
      << "ragdoll, FX, named value, squib and script are their owners' to make";
  EXPECT_EQ(parts_.DefinitionGiven(ComponentWord::kHealth), &common_);
  // The first word decides whether a cloth is made at all, as the next test shows, so the pointer
  // handed over is four bytes past the start of the definition.
  EXPECT_EQ(parts_.DefinitionGiven(ComponentWord::kCloth), common_.bytes + sizeof(uint32_t))
      << "the cloth gets its data from the definition's second word on";
}

TEST_F(ComponentCreationTest, RowsWithConditionsAreSkippedWhenTheirConditionFails) {
  struct Case {
    const char* name;
    ComponentWord word;
    bool soundData, runsAi;
    uint8_t physicalFlags;
    uint32_t firstWord;
    const char* expected;  // the log line, or "" for nothing created
  };
  const Case cases[] = {
      {"sound without sound data", ComponentWord::kSound, false, true, 0, 1, ""},
      {"sound with sound data", ComponentWord::kSound, true, true, 0, 1, "Sound"},
      {"cloth whose first word is 0", ComponentWord::kCloth, true, true, 0, 0, ""},
      {"animated whose first word is 0", ComponentWord::kAnimated, true, true, 0, 0, ""},
      {"animated", ComponentWord::kAnimated, true, true, 0, 1, "animation"},
      {"portable, object not carriable", ComponentWord::kPortable, true, true, kPhysicalDynamic, 1, ""},
      {"portable, object carriable", ComponentWord::kPortable, true, true, kPhysicalCarriable, 1, "Portable"},
      {"AI controller on a client", ComponentWord::kAiController, true, false, 0, 1, ""},
      {"AI controller on the host", ComponentWord::kAiController, true, true, 0, 1, "AiController"},
  };
  for (const Case& c : cases) {
    // The log and the block carry over between cases, so both are emptied; otherwise a word set by
    // an earlier case would be created again.
    parts_.log.clear();
    Object().block = {};
    parts_.soundData = c.soundData;
    parts_.runsAi = c.runsAi;
    // The carriable flag is read from the physical definition, not from the portable's own, so the
    // two get separate buffers.
    Definition physical;
    physical.bytes[kPhysicalFlagsByte] = c.physicalFlags;
    Definition definition;
    // Replaces the 1 that a Definition starts with. As the other three bytes of the first word are
    // zero, a 0 here makes the whole word 0.
    definition.bytes[0] = static_cast<uint8_t>(c.firstWord);
    Set(ComponentWord::kPhysical, &physical);
    Set(c.word, &definition);
    CreateComponentsFromBlock(instance_, nullptr, 0, 0, true);
    // These set-up lines and the closing limb lock appear in every case, so a skipped row shows as
    // nothing between "physical" and "limb lock". There is no release line because no script
    // object is passed, and no sensible finish because the Sensible word is not set.
    std::vector<std::string> expected = {"mesh 0 stored", "rest pose", "physical"};
    if (c.expected[0] != '\0') expected.push_back(c.expected);
    expected.push_back("limb lock");
    EXPECT_EQ(parts_.log, expected) << c.name;
  }
}

TEST_F(ComponentCreationTest, AnEmptyBlockRunsOnlyTheSetUpAndTheProjectileResponseReachesTheGameFlags) {
  // The physical set-up runs even without a definition and is then given null, and the limb lock
  // does not depend on any word either.
  CreateComponentsFromBlock(instance_, nullptr, 0, 0, false);
  EXPECT_EQ(parts_.log, (std::vector<std::string>{"mesh 0", "rest pose", "physical none", "limb lock"}));

  GameFlagComponent flags;
  instance_.gameFlags = &flags;
  Definition response;
  Set(ComponentWord::kProjectileResponse, &response);
  CreateComponentsFromBlock(instance_, nullptr, 0, 0, false);
  EXPECT_EQ(flags.projectileResponse, &response);
  // flags is a local of this test while the instance lives on in the fixture, so the pointer is
  // cleared before flags goes out of scope.
  instance_.gameFlags = nullptr;
}

TEST_F(ComponentCreationTest, ASpawnsSavedBlockIsRestoredWordForWordWithItsCount) {
  ComponentBlock saved;
  // Neighbouring words get different addresses, for example word 3 gets byte 3 and word 4 gets
  // byte 4, so a copy shifted by one word would be noticed.
  for (uint32_t w = 0; w < static_cast<uint32_t>(ComponentWord::kCount); ++w)
    saved.words[w] = common_.bytes + (w % 8);
  // Every word is set and there are far more than 13 of them, so a count worked out again from the
  // block would not match; it has to be taken from the saved one.
  saved.count = 13;
  SpawnRequest request;
  request.savedBlock = &saved;
  FillComponentBlockForSpawn(instance_, request);
  for (uint32_t w = 0; w < static_cast<uint32_t>(ComponentWord::kCount); ++w)
    EXPECT_EQ(Object().block.words[w], saved.words[w]) << "word " << w;
  EXPECT_EQ(Object().block.count, 13u);
}

TEST_F(ComponentCreationTest, OnlyTheSectionFamilyTakesTheHeadersEntriesForASpawn) {
  static const Definition health;  // loaded entries point at data below 2 GiB
  const ComponentDefinitionEntry entries[] = {{ComponentKey("HealthComponent"), 0, Ptr32<const void>(&health)}};
  const ObjectFamilyTag section = {0, kSectionFamily, ObjectFamilyTag::kTag};
  const ObjectFamilyTag other = {0, 7, ObjectFamilyTag::kTag};
  ObjectData data;
  data.componentEntryCount = 1;
  data.componentEntries = entries;
  instance_.objectData = &data;
  struct Case {
    const char* name;
    const void* record;
    // With 0 the family in the object's record decides; any other value used here replaces it. A
    // record of family 7 spawned with kSectionFamily therefore takes the header's entry, while a
    // section record spawned with 7 does not.
    uint32_t kindOverride;
    bool assigned;
  };
  const Case cases[] = {
      {"section family", &section, 0, true},
      {"another family", &other, 0, false},
      {"another family spawned as a section", &other, kSectionFamily, true},
      {"a section spawned as another family", &section, 7, false},
  };
  for (const Case& c : cases) {
    // Without this reset, the health definition assigned by the first case would still be in the
    // block when the second expects null.
    Object().block = {};
    instance_.objectRecord = c.record;
    SpawnRequest request;
    request.kind = c.kindOverride;
    FillComponentBlockForSpawn(instance_, request);
    EXPECT_EQ(Object().block.Definition(ComponentWord::kHealth), c.assigned ? &health : nullptr) << c.name;
    // The header has one entry, so the count is 1 when it is taken and 0 when the family keeps it
    // out.
    EXPECT_EQ(Object().block.count, c.assigned ? 1u : 0u) << c.name;
  }
  // data, entries and the family tags are locals of this test, so the fixture's instance must not
  // keep pointing at them.
  instance_.objectData = nullptr;
  instance_.objectRecord = nullptr;
}

}  // namespace
}  // namespace zyn
