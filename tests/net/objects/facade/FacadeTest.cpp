// Starting the kit through its facade: the instance slot, the component tree, the classes
// with the session clock at 12 and the game's from 13, the product's description, the
// game's registration run once, and a second facade that stays invalid without building
// anything again.

#include <gtest/gtest.h>

#include <string>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/ProductInfo.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogContext.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/LANSessionDiscovery.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/facade/GameDDLRegistration.h"
#include "net/objects/facade/NetKit.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/facade/FacadeWorld.h"

namespace facade_test {
namespace {

using Corvane::NetKit;
using Corvane::ProductFacade;
using Corvane::SystemComponent;

/// The game's declarations: one class after the kit's.
class GameDeclarations final : public Corvane::DDLDeclarations {
 public:
  GameDeclarations() : DDLDeclarations(0) {}
  void Init() override {
    firstId = GetNextClassID();
    AdvanceClassID(1);
  }
  uint32_t firstId = 0;
};

GameDeclarations& Game() {
  static GameDeclarations game;  // linked declarations stay for the process, as the game's do
  return game;
}

/// The game's registration, installed for a test as the game installs its own before any
/// kit starts: the list is begun again, so the kit's declarations, linked after the game's
/// at the first start, head it as they do in the game.
class CountingRegistration final : public Corvane::GameDDLRegistration {
 public:
  CountingRegistration() { Corvane::DDLDeclarations::ResetAll(); }
  void RegisterDeclarations() override {
    ++runs;
    Game().Link();
  }
  const char16_t* GetProductName() const override { return u"Vallorn"; }
  int runs = 0;
};

std::u16string MemberNames(Corvane::SystemComponentGroup* group) {
  std::u16string names;
  for (size_t i = 0; i < group->GetComponentCount(); ++i) {
    if (!names.empty()) names += u",";
    names += group->GetComponent(i)->GetName().GetText();
  }
  return names;
}

TEST(FacadeTest, TheKitStartsWithItsTreeAndClassesAndTerminatesAsAWhole) {
  FacadeWorld world;
  CountingRegistration registration;
  zyn::ScopedService<Corvane::GameDDLRegistration> use(Corvane::GameDDLRegistrationSlot(), registration);
  {
    NetKit kit;
    ASSERT_TRUE(kit.IsValid());
    EXPECT_EQ(ProductFacade::GetInstance(), &kit);
    EXPECT_EQ(ProductFacade::GetStartCount(), 1u);
    EXPECT_EQ(registration.runs, 1);
    ASSERT_NE(Corvane::DOCore::GetInstance(), nullptr);

    Corvane::SystemComponents* root = Corvane::Core::GetInstance()->GetSystemComponents();
    EXPECT_EQ(MemberNames(root), u"Core,DOCore,Session");
    EXPECT_EQ(MemberNames(root->GetDOCoreGroup()), u"GlobalDiscovery extension");
    EXPECT_EQ(MemberNames(root->GetSessionGroup()), u"SessionClock extension");
    EXPECT_TRUE(root->GetDOCoreGroup()->IsReady());

    ASSERT_NE(Corvane::DOClass::FromClassID(Corvane::SessionClock::kClassId), nullptr);
    EXPECT_EQ(Corvane::DDLDeclarations::GetFirstUserClassID(), 13u);
    EXPECT_EQ(Game().firstId, 13u);
    // No clock yet: the session time of updates is 0.
    EXPECT_EQ(Corvane::GetDataSetUpdateTime().value, 0u);

    EXPECT_TRUE(kit.Terminate());
    EXPECT_FALSE(kit.Terminate());  // asked once only
    EXPECT_EQ(Corvane::DOCore::GetInstance(), nullptr);
    EXPECT_EQ(kit.GetKitDOCore(), nullptr);
    EXPECT_EQ(ProductFacade::GetStartCount(), 0u);
    EXPECT_EQ(Corvane::DOClass::FromClassID(Corvane::SessionClock::kClassId), nullptr);
    EXPECT_EQ(Corvane::DDLDeclarations::GetNextClassID(), Corvane::DOClass::kFirstClassId);
  }
  EXPECT_EQ(ProductFacade::GetInstance(), nullptr);
  EXPECT_EQ(ProductFacade::GetFacadeCount(), 0u);

  // A start after the last teardown registers the game's declarations and builds every
  // class again.
  NetKit again;
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(registration.runs, 2);
  EXPECT_NE(Corvane::DOClass::FromClassID(Corvane::SessionClock::kClassId), nullptr);
  EXPECT_EQ(Game().firstId, 13u);
  EXPECT_TRUE(again.Terminate());
}

TEST(FacadeTest, ASecondFacadeIsInvalidAndBuildsNothingAgain) {
  FacadeWorld world;
  CountingRegistration registration;
  zyn::ScopedService<Corvane::GameDDLRegistration> use(Corvane::GameDDLRegistrationSlot(), registration);
  NetKit kit;
  ASSERT_TRUE(kit.IsValid());
  const uint32_t highest = Corvane::DOClass::GetHighestClassID();
  {
    kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogDebug);
    NetKit second;
    EXPECT_FALSE(second.IsValid());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find(u"Two instances of the product facade have been created"), std::u16string::npos);
    EXPECT_EQ(registration.runs, 1);
    EXPECT_EQ(Game().GetInitCount(), 1);
    EXPECT_EQ(Corvane::DOClass::GetHighestClassID(), highest);
    EXPECT_EQ(ProductFacade::GetStartCount(), 1u);

    // Its termination completes at once, with nothing queued.
    const uint32_t jobs = Corvane::Core::GetInstance()->GetScheduler()->CountJobs();
    auto* context = new Corvane::CallContext;
    EXPECT_TRUE(second.Terminate(context));
    EXPECT_EQ(context->GetState(), Corvane::CallContext::kSucceeded);
    EXPECT_EQ(Corvane::Core::GetInstance()->GetScheduler()->CountJobs(), jobs);
    context->Release();
  }
  EXPECT_EQ(ProductFacade::GetInstance(), &kit);  // the second one never held the slot
  EXPECT_NE(Corvane::DOCore::GetInstance(), nullptr);
  EXPECT_TRUE(kit.Terminate());
}

TEST(FacadeTest, TheKitOffersLANDiscoveryWhileItRunsAndOnlyWhenTheSettingAllowsIt) {
  FacadeWorld world;
  Corvane::LANDiscoverySettings& lan = Corvane::GetLANDiscoverySettings();
  const bool saved = lan.enabled;
  for (const bool enabled : {true, false}) {
    lan.enabled = enabled;
    NetKit kit;
    ASSERT_TRUE(kit.IsValid());
    Corvane::SessionDiscoveryTable* table = Corvane::SessionDiscoveryTable::GetInstance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindProtocol(Corvane::LANSessionDiscovery::kName) != nullptr, enabled);
    EXPECT_EQ(table->GetCurrentProtocol(), nullptr);  // offered, not announcing
    if (enabled) {
      table->SetCurrentProtocol(Corvane::LANSessionDiscovery::kName);
      kit.Terminate();  // takes it out of the table before the protocol goes
      EXPECT_EQ(Corvane::SessionDiscoveryTable::GetInstance(), nullptr);
    } else {
      EXPECT_EQ(table->GetProtocolCount(), 0u);
      kit.Terminate();
    }
  }
  lan.enabled = saved;
}

TEST(FacadeTest, TheFirstStartGivesTheLogItsContextAndSwitchesTheTraceOutputOn) {
  FacadeWorld world;
  Corvane::TraceLog& trace = Corvane::TraceLog::GetInstance();
  const bool traced = trace.IsOutputEnabled();
  trace.SetOutputEnabled(false);
  Corvane::EventLog log;
  kit_test::ScopedLogRecording recording(log, Corvane::kLogInfo);
  log.GetOutputFormat()->SetStation(true);
  log.GetOutputFormat()->SetConnection(true);
  {
    NetKit kit;
    ASSERT_TRUE(kit.IsValid());
    EXPECT_TRUE(trace.IsOutputEnabled());
    Corvane::LogContextValue.Get() = 0x2a;
    log.Print(Corvane::kLogInfo, "%s", "running");
    EXPECT_TRUE(kit.Terminate());
  }
  EXPECT_EQ(Corvane::LogContextValue.Get(), 0u);  // the facade's end clears its instance's value
  Corvane::LogContextValue.Get() = 0x2a;
  log.Print(Corvane::kLogInfo, "%s", "stopped");  // and the last one's takes the providers out
  Corvane::LogContextValue.Get() = 0;
  ASSERT_EQ(recording.Lines().size(), 2u);
  EXPECT_EQ(recording.Lines()[0], u"(Info|S:2a|Co:unknown) running");
  EXPECT_EQ(recording.Lines()[1], u"(Info|S:unknown|Co:unknown) stopped");
  trace.SetOutputEnabled(traced);
}

TEST(FacadeTest, BeforeAnySessionTheDiscoveryDescriptionCarriesTheProduct) {
  FacadeWorld world;
  CountingRegistration registration;
  zyn::ScopedService<Corvane::GameDDLRegistration> use(Corvane::GameDDLRegistrationSlot(), registration);
  NetKit kit;
  ASSERT_TRUE(kit.IsValid());
  Corvane::SessionDiscoveryTable* table = Corvane::SessionDiscoveryTable::GetInstance();
  ASSERT_NE(table, nullptr);
  const Corvane::SessionDescription& local = table->GetDescription();
  EXPECT_EQ(std::u16string(local.GetProductName().GetText()), u"Vallorn");
  EXPECT_EQ(local.GetSecondNumber(), Corvane::NetKitProductInfo::kVersion);
  EXPECT_EQ(local.GetThirdNumber(), Corvane::NetKitProductInfo::kBuild);

  // A search's product filter: the same name and the upper half of the build.
  struct Case {
    const char16_t* product;
    uint32_t build;
    bool accepted;
  };
  for (const Case& c : {Case{u"Vallorn", Corvane::NetKitProductInfo::kBuild, true},
                        Case{u"Vallorn", Corvane::NetKitProductInfo::kBuild + 1, true},
                        Case{u"Vallorn", Corvane::NetKitProductInfo::kBuild + 0x10000, false},
                        Case{u"Other", Corvane::NetKitProductInfo::kBuild, false}}) {
    Corvane::SessionDescription found;
    found.SetProductName(c.product);
    found.SetThirdNumber(c.build);
    EXPECT_EQ(Corvane::SessionDiscoveryTable::IsSameProduct(*table, found), c.accepted) << c.build;
  }
  EXPECT_TRUE(kit.Terminate());
}

TEST(FacadeTest, TheKitsProductIsDescribedFirstInTheList) {
  const Corvane::NetKitProductInfo& info = Corvane::NetKitProductInfo::Get();
  EXPECT_EQ(Corvane::ProductInfo::Find(1), &info);
  EXPECT_EQ(Corvane::ProductInfo::FindOrFirst(77), Corvane::ProductInfo::First());
  EXPECT_EQ(Corvane::ProductInfo::Find(77), nullptr);
  EXPECT_EQ(info.GetProductName(), u"Corvane NetKit");
  EXPECT_EQ(std::u16string(info.GetProductCode()), u"NETKIT");
  EXPECT_EQ(info.GetVersion(), 0x00130000u);
  EXPECT_EQ(info.GetBuild(), 0x08DB07D4u);
  EXPECT_EQ(info.GetShortDescription(), "Version 2011.3 (Build 2267.2004)");
  EXPECT_EQ(info.GetLongDescription(), "Version 2011.3 (Build 2267.2004, Unicode, Release)");

  class OtherProduct final : public Corvane::ProductInfo {
   public:
    OtherProduct(uint32_t id, const char16_t* name) : ProductInfo(id, name, -1, 0, -1) {}
    const char16_t* GetProductCode() const override { return u"OTHER"; }
  };
  {
    OtherProduct zero(0, std::u16string(200, u'n').c_str());
    OtherProduct five(5, u"five");
    EXPECT_EQ(Corvane::ProductInfo::First(), &zero);  // ordered by id
    EXPECT_EQ(zero.Next(), &info);
    EXPECT_EQ(info.Next(), &five);
    EXPECT_EQ(zero.GetProductName().size(), Corvane::ProductInfo::kNameLimit);
  }
  EXPECT_EQ(Corvane::ProductInfo::First(), &info);  // gone from the list with their ends
}

}  // namespace
}  // namespace facade_test
