// The game's answers to the extras screens: the galleries' rows and the publisher's videos read
// out of the global UI information in force, the character rows' unit parts, the profile's
// unlock test, and a gallery character stood at its named placement marker with its animation
// started over.
#include "game/shell/loop/GameExtrasServices.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

// Builds UI records, profiles and a stage unit in memory, puts them into the game's global state
// and checks what the extras services then answer. GallerySource parses text rows into a source,
// GlobalUiInfoRecord packs it, and UseRecord makes the packed bytes the current record. The
// services are handed none of this directly, so the state must be in force before a question is
// asked. Because that state outlives a test, the fixture resets the record and the stream unit
// slots, while the profile test destroys its own manager.
packer::GlobalUiInfoSource GallerySource(uint16_t conceptTitle) {
  packer::GlobalUiInfoSource info;
  std::string problem;
  // A named string, because the loop below keeps its c_str() pointer; a temporary's text would be
  // gone before the first row is parsed.
  const std::string conceptRow = "concept-group " + std::to_string(conceptTitle);
  for (const char* text : {conceptRow.c_str(), "concept 901 902 903 12 dock_thumb dock_locked", "concept-picture dock_1 904 3",
                           "video-group 920", "video trailer_harbour 921 922 923 14 video_thumb -",
                           "character-group 930 21 2", "character 4100 1 stage_left 77 931 932 933 65535 hero_thumb -",
                           "publisher-video trailer_quay 38 21 22 enabled"}) {
    std::istringstream line(text);
    std::string keyword;
    // Takes only the first word, so the reader gets the stream at the row's first value: for
    // "video-group 920" it is left with 920.
    line >> keyword;
    EXPECT_TRUE(packer::ReadGlobalUiInfoLine(keyword, line, &info, &problem)) << text << ": " << problem;
  }
  return info;
}

class GameExtrasServicesTest : public ::testing::Test {
 protected:
  GameExtrasServicesTest() { ForgetSlots(); }
  // Runs after the test body's locals are destroyed, so the slots may still refer to a unit that
  // is gone; both globals are emptied here before the next test can look at them.
  ~GameExtrasServicesTest() override {
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
    ForgetSlots();
  }
  // The slots hold the fixture's units: they must not free them.
  static void ForgetSlots() {
    for (int slot = 0; slot < kStreamUnitSlots; ++slot) GetStreamUnits()[slot] = StreamUnit{};
  }
  void UseRecord(const ::test::PlacedLayout& placed) {
    // A failed ASSERT here leaves only this helper and the calling test goes on, which is why the
    // first test asserts the group count before it reads a group.
    GlobalUiInfo::SetCurrent(GlobalUiInfo(placed.data(), static_cast<uint32_t>(placed.size())));
    ASSERT_TRUE(GlobalUiInfo::Current().IsValid());
  }

  UiExtrasServices& extras_ = GetGameExtrasServices();
};

TEST_F(GameExtrasServicesTest, TheGalleriesComeFromTheRecordInForce) {
  EXPECT_EQ(extras_.GalleryGroupCount(ExtrasGallery::kConcepts), 0u) << "no record";
  EXPECT_EQ(extras_.GalleryGroupAt(ExtrasGallery::kConcepts, 0), nullptr);

  const ::test::PlacedLayout first(packer::GlobalUiInfoRecord(GallerySource(900)));
  UseRecord(first);
  ASSERT_EQ(extras_.GalleryGroupCount(ExtrasGallery::kConcepts), 1u);
  const GalleryGroup* concepts = extras_.GalleryGroupAt(ExtrasGallery::kConcepts, 0);
  ASSERT_NE(concepts, nullptr);
  EXPECT_EQ(concepts->titleText, 900);
  ASSERT_EQ(concepts->items.size(), 1u);
  // The row "concept 901 902 903 12 dock_thumb dock_locked" gives three texts, the unlock number
  // and the two thumbnails, in that order.
  const GalleryItem& dock = concepts->items[0];
  EXPECT_EQ(dock.textIds[1], 902);
  EXPECT_STREQ(dock.unlockedThumbnail, "dock_thumb");
  EXPECT_STREQ(dock.lockedThumbnail, "dock_locked");
  EXPECT_EQ(dock.unlockNumber, 12);
  ASSERT_NE(dock.pictures, nullptr);
  EXPECT_EQ(dock.pictures->titleText, 901) << "the art gallery's title is the item's first text";
  ASSERT_EQ(dock.pictures->pictures.size(), 1u);
  EXPECT_EQ(dock.pictures->pictures[0].image, "dock_1");
  EXPECT_EQ(dock.pictures->pictures[0].captionText, 904);
  EXPECT_EQ(dock.pictures->pictures[0].sound, 3u);

  const GalleryItem& trailer = extras_.GalleryGroupAt(ExtrasGallery::kVideos, 0)->items.at(0);
  EXPECT_STREQ(trailer.movieName, "trailer_harbour");
  EXPECT_EQ(trailer.textIds[0], 921);
  EXPECT_EQ(trailer.lockedThumbnail, nullptr) << "\"-\": no locked thumbnail";

  const GalleryItem& hero = extras_.GalleryGroupAt(ExtrasGallery::kCharacters, 0)->items.at(0);
  EXPECT_EQ(hero.objectId, 4100u);
  EXPECT_EQ(hero.spawnValue, 1);
  EXPECT_STREQ(hero.markerName, "stage_left");
  EXPECT_EQ(hero.cameraValue, 77);
  EXPECT_EQ(hero.textIds[0], 931);
  EXPECT_EQ(hero.textIds[2], 933);
  ASSERT_EQ(extras_.CharacterGroupCount(), 1u);
  // Unit and part are the last two numbers of "character-group 930 21 2". Index 1 equals the group
  // count, so it is the first one out of range.
  EXPECT_EQ(extras_.CharacterGroupPart(0).unit, 21);
  EXPECT_EQ(extras_.CharacterGroupPart(0).part, 2);
  EXPECT_EQ(extras_.CharacterGroupPart(1).part, -1) << "past the rows: none";
  EXPECT_EQ(extras_.GalleryGroupAt(ExtrasGallery::kCharacters, 1), nullptr);

  ASSERT_EQ(extras_.PublisherVideoCount(), 1u);
  EXPECT_STREQ(extras_.PublisherVideoAt(0).name, "trailer_quay");
  EXPECT_EQ(extras_.PublisherVideoAt(0).textIds[1], 21);
  EXPECT_TRUE(extras_.PublisherVideoAt(0).enabled);
  EXPECT_EQ(extras_.PublisherVideoAt(1).name, nullptr) << "past the table: none";

  // Differs from the first record only in the concept title, so 910 instead of 900 shows that rows
  // read earlier are not kept. The first layout is still alive, so the two cannot share an
  // address.
  const ::test::PlacedLayout second(packer::GlobalUiInfoRecord(GallerySource(910)));
  UseRecord(second);
  EXPECT_EQ(extras_.GalleryGroupAt(ExtrasGallery::kConcepts, 0)->titleText, 910) << "another record is read again";
}

TEST_F(GameExtrasServicesTest, UnlocksAndViewCountsAreTheCurrentProfilesAndNothingIsUnlockedWithoutOne) {
  PlayerProfileManager::Destroy();  // a profile another test of the program left
  // The strictest number to ask with: any profile would answer true for it, so false can only come
  // from having none.
  EXPECT_FALSE(extras_.IsUnlocked(PlayerProfile::kAlwaysUnlocked)) << "no profile";
  profile_test::FakeGame profileGame;
  // Installed before Create and declared after the fake, so the slot lets go of the fake before
  // the fake is destroyed.
  ScopedService<ProfileServices> useProfileGame(ProfileServicesSlot(), profileGame);
  PlayerProfileManager::Create();
  EXPECT_FALSE(extras_.IsUnlocked(PlayerProfile::kAlwaysUnlocked)) << "asking makes no profile";
  // This call makes the profile, which is why the same question is answered differently just
  // before and just after it.
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_TRUE(extras_.IsUnlocked(PlayerProfile::kAlwaysUnlocked));
  EXPECT_FALSE(extras_.IsUnlocked(12));
  profile.UnlockContent(12);
  EXPECT_TRUE(extras_.IsUnlocked(12));
  extras_.CountExtrasView(ExtrasView::kSceneViewer);
  EXPECT_EQ(profile.ExtrasViewCount(static_cast<uint32_t>(ExtrasView::kSceneViewer)), 1u);
  EXPECT_TRUE(profile.HasVisitedExtras());
  // Destroyed by hand while the fake game is still installed, since the locals go out of scope
  // only after this line.
  PlayerProfileManager::Destroy();
}

TEST_F(GameExtrasServicesTest, ACharacterStandsAtItsMarkerAndTheModelViewNamesIt) {
  packer::UnitSource source;
  source.unitId = 21;
  source.intros = {{0, 500, -1}};
  source.intros[0].position[0] = 20.0f;
  source.intros[0].position[1] = -20.0f;
  // The marker holds no position of its own: its number 500 matches the intro above, which
  // supplies (20, -20, 0), with z left unset.
  source.placementMarkers = {{"stage_left", 500}};
  ::test::IndexedUnit stage(source);
  ASSERT_NE(stage.runtime, nullptr);
  // Slot 0 stays empty, so finding the marker takes a search beyond the first slot.
  stage.LoadInto(GetStreamUnits()[1], 21);

  ::test::InstanceWorld world;
  Instance& hero = world.Add(4711);
  // Starts away from the marker on every axis, so each coordinate checked later must have been
  // written; z, for instance, has to go from 3 to 0.
  hero.position = {1.0f, 2.0f, 3.0f, 0.0f};
  hero.previousPosition = hero.position;
  EXPECT_FALSE(extras_.PlaceAtMarker(hero, "stage_top")) << "no such marker";
  EXPECT_FLOAT_EQ(hero.position.x, 1.0f) << "left where it was";

  ASSERT_TRUE(extras_.PlaceAtMarker(hero, "stage_left"));
  EXPECT_FLOAT_EQ(hero.position.x, 20.0f);
  EXPECT_FLOAT_EQ(hero.position.y, -20.0f);
  EXPECT_FLOAT_EQ(hero.position.z, 0.0f);
  EXPECT_FLOAT_EQ(hero.previousPosition.x, 20.0f) << "placed, not walked there";
  EXPECT_FLOAT_EQ(hero.rotation.z, 0.0f);
  EXPECT_EQ(extras_.ModelViewCameraValue(hero), 4711);
}

}  // namespace
}  // namespace zyn::test
