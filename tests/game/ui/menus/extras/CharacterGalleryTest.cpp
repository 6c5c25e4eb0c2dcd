// The character gallery over the extras movie (58): the window of loaded characters around
// the current item (a short row whole, never more than three of a longer one), each spawned
// character stood at its marker, the exploration and model-view camera events, Accept only
// on a loaded unlocked character, the scene viewer keeping the characters, and leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelInstanceList.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiMenuStateCharacterGallery.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"

namespace zyn::test::character_gallery {
namespace {

// The fixture puts 1 and nothing else into extras_.unlocked, so an item numbered 1 counts as
// unlocked and one numbered 2 as locked.
constexpr uint16_t kOpen = 1;
constexpr uint16_t kShut = 2;

// Objects load at once unless held back; instances are stand-in addresses, one per object.
class GalleryObjects final : public PanelObjects {
 public:
  // Counts the request even when the object is held back, so Loaded() means "asked for and not yet
  // released", not "resident". With heldBack = {4} the call for 4 returns false, yet 4 is still in
  // the map.
  bool RequestLoad(uint32_t objectId, PanelInstanceList&, uint32_t, int32_t) override {
    ++loads[objectId];
    return heldBack.count(objectId) == 0;
  }
  bool IsResident(uint32_t objectId) override { return heldBack.count(objectId) == 0; }
  Instance* Spawn(uint32_t objectId, uint32_t) override { return InstanceOf(objectId); }
  void SetHidden(Instance&, bool) override {}
  bool SwapHiddenMaterial(Instance&) override { return false; }
  void RestoreMaterial(Instance&) override {}
  void QueueRemoval(Instance&) override {}
  void ProcessRemovals() override {}
  // Erases the entry at zero because Loaded() looks at the keys alone; a count of 0 left behind
  // would still read as in use. Two requests for one id need two releases. A release with no
  // request before it leaves -1 in the map, so that id turns up in Loaded() and fails the set
  // comparisons.
  void Release(uint32_t objectId) override {
    if (--loads[objectId] == 0) loads.erase(objectId);
  }

  // Ids 16 apart share a slot. The tests use 1 to 8, so each character has an address of its own
  // and a placement can be matched to its object by pointer. Nothing may read through the result:
  // there is only a byte slot behind it.
  Instance* InstanceOf(uint32_t objectId) { return reinterpret_cast<Instance*>(&slots[objectId % kSlots]); }
  /// The objects in use now.
  std::set<uint32_t> Loaded() const {
    std::set<uint32_t> ids;
    for (const auto& [id, count] : loads) ids.insert(id);
    return ids;
  }
  std::map<uint32_t, int32_t> loads;
  std::set<uint32_t> heldBack;

 private:
  static constexpr uint32_t kSlots = 16;
  // Stand-in instances: aligned as instances are, never read.
  struct alignas(64) Slot {
    char bytes[64];
  };
  Slot slots[kSlots] = {};
};

// The camera events of the gallery, as "name=value".
class CameraEvents {
 public:
  // The event system is set up before the listeners are built, since each one registers by name in
  // its constructor. They are held by unique_ptr so that their addresses stay put when the vector
  // grows.
  CameraEvents() {
    InitEventSystem();
    for (const char* name : {UiMenuStateCharacterGallery::kExplorationCameraEvent,
                             UiMenuStateCharacterGallery::kModelViewCameraEvent})
      listeners_.push_back(std::make_unique<One>(name, *this));
  }
  std::vector<std::string> heard;

 private:
  // Turns one named event into a line of text in the shared list, so a test can check both which
  // events came and their order. The reference to the owner is good because the owner's vector
  // holds the listeners.
  class One final : public EventListener {
   public:
    One(const char* name, CameraEvents& events)
        : EventListener(name, static_cast<const Instance*>(nullptr), &Heard, 0, 0, kRegistered | kImmediate),
          name_(name),
          events_(events) {}

   private:
    // The callback is a plain static function, so the listener pointer it receives is cast back to
    // One to reach the name and the list. The cast holds because One passes this function for
    // itself alone.
    static void Heard(EventListener* listener, EventId, Msg* msg) {
      auto& self = *static_cast<One*>(listener);
      AGValue value;
      // The payload comes as an untyped pointer, so its bytes are copied into an AGValue rather
      // than read in place. The first word is then noted as a signed number: 17 on the exploration
      // event gives "uiplus_menu_extras_camera_exploration=17".
      if (const void* payload = msg->GetPayload()) std::memcpy(&value, payload, sizeof value);
      self.events_.heard.push_back(self.name_ + "=" + std::to_string(static_cast<int32_t>(value.words[0])));
    }
    std::string name_;
    CameraEvents& events_;
  };
  std::vector<std::unique_ptr<One>> listeners_;
};

// Derives the other values from the id so that a failure can be traced to its character.
// Character(3, kOpen, 13) gets spawn value 103, marker "m3" and camera value 13. The default
// camera value 0 stands for a character that posts no exploration event.
GalleryItem Character(uint32_t objectId, uint16_t unlock, int32_t camera = 0) {
  GalleryItem item;
  item.objectId = objectId;
  item.spawnValue = static_cast<uint16_t>(objectId + 100);
  item.unlockNumber = unlock;
  item.cameraValue = camera;
  item.unlockedThumbnail = "face";
  item.lockedThumbnail = "face_locked";
  static const char* const kMarkers[] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
  item.markerName = kMarkers[objectId % 10];
  return item;
}

// The fake objects and the listeners belong to this class, so they are destroyed before the base
// fixture's screens. That is why the destructor here has to detach the gallery itself and can't
// leave it to the base.
class CharacterGalleryTest : public ExtrasScreensFixture {
 protected:
  // Row 0 has as many characters as the window is wide, and row 1 has more, so the two rows cover
  // both ways of choosing what to load. Character 6 has no camera value on purpose.
  CharacterGalleryTest() {
    // Row 0: three characters, the middle one locked. Row 1: five, all unlocked.
    extras_.galleries[static_cast<int32_t>(ExtrasGallery::kCharacters)] = {
        {20, {Character(1, kOpen, 11), Character(2, kShut), Character(3, kOpen, 13)}},
        {21, {Character(4, kOpen, 14), Character(5, kOpen, 15), Character(6, kOpen), Character(7, kOpen, 17),
              Character(8, kOpen, 18)}}};
    extras_.unlocked = {kOpen};
    for (const char* name : {"face", "face_locked"})
      files_.Add(std::string("Design\\Image Resources\\") + name + ".drm", {1});  // asked for, never resolved here
    // The fake has to be in place before a test shows the gallery, because entering it already
    // requests characters.
    Gallery().UsePanelObjects(objects_);
  }
  ~CharacterGalleryTest() override {
    // The states are left first, while the gallery still points at the fake, so its releases go to
    // the object that counted the requests. Swapping the two steps would send those releases to
    // the game's own objects.
    states_.ExitAllStates();
    Gallery().UsePanelObjects(GamePanelObjects());  // the fake objects go before the screens
  }
  UiMenuStateCharacterGallery& Gallery() {
    return static_cast<UiMenuStateCharacterGallery&>(State(kMenuStateExtrasCharacterGallery));
  }
  // The gallery opens on row 0 and loads that row first; another row is then picked through a
  // click on its label. Events and requests from row 0 have therefore already happened when this
  // returns, which is why some tests clear the heard list afterwards.
  void ShowRow(int32_t row) {
    Show(kMenuStateExtrasCharacterGallery);
    if (row != 0) Gallery().OnMouseEvent(0, row, "MenuLabel");
  }

  GalleryObjects objects_;
  CameraEvents camera_;
};

TEST_F(CharacterGalleryTest, AShortRowLoadsItsUnlockedCharactersEachStoodAtItsMarker) {
  Show(kMenuStateExtrasCharacterGallery);
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{1, 3})) << "the locked character is not loaded";
  // Two placements for three characters: the locked one in the middle is never spawned, so
  // character 3 is the second entry and not the third.
  ASSERT_EQ(extras_.placed.size(), 2u);
  EXPECT_EQ(extras_.placed[0].first, objects_.InstanceOf(1));
  EXPECT_EQ(extras_.placed[0].second, "m1");
  EXPECT_EQ(extras_.placed[1].second, "m3");
  ASSERT_NE(Gallery().ThumbnailRequests(), nullptr);
  EXPECT_NE(Gallery().ThumbnailRequests()->Find("face_locked"), nullptr) << "the locked one's thumbnail";
  // Four steps over three items go 1, 2, 0, 1, so the walk passes the locked item twice and wraps
  // once.
  for (int32_t step = 0; step < 4; ++step) Gallery().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{1, 3})) << "stepping a short row keeps all of it";
}

TEST_F(CharacterGalleryTest, StepsThroughALongRowSlideAWindowOfThreeAroundTheCurrentItem) {
  ShowRow(1);
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{8, 4, 5})) << "current 0 with both neighbours, wrapping";
  // One window for each step right, in the order previous, current, next, wrapping over five
  // items. At current 4 (character 8) the neighbours are 7 and 4; the fifth step returns to
  // current 0 and the starting set.
  const std::vector<std::set<uint32_t>> windows = {{4, 5, 6}, {5, 6, 7}, {6, 7, 8}, {7, 8, 4}, {8, 4, 5}};
  for (const std::set<uint32_t>& window : windows) {
    Gallery().OnButtonDown(kMenuCodeRight, 0);
    EXPECT_EQ(objects_.Loaded(), window) << "current " << Gallery().rows[1].current;
  }
  // A held button comes in through OnButtonRepeat with its own code, so this covers a second way
  // into the same stepping. Seven steps left from 0 over five items visit 4, 3, 2, 1, 0, 4, 3. The
  // bound is checked at every step, so characters that were not released would show up at once.
  for (int32_t step = 0; step < 7; ++step) {
    Gallery().OnButtonRepeat(kMenuCodeLeftRepeat, 0);
    EXPECT_LE(objects_.Loaded().size(), UiMenuStateCharacterGallery::kLoadedWindow);
  }
  EXPECT_EQ(Gallery().rows[1].current, 3);
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{6, 7, 8}));
  ASSERT_FALSE(camera_.heard.empty());
  // Current 3 is character 7, whose camera value is 17.
  EXPECT_EQ(camera_.heard.back(), "uiplus_menu_extras_camera_exploration=17");
}

TEST_F(CharacterGalleryTest, AClickRecomputesTheWindowAndTheCameraSkipsAZeroValue) {
  ShowRow(1);
  // Opening the row has already posted camera events; clearing them lets the next check demand
  // exactly one event from the click.
  camera_.heard.clear();
  // A click jumps straight from item 0 to item 3, so the window can't be slid by one: character 6,
  // 7 and 8 replace 8, 4 and 5, and 8 is in both.
  Gallery().OnMouseEvent(0, 3, "GalleryAccessIndicator");
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{6, 7, 8}));
  EXPECT_EQ(camera_.heard, (std::vector<std::string>{"uiplus_menu_extras_camera_exploration=17"}));
  camera_.heard.clear();
  Gallery().OnMouseEvent(0, 2, "GalleryAccessIndicator");
  EXPECT_TRUE(camera_.heard.empty()) << "item 6 has no camera value";
  // Row 0 still has item 0 as its current one. The set is compared whole, so it also shows that
  // row 1's characters were released.
  Gallery().OnButtonDown(kMenuCodeUp, 0);
  EXPECT_EQ(Gallery().selectedIndex, 0);
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{1, 3})) << "another row reloads its characters";
}

TEST_F(CharacterGalleryTest, AcceptNeedsAnUnlockedSpawnedCharacterAndPostsTheModelViewCamera) {
  extras_.modelViewValue = 42;
  // Set before the row is opened, because the load is requested at that moment. Character 4 is
  // unlocked and is row 1's first item, so the missing spawn is the one thing that stops Accept.
  objects_.heldBack = {4};
  ShowRow(1);
  Gallery().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasCharacterGallery) << "the character has not spawned yet";

  Gallery().OnButtonDown(kMenuCodeUp, 0);
  Gallery().OnButtonDown(kMenuCodeRight, 0);  // row 0's locked character
  Gallery().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateExtrasCharacterGallery) << "a locked character opens nothing";

  // Moves on to character 3, unlocked and loaded. This step posts an exploration event of its own,
  // so the list is cleared after it and before Accept.
  Gallery().OnButtonDown(kMenuCodeRight, 0);
  camera_.heard.clear();
  Gallery().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasSceneViewer);
  EXPECT_EQ(camera_.heard, (std::vector<std::string>{"uiplus_menu_extras_camera_modelview=42"}));
  // Opening the viewer must not release anything, unlike a switch to another page: the character
  // it shows is one the gallery loaded.
  EXPECT_EQ(objects_.Loaded(), (std::set<uint32_t>{1, 3})) << "the viewer shows the loaded characters";
  EXPECT_NE(Gallery().ThumbnailRequests(), nullptr);

  RunFor(0.8f);
  TakeInvokes(State(kMenuStateExtrasSceneViewer).movie);  // the gallery's movie went with it
  State(kMenuStateExtrasSceneViewer).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateExtrasCharacterGallery);
  EXPECT_FALSE(Contains(TakeInvokes(Gallery().movie), "_root.character_gallery_mc.InitCharacter")) << "no refill";
  // The current item is still the one Accept was pressed on, so the way back restores the place in
  // the row as well as the pictures.
  EXPECT_EQ(Gallery().rows[0].current, 2);
}

TEST_F(CharacterGalleryTest, LeavingLetsTheCharactersAndThumbnailsGoAndThePageButtonsSwitch) {
  const std::pair<int32_t, int32_t> pages[] = {{kMenuCodePreviousPage, kMenuStateExtrasConcepts},
                                               {kMenuCodeNextPage, kMenuStateExtrasCredits}};
  for (const auto& [code, page] : pages) {
    // Empties the stack so that the second page button starts from a freshly entered gallery and
    // not from the page the first one led to.
    states_.ExitAllStates();
    Show(kMenuStateExtrasCharacterGallery);
    // Makes sure something was loaded, or the check for an empty set after leaving would prove
    // nothing.
    ASSERT_FALSE(objects_.Loaded().empty());
    Gallery().OnButtonDown(code, 0);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), page) << "code " << code;
    EXPECT_TRUE(objects_.Loaded().empty());
    EXPECT_EQ(Gallery().Characters().Count(), 0u);
    EXPECT_EQ(Gallery().ThumbnailRequests(), nullptr);
  }
}

TEST_F(CharacterGalleryTest, TheLastRowIsFlaggedByTheCharacterGallerysOwnRowCount) {
  Show(kMenuStateExtrasCharacterGallery);
  const std::vector<std::string> calls = TakeInvokes(Gallery().movie);
  int32_t groups = 0;
  int32_t items = 0;
  for (const std::string& call : calls) {
    groups += call == "_root.character_gallery_mc.InitGalleryGroup" ? 1 : 0;
    items += call == "_root.character_gallery_mc.InitCharacter" ? 1 : 0;
  }
  EXPECT_EQ(groups, 2);
  // Three plus five: a locked character gets its InitCharacter call too, even though its object is
  // not loaded.
  EXPECT_EQ(items, 8);
  // The fixture's movie answers GetNumNavItems with 3, so 2 can only come from the number of rows.
  EXPECT_EQ(Gallery().navItemCount, 2);
}

}  // namespace
}  // namespace zyn::test::character_gallery
