// UI objects the menu manager lets go, and the image tables of the movies that show images.
#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/objects/ObjectTable.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/utilities/MenuImageTables.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace {

// Three distinct ids, so that each check can tell which object's group an unload call took and
// which it left.
constexpr uint16_t kFrontEndObject = 930, kHudObject = 931, kNetHudObject = 932;

class MenuObjectsTest : public MenuManagerFixture {
 protected:
  // The record naming the three objects is packed, placed in memory and made current before a test
  // body runs, because the unload calls under test take no object id of their own. The placed
  // record stays in info_ for the life of the fixture.
  MenuObjectsTest() {
    packer::GlobalUiInfoSource source;
    source.frontEndObject = kFrontEndObject;
    source.hudObject = kHudObject;
    source.netHudObject = kNetHudObject;
    info_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(source));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(info_->data(), static_cast<uint32_t>(info_->size())));
  }
  ~MenuObjectsTest() override {
    // The groups are cleared first, while the object records and the bytes behind them still
    // exist. The members groups_ and datas_ are destroyed only after this body ends, so no entry
    // outlives its data.
    menus_.Groups().Clear();
    for (uint16_t id : {kFrontEndObject, kHudObject, kNetHudObject}) EraseObjectRecord(id);
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }

  /// A resident object whose data record is a group of its own (group id = object id) defining
  /// `movieId`; listed with the menu manager's groups unless asked not to be.
  void MakeGroupObject(uint16_t objectId, int32_t movieId, bool listed = true) {
    packer::MovieDefinitionGroupSource source;
    source.groupId = objectId;
    packer::MovieDefinitionSource definition;
    definition.movieId = movieId;
    definition.movie.name = "Menus\\object" + std::to_string(objectId);
    source.definitions.push_back(definition);
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    // Both vectors hold unique_ptr, so the placed bytes and section data keep their addresses when
    // a later call makes a vector grow. The object record below stores raw pointers to them.
    auto& placed = groups_.emplace_back(std::make_unique<::test::PlacedLayout>(layout));
    auto& data = datas_.emplace_back(std::make_unique<ObjectSectionData>());
    data->dataRecord = placed->data();
    ObjectRecord* record = CreateObjectRecord(objectId);
    // The record must be resident before the group is added from it: an object that is not
    // resident is refused.
    record->state = kObjectResident;
    record->data = data.get();
    record->dataRecordSize = static_cast<uint32_t>(placed->size());
    if (listed) {
      // ASSERT_TRUE returns from this helper only, so the calling test goes on after a failure
      // here. With kNoKey the group is out of reach of a removal by key and has to go through its
      // object.
      ASSERT_TRUE(menus_.Groups().AddMovieGroupFromObject(objectId, MovieDefinitionGroups::kNoKey));
    }
  }

  std::unique_ptr<::test::PlacedLayout> info_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> groups_;
  std::vector<std::unique_ptr<ObjectSectionData>> datas_;
  FakeUiMatchServices match_;
  // Declared after match_, so the scope ends while the fake it refers to still exists.
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
};

// One call serves both HUD objects, and the online flag of the match service picks which. Both
// groups are loaded first, so taking the wrong one would show.
TEST_F(MenuObjectsTest, TheHudObjectOfTheGamePlayedGoesWithItsGroup) {
  MakeGroupObject(kHudObject, 50);
  MakeGroupObject(kNetHudObject, 51);
  match_.online = true;
  menus_.UnloadMenuObject();
  EXPECT_FALSE(menus_.Groups().IsMovieGroupLoaded(kNetHudObject));
  EXPECT_EQ(menus_.FindMovieDefinition(51, kAnyPlayerFilter), nullptr);
  EXPECT_TRUE(menus_.Groups().IsMovieGroupLoaded(kHudObject)) << "online, the single-player HUD stays";
  // With the flag off, the same call now takes object 931, the one group still listed, and the
  // entry list ends empty.
  match_.online = false;
  menus_.UnloadMenuObject();
  EXPECT_FALSE(menus_.Groups().IsMovieGroupLoaded(kHudObject));
  EXPECT_EQ(menus_.Groups().Entries().Count(), 0u);
}

TEST_F(MenuObjectsTest, TheFrontEndObjectGoesAndTheGameModeTimerWaits) {
  MakeGroupObject(kFrontEndObject, 60);
  MakeGroupObject(kHudObject, 61);
  // The timer is checked at zero first, so the value seen after the unload can only come from that
  // call.
  EXPECT_EQ(menus_.GameModeTimer(), 0.0f);
  menus_.UnloadBankMenuObject();
  EXPECT_FALSE(menus_.Groups().IsMovieGroupLoaded(kFrontEndObject));
  EXPECT_TRUE(menus_.Groups().IsMovieGroupLoaded(kHudObject));
  EXPECT_FLOAT_EQ(menus_.GameModeTimer(), MenuManagerImpl::kBankMenuUnloadSeconds);
  // Objects the object list does not name: nothing goes.
  menus_.UnloadLegalMenus();
  // Neither call has an object to find, since the record built by the fixture sets just three ids;
  // the HUD group added above must survive both.
  menus_.UnloadPostGameMenus();
  EXPECT_TRUE(menus_.Groups().IsMovieGroupLoaded(kHudObject));
}

// A table keeps one slot per movie under a shared name. Releasing must cope with a slot whose
// movie has already died as well as with one still alive.
TEST_F(MenuObjectsTest, ImageTablesGiveTheirMoviesBackAndForgetTheirNames) {
  DefineMovies({kHudMovieReticle, kHudMovieReload});
  MenuImageTables& tables = menus_.ImageTables();
  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  IScaleformMovieInstance* reload = menus_.LoadPlayerMovie(kHudMovieReload, nullptr, 0);
  // The ids are taken while both instances are alive, because reload is destroyed further down and
  // its pointer can't be used to ask about it afterwards.
  const uint32_t reticleId = reticle->Id(), reloadId = reload->Id();
  EXPECT_TRUE(tables.Add("crest", reticle, flashkit::Value("crest")));
  EXPECT_TRUE(tables.Add("CREST", reload, flashkit::Value(2.0)));
  // A null movie, an empty name and a name of kNameSize characters are all refused and make no
  // table. The longest name accepted is therefore shorter than kNameSize.
  EXPECT_FALSE(tables.Add("crest", nullptr, flashkit::Value()));
  EXPECT_FALSE(tables.Add("", reload, flashkit::Value()));
  EXPECT_FALSE(tables.Add(std::string(MenuImageTables::kNameSize, 'x').c_str(), reload, flashkit::Value()));
  ASSERT_EQ(tables.Count(), 1u) << "names are told apart ignoring case";
  ASSERT_NE(tables.Find("Crest"), nullptr);
  EXPECT_EQ(tables.Find("Crest")->slots.Count(), 2u);
  EXPECT_EQ(tables.Find(nullptr), nullptr);

  manager().CloseInstance(reload);
  // With a fade time of zero, one UpdateFades call finishes the close at once. The table still
  // holds a slot for the dead instance, which is the case ReleaseImageTables has to skip.
  reload->SetFadeTime(0.0f);
  reload->Movie()->UpdateFades();
  ASSERT_FALSE(manager().IsInstanceAlive(reloadId)) << "gone already: its slot is skipped";
  menus_.ReleaseImageTables();
  EXPECT_EQ(tables.Count(), 0u);
  // Release doesn't destroy the movie on the spot: it is still alive by its id and has only begun
  // to fade.
  ASSERT_TRUE(manager().IsInstanceAlive(reticleId));
  EXPECT_TRUE(reticle->Movie()->IsFading(reticle)) << "given back to the Flash manager";
}

}  // namespace
}  // namespace zyn::test
