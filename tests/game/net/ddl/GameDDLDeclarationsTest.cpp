// The game's declarations objects: their link order, the class ids every station computes
// from it, linking twice, and the registration the program installs.

#include "game/net/ddl/GameDDLDeclarations.h"

#include <gtest/gtest.h>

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
#include "game/net/player/NetInventory.h"
#include "game/net/objects/NetMarkupManager.h"
#include "game/net/objects/NetObject.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/instances/NetProjectile.h"
#include "game/net/player/NetSeize.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/NetVoiceCom.h"
#include "game/net/generated/NetBirth_DDL.h"
#include "game/net/generated/NetGame_DDL.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOClass.h"

namespace {

using Corvane::DDLDeclarations;

// The kit's own declarations leave the counter at 13; this stands in for them.
constexpr uint32_t kAfterKitClasses = 13;

class GameDDLDeclarationsTest : public ::testing::Test {
 protected:
  GameDDLDeclarationsTest() {
    DDLDeclarations::ResetAll();
    DDLDeclarations::AdvanceClassID(kAfterKitClasses - DDLDeclarations::GetNextClassID());
  }
  ~GameDDLDeclarationsTest() override {
    Corvane::DOClass::DeleteAll();  // the generated files' class objects
    Corvane::WellKnownDOHandle::ResetAll();
    DDLDeclarations::ResetAll();
  }

  static uint32_t ClassID(const char16_t* file, uint32_t position) {
    const Corvane::PlaceholderDDLDeclarations* placeholder = Corvane::FindPlaceholderDDLDeclarations(file);
    EXPECT_NE(placeholder, nullptr);
    return placeholder != nullptr ? placeholder->GetFirstClassID() + position : 0;
  }
};

TEST_F(GameDDLDeclarationsTest, EveryClassIDIsFinalWhateverIsGeneratedYet) {
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  struct Case {
    const char16_t* file;
    uint32_t position;
    uint32_t id;
  };
  const Case cases[] = {
      {u"NetPlayerInfo", 1, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)));
    EXPECT_EQ(ClassID(c.file, c.position), c.id);
  }
  // The generated classes take theirs from the same counter, with their class objects.
  EXPECT_EQ(Corvane::_DO_NetGame::StaticClassId(), 106u);
  EXPECT_EQ(Corvane::_DO_NetTextCom::StaticClassId(), 18u);
  EXPECT_EQ(Corvane::_DO_NetObject::StaticClassId(), 39u);
  EXPECT_EQ(Corvane::_DO_NetInventory::StaticClassId(), 43u);
  EXPECT_EQ(Corvane::_DO_NetMarkupManager::StaticClassId(), 41u);
  EXPECT_EQ(Corvane::_DO_NetVoiceCom::StaticClassId(), 15u);
  EXPECT_EQ(Corvane::_DO_NetVoiceComBase::StaticClassId(), 17u);
  EXPECT_EQ(Corvane::_DO_NetDebuggerCom::StaticClassId(), 57u);
  EXPECT_EQ(Corvane::_DO_NetInstance::StaticClassId(), 45u);
  EXPECT_EQ(Corvane::_DO_NetSeize::StaticClassId(), 22u);
  EXPECT_EQ(Corvane::_DO_NetSessionCom::StaticClassId(), 20u);
  EXPECT_EQ(Corvane::_DO_NetProjectile::StaticClassId(), 25u);
  EXPECT_EQ(Corvane::_DO_NetAI::StaticClassId(), 76u);
  EXPECT_EQ(Corvane::_DO_NetComponent::StaticClassId(), 70u);
  EXPECT_EQ(Corvane::_DO_NetHealthComponent::StaticClassId(), 71u);
  EXPECT_EQ(Corvane::_DO_NetDestructibleComponent::StaticClassId(), 72u);
  EXPECT_EQ(Corvane::_DO_NetFlammableComponent::StaticClassId(), 73u);
  EXPECT_EQ(Corvane::_DO_NetWeaponComponent::StaticClassId(), 63u);
  EXPECT_EQ(Corvane::_DO_NetLootComponent::StaticClassId(), 68u);
  EXPECT_EQ(Corvane::_DO_NetFXComponent::StaticClassId(), 55u);
  EXPECT_EQ(Corvane::_DO_NetPortableComponent::StaticClassId(), 31u);
  ASSERT_NE(Corvane::DOClass::FromClassID(18), nullptr);
  EXPECT_EQ(std::u16string(Corvane::DOClass::FromClassID(18)->GetClassName()), u"NetTextCom");
  EXPECT_EQ(std::u16string(Corvane::DOClass::FromClassID(39)->GetClassName()), u"NetObject");
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
  EXPECT_EQ(Corvane::GetNetBirth_DDLDeclarations().GetInitCount(), 1);
}

TEST_F(GameDDLDeclarationsTest, LinkingTwiceLeavesEachObjectOnceInTheList) {
  Corvane::LinkGameDDLDeclarations();
  Corvane::LinkGameDDLDeclarations();
  DDLDeclarations::InitAll();
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
  EXPECT_EQ(Corvane::GetNetGame_DDLDeclarations().GetInitCount(), 1);
  EXPECT_EQ(Corvane::FindPlaceholderDDLDeclarations(u"NetBirth"), nullptr);  // generated
  EXPECT_EQ(Corvane::FindPlaceholderDDLDeclarations(u"NetGame"), nullptr);
}

TEST_F(GameDDLDeclarationsTest, ProgramInstallsTheGameRegistrationNamedVN9) {
  Corvane::GameDDLRegistration& installed = Corvane::GameDDLRegistrationSlot().Get();
  EXPECT_NE(dynamic_cast<Corvane::GameNetDDLRegistration*>(&installed), nullptr);
  EXPECT_EQ(std::u16string(installed.GetProductName()), u"VN9");
  installed.RegisterDeclarations();
  DDLDeclarations::InitAll();
  EXPECT_EQ(DDLDeclarations::GetNextClassID(), 107u);
}

}  // namespace
