// The game's declarations objects: their link order, the class ids every station computes
// from it, linking twice, and the registration the program installs.

#include "game/net/ddl/GameDDLDeclarations.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "game/net/npc/NetAI.h"
#include "game/net/components/NetComponent.h"
#include "game/net/objects/NetDebuggerCom.h"
#include "game/net/objects/NetGame.h"
#include "game/net/components/NetDestructibleComponent.h"
#include "game/net/components/NetFlammableComponent.h"
#include "game/net/components/NetHealthComponent.h"
#include "game/net/components/NetFXComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/components/NetLootComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "game/net/inventory/NetInventory.h"
#include "game/net/objects/NetMarkupManager.h"
#include "game/net/objects/NetObject.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/instances/NetProjectile.h"
#include "game/net/npc/NetSeize.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/NetVoiceCom.h"
#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "game/net/rules/NetGameRules.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "game/net/generated/NetGame_DDL.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOClass.h"

namespace {

using Corvane::DDLDeclarations;

// The kit's own declarations leave the counter at 13; this stands in for them.
constexpr uint32_t kAfterKitClasses = 13;

// Each test starts from an empty declarations list with the class counter where the kit would
// leave it, then links, runs InitAll and reads the resulting ids. The counter, class table and
// well-known handles are static, so the destructor clears them for the next test.
class GameDDLDeclarationsTest : public ::testing::Test {
 protected:
  GameDDLDeclarationsTest() {
    DDLDeclarations::ResetAll();
    // Advancing by the difference brings the counter to exactly 13, whatever value the reset
    // leaves. The operands are unsigned, so that value must not be above 13.
    DDLDeclarations::AdvanceClassID(kAfterKitClasses - DDLDeclarations::GetNextClassID());
  }
  ~GameDDLDeclarationsTest() override {
    Corvane::DOClass::DeleteAll();  // the generated files' class objects
    Corvane::WellKnownDOHandle::ResetAll();
    DDLDeclarations::ResetAll();
  }

};

// Pins the class ids as literal numbers. Stations have to compute the same ids independently, so a
// declarations file added, removed or moved in the link order shifts the ids after it and shows up
// here.
TEST_F(GameDDLDeclarationsTest, EveryFileTakesItsClassIDsFromTheOneCounter) {
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  struct Case {
    const char16_t* name;
    uint32_t id;
  };
  // Every game class, by the counter plus its place among the classes its file sees.
  const Case cases[] = {
      {u"NetVoiceCom", 15},         {u"NetVoiceComBase", 17},         {u"NetTextCom", 18},
      {u"NetSessionCom", 20},       {u"NetSeize", 22},                {u"NetProjectile", 25},
      {u"NetPortableComponent", 31}, {u"NetPlayer", 34},              {u"NetPlayerPreferences", 36},
      {u"NetPlayerInfo", 38},       {u"NetObject", 39},               {u"NetMarkupManager", 41},
      {u"NetInventory", 43},        {u"NetInstance", 45},             {u"NetInSightSensors", 47},
      {u"NetGameRules", 49},        {u"NetFXComponent", 55},          {u"NetDebuggerCom", 57},
      {u"NetWeaponComponent", 63},  {u"NetProjectileComponent", 64},  {u"NetInteractComponent", 65},
      {u"NetFlagComponent", 66},    {u"NetConsumableComponent", 67},  {u"NetLootComponent", 68},
      {u"NetComponent", 70},        {u"NetHealthComponent", 71},      {u"NetDestructibleComponent", 72},
      {u"NetFlammableComponent", 73}, {u"NetAI", 76},                 {u"NetGame", 106},
  };
  // Ids have gaps, for example 16 and 19, so the whole table is walked and empty entries are
  // skipped. The count matters because the loop over the cases would not notice an extra class.
  uint32_t classes = 0;
  for (uint32_t id = 0; id < Corvane::DOClass::GetTableSize(); ++id)
    if (Corvane::DOClass::FromClassID(id) != nullptr) ++classes;
  EXPECT_EQ(classes, std::size(cases)) << "no class but the game's";
  for (const Case& c : cases) {
    Corvane::DOClass* type = Corvane::DOClass::FromClassID(c.id);
    // An assertion, because the next line dereferences the type.
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(std::u16string(type->GetClassName()), c.name) << c.id;
  }
  EXPECT_EQ(Corvane::_DO_NetPlayer::StaticClassId(), 34u);
  EXPECT_EQ(Corvane::_DO_NetGame::StaticClassId(), 106u);
  // One past NetGame, the last class at 106, so nothing took an id after it.
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
  // NetBirth contributes no class to the table above, so its init count is what shows that its
  // declarations object was linked and initialised.
  EXPECT_EQ(Corvane::GetNetBirth_DDLDeclarations().GetInitCount(), 1);
}

// Object ids run 1 to 4 without gaps while the class ids jump from 15 to 106: they count
// well-known classes only, in the order their files are initialised.
TEST_F(GameDDLDeclarationsTest, TheFourWellKnownClassesTakeTheirObjectIdsInInitOrder) {
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  struct Case {
    Corvane::WellKnownDOHandle& entry;
    uint32_t classId;
    uint32_t objectId;
  };
  // Built after InitAll, and each entry is held by reference, so the checks read the real static
  // handles and not copies.
  const Case cases[] = {
      {Corvane::_DO_NetVoiceCom::GetWellKnownHandle(), 15, 1},
      {Corvane::_DO_NetTextCom::GetWellKnownHandle(), 18, 2},
      {Corvane::_DO_NetSessionCom::GetWellKnownHandle(), 20, 3},
      {Corvane::_DO_NetGame::GetWellKnownHandle(), 106, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.entry.GetHandle().GetClassId(), c.classId);
    EXPECT_EQ(c.entry.GetHandle().GetObjectId(), c.objectId) << c.classId;
  }
}

// A method name gets its id the first time any class registers it, and later classes share that
// id. The checks therefore compare positions relative to each other, not absolute numbers.
TEST_F(GameDDLDeclarationsTest, MethodIDsFollowTheOrderOfFirstRegistration) {
  // As at the kit's start: the names other tests' classes registered are forgotten (the kit
  // forgets them too when it terminates).
  Corvane::MethodIDGenerator::Reset();
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  const auto id = [](const char16_t* name) { return Corvane::MethodIDGenerator::GetID(name); };
  // The session object's thirteen names, the four it never sends among them, one after the
  // other in name order: no earlier class registers any of them.
  const char16_t* const session[] = {
      u"RMC_CancelMigration",  u"RMC_ChangeLevel",         u"RMC_CreatePlayerInfo", u"RMC_GrantSteamLobbyOwner",
      u"RMC_JoinSteamLobby",   u"RMC_MigrateOnDuplicas",   u"RMC_RequestNextStep",  u"RMC_SetLevelName",
      u"RMC_SetLoadedUnits",   u"RMC_SetSessionNonce",     u"RMC_SetState",         u"RMC_SetupSession",
      u"RMC_SpawnPlayer"};
  // Starts at 1 because each name is compared with the one before it. A name that an earlier class
  // had already registered would hold a lower id and break the run at its index.
  for (size_t i = 1; i < std::size(session); ++i) EXPECT_EQ(id(session[i]), id(session[i - 1]) + 1) << i;
  // Files in Init order: NetTextCom before NetSessionCom, NetPlayer (after NetInstance's
  // names, which its base part registers) before NetPlayerInfo, NetGame last; within NetGame
  // actions before remote methods.
  EXPECT_LT(id(u"RMC_SendMessage"), id(u"RMC_CancelMigration"));
  // RMC_SpawnPlayer is the last of the session's run, so this places the whole run before the
  // names that follow.
  EXPECT_LT(id(u"RMC_SpawnPlayer"), id(u"RMC_BreakDestructible"));
  EXPECT_LT(id(u"RMC_BreakDestructible"), id(u"RMC_ConfirmInteract"));
  EXPECT_LT(id(u"RMC_UpdateKillerInfoAfterDeath"), id(u"RMC_AdjustSalvage"));
  // A difference of 19 between the first and last name means twenty ids, both ends included. A
  // name already registered by an earlier class would not take a new id and would shorten the
  // span.
  EXPECT_EQ(id(u"RMC_UpdateKillerInfoAfterDeath"), id(u"RMC_ConfirmInteract") + 19) << "twenty new names";
  EXPECT_LT(id(u"RMC_SeenOnStation"), id(u"LoadUnit"));
  // With LoadUnit at n, the four names take n, n + 1, n + 2 and n + 3: the two actions first, then
  // the two remote methods.
  EXPECT_EQ(id(u"UnloadUnit"), id(u"LoadUnit") + 1);
  EXPECT_EQ(id(u"RMC_Kick"), id(u"UnloadUnit") + 1);
  EXPECT_EQ(id(u"RMC_Logout"), id(u"RMC_Kick") + 1);
}

TEST_F(GameDDLDeclarationsTest, LinkingTwiceLeavesEachObjectOnceInTheList) {
  Corvane::LinkGameDDLDeclarations();
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  // The same 107 as after a single link. An object listed twice would hand out ids twice and push
  // the counter further.
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
  EXPECT_EQ(Corvane::GetNetGame_DDLDeclarations().GetInitCount(), 1);
}

// Checks the registration the program itself puts in the slot, not one made by the test, so the
// installing code has to be part of the test binary.
TEST_F(GameDDLDeclarationsTest, ProgramInstallsTheGameRegistrationNamedVN9) {
  Corvane::GameDDLRegistration& installed = Corvane::GameDDLRegistrationSlot().Get();
  // The slot returns the base type. Casting the address gives null for any other registration,
  // where casting the reference would throw.
  EXPECT_NE(dynamic_cast<Corvane::GameNetDDLRegistration*>(&installed), nullptr);
  EXPECT_EQ(std::u16string(installed.GetProductName()), u"VN9");
  // Goes through the installed object and not LinkGameDDLDeclarations, and must still end at 107,
  // so both routes link the same set of classes.
  installed.RegisterDeclarations();
  DDLDeclarations::InitAll();
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
}

}  // namespace
