// The UI objects the menu manager asks the object loader for, and when their movie
// definition groups are listed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/ResolveLoader.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiMatchServices.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/ObjectFixtures.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

constexpr uint16_t kFrontEndUi = 1, kHudUi = 2, kNetHudUi = 3, kCampsiteUi = 4, kPostGameUi = 5,
                   kLegalUi = 6;
constexpr char kUiObjectList[] =
    "6\n1,FrontEnd_Menus\n2,Hud_Menus\n3,Hud_Menus_Mp\n4,Campsite_Menus\n5,PostGame_Menus_Mp\n6,Legal_Menus\n";

/// Counts the times it is told.
struct TellCounter final : CallbackBase0P<void> {
  int* count;
  explicit TellCounter(int* c) : count(c) {}
  void Call() override { ++*count; }
};

class MenuObjectRequestsTest : public MenuManagerFixture {
 protected:
  MenuObjectRequestsTest() {
    SetObjectDataFolder("data");
    InitResolve("data\\");
    InstallObjectSections();
    files_.Add("data\\objectlist.txt", TextBytes(kUiObjectList));
    ReadObjectList();
    packer::GlobalUiInfoSource source;
    source.frontEndObject = kFrontEndUi;
    source.hudObject = kHudUi;
    source.netHudObject = kNetHudUi;
    source.campsiteObject = kCampsiteUi;
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
  }
  ~MenuObjectRequestsTest() override {
    menus_.Groups().Clear();
    for (uint16_t id = kFrontEndUi; id <= kLegalUi; ++id)
      while (ObjectRecord* record = IsObjectResident(id)) ReleaseResidentObject(record);
    Pump();
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
    FreeObjectList();
    ClearNamedObjects();
  }

  /// The section file of a UI object whose data record is a definition group of its own
  /// (group id = object id) defining one movie.
  void AddGroupObject(uint16_t objectId, const std::string& name) {
    packer::MovieDefinitionGroupSource group;
    group.groupId = objectId;
    packer::MovieDefinitionSource definition;
    definition.movieId = 100 + objectId;
    definition.movie.name = "Menus\\" + name;
    group.definitions.push_back(definition);
    packer::ByteLayout record;
    packer::AppendMovieDefinitionGroup(record, group);
    packer::ObjectContents object = ::test::ObjectOf(objectId);
    object.record = record.bytes;
    object.recordPointers = record.pointers;
    files_.Add("data\\" + name + ".drm", packer::WriteSectionFile(packer::ObjectSectionFile(object)));
  }
  static void Pump() {
    while (PumpResourceLoading()) {
    }
  }
  bool Listed(uint16_t objectId) { return menus_.Groups().IsMovieGroupLoaded(objectId); }
  int32_t KeyOf(uint16_t objectId) {
    for (const MovieDefinitionGroups::Entry& entry : menus_.Groups().Entries())
      if (entry.objectId == objectId) return entry.key;
    return -100;
  }

  MemoryFileSystem files_;
  ScopedTopFileSystem top_{&files_};
  std::unique_ptr<::test::PlacedLayout> info_;
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
};

TEST_F(MenuObjectRequestsTest, StartObjectsAreLoadedAtOnceUnderTheirHudModesKeys) {
  AddGroupObject(kFrontEndUi, "FrontEnd_Menus");
  AddGroupObject(kHudUi, "Hud_Menus");
  EXPECT_TRUE(menus_.RequestStartObject(MenuManagerImpl::kStartObjectFrontEnd));
  EXPECT_EQ(KeyOf(kFrontEndUi), MenuManagerImpl::kFrontEndObjectKey);
  EXPECT_TRUE(menus_.RequestStartObject(MenuManagerImpl::kStartObjectHud));
  EXPECT_EQ(KeyOf(kHudUi), MenuManagerImpl::kHudObjectKey);
  EXPECT_FALSE(menus_.RequestStartObject(2));
  // Leaving the in-game HUD mode for the front end lets the HUD's group go, not the front end's.
  menus_.SetHudMode(1);
  menus_.SetHudMode(0);
  EXPECT_FALSE(Listed(kHudUi));
  EXPECT_TRUE(Listed(kFrontEndUi));
}

TEST_F(MenuObjectRequestsTest, TheHudStartObjectIsNotAskedForInANetworkGame) {
  AddGroupObject(kHudUi, "Hud_Menus");
  AddGroupObject(kNetHudUi, "Hud_Menus_Mp");
  match_.online = true;
  EXPECT_FALSE(menus_.RequestStartObject(MenuManagerImpl::kStartObjectHud));
  EXPECT_EQ(IsObjectResident(kNetHudUi), nullptr);
  EXPECT_EQ(IsObjectResident(kHudUi), nullptr);
  EXPECT_EQ(menus_.Groups().Entries().Count(), 0u);
  // The level's own request takes the multiplayer HUD, offline the single-player one.
  EXPECT_TRUE(menus_.RequestHudObject());
  EXPECT_EQ(KeyOf(kNetHudUi), MenuManagerImpl::kHudObjectKey);
  EXPECT_FALSE(Listed(kHudUi));
  match_.online = false;
  menus_.CreateHud();
  EXPECT_TRUE(Listed(kHudUi));
  // Asked again, the listed group keeps the one use it holds.
  const ObjectRecord* hud = IsObjectResident(kHudUi);
  ASSERT_NE(hud, nullptr);
  const int32_t uses = GetObjectUseCount(hud->data);
  EXPECT_TRUE(menus_.RequestHudObject());
  EXPECT_EQ(GetObjectUseCount(hud->data), uses);
}

TEST_F(MenuObjectRequestsTest, TheCampsiteObjectIsListedByTheFrameThatFindsItResident) {
  AddGroupObject(kCampsiteUi, "Campsite_Menus");
  menus_.RequestCampsiteObject();
  EXPECT_FALSE(Listed(kCampsiteUi)) << "not waited for";
  ASSERT_EQ(menus_.Groups().PendingLoads().Count(), 1u);
  EXPECT_EQ(menus_.Groups().PendingLoads()[0].key, MovieDefinitionGroups::kNoKey);
  Pump();
  menus_.Update();
  EXPECT_EQ(KeyOf(kCampsiteUi), MovieDefinitionGroups::kNoKey);
  EXPECT_EQ(menus_.Groups().PendingLoads().Count(), 0u);
}

// A waiting load holds the use its request took: cancelled by the object's release or by its
// key's removal, before or after the object arrived, it gives that use back, and the object
// goes once nothing else holds it.
TEST_F(MenuObjectRequestsTest, ACancelledWaitingLoadGivesBackTheUseItsRequestTook) {
  AddGroupObject(kCampsiteUi, "Campsite_Menus");
  constexpr int32_t kKey = 7;
  struct Case {
    const char* what;
    bool arrivedFirst;
    bool byKey;
  } cases[] = {
      {"released after it arrived", true, false},
      {"its key removed after it arrived", true, true},
      {"released while it loads", false, false},
      {"its key removed while it loads", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menus_.QueueObjectMovie(kCampsiteUi, kKey);
    ASSERT_EQ(menus_.Groups().PendingLoads().Count(), 1u);
    if (c.arrivedFirst) {
      Pump();
      ASSERT_NE(IsObjectResident(kCampsiteUi), nullptr);
    }
    if (c.byKey)
      menus_.Groups().RemoveMovieGroupsByKey(kKey);
    else
      menus_.ReleaseMenuObject(kCampsiteUi);
    menus_.ReleaseMenuObject(kCampsiteUi);  // cancelled already: no second use goes back
    Pump();
    menus_.Update();
    EXPECT_EQ(menus_.Groups().PendingLoads().Count(), 0u);
    EXPECT_FALSE(Listed(kCampsiteUi));
    EXPECT_EQ(IsObjectResident(kCampsiteUi), nullptr) << "no use is left behind";
  }
  // Another holder's use stays when a waiting load of the same object is cancelled.
  LoadObject(kCampsiteUi);
  Pump();
  menus_.QueueObjectMovie(kCampsiteUi, kKey);
  menus_.Groups().RemoveMovieGroupsByKey(kKey);
  menus_.Update();
  const ObjectRecord* held = IsObjectResident(kCampsiteUi);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(GetObjectUseCount(held->data), 1);
}

TEST_F(MenuObjectRequestsTest, NoCampsiteObjectNamedAsksForNothing) {
  info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(packer::GlobalUiInfoSource{}));
  GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
  menus_.RequestCampsiteObject();
  EXPECT_EQ(menus_.Groups().PendingLoads().Count(), 0u);
}

TEST_F(MenuObjectRequestsTest, PostGameMenusTellTheirCallerOnArrivalOrAtOnceWhenResident) {
  AddGroupObject(kPostGameUi, "PostGame_Menus_Mp");
  int told = 0;
  TellCounter counter(&told);
  EXPECT_FALSE(menus_.RequestPostGameMenus(&counter));
  EXPECT_EQ(told, 0);
  Pump();
  EXPECT_EQ(told, 1) << "told when the load completed";
  EXPECT_EQ(KeyOf(kPostGameUi), MovieDefinitionGroups::kNoKey);
  EXPECT_NE(menus_.FindMovieDefinition(100 + kPostGameUi, kAnyPlayerFilter), nullptr);
  // Asked again while resident: told at once, and the group still holds one use.
  const int32_t uses = GetObjectUseCount(IsObjectResident(kPostGameUi)->data);
  EXPECT_TRUE(menus_.RequestPostGameMenus(&counter));
  EXPECT_EQ(told, 2);
  EXPECT_EQ(GetObjectUseCount(IsObjectResident(kPostGameUi)->data), uses);
  EXPECT_TRUE(Listed(kPostGameUi));
}

TEST_F(MenuObjectRequestsTest, LegalMenusArriveWithoutACallerAndUnknownNamesAskNothing) {
  AddGroupObject(kLegalUi, "Legal_Menus");
  EXPECT_FALSE(menus_.RequestLegalMenus());
  Pump();
  EXPECT_TRUE(Listed(kLegalUi));
  // A post-game object the object list does not know of is asked for nobody.
  FreeObjectList();
  files_.Add("data\\objectlist.txt", TextBytes("1\n6,Legal_Menus\n"));
  ReadObjectList();
  int told = 0;
  TellCounter counter(&told);
  EXPECT_FALSE(menus_.RequestPostGameMenus(&counter));
  Pump();
  EXPECT_EQ(told, 0);
}

TEST_F(MenuObjectRequestsTest, ObjectZeroIsNeverRequested) {
  EXPECT_FALSE(menus_.RequestMenuObject(0, true, MovieDefinitionGroups::kNoKey, MenuManagerImpl::kMenuObjectPriority));
  EXPECT_FALSE(menus_.RequestMenuObject(0, false, MovieDefinitionGroups::kNoKey, MenuManagerImpl::kMenuObjectPriority));
  EXPECT_EQ(menus_.Groups().PendingLoads().Count(), 0u);
}

}  // namespace
}  // namespace zyn::test
