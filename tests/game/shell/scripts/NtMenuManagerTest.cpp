// The menu manager's natives scripts call: the fixed answers, camp rows of the game flow
// refused outside the table, the notification on display answered, shown and cleared, and the
// menu states asked for and pushed.
#include "game/shell/scripts/movies/NtMenuManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/script/natives/events/EventListenerValues.h"
#include "game/player/regions/RegionData.h"
#include "game/shell/data/GameProgressRecord.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuStateChange.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/hud/HudPromptList.h"
#include "game/ui/map/CampRecord.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapServices.h"
#include "game/ui/menus/UiMenuStateBase.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/ui/menus/MenuStateFakes.h"
#include "tests/support/GameHeapObjects.h"

namespace zyn::test {
namespace menu_manager_natives {

// Camp and region rows at a low address, as the game flow's are.
CampRecord g_camps[3];
RegionDataRecord g_regions[3];
// A valid address that holds object id 0. It lets the movie-object test tell a value naming no
// object from a missing value, which is the word 0.
uint32_t g_noObjectValue = 0;

// Stands in for the menu state manager. Pushes and replacements are written down in call order and
// accepted, the current state is whatever a test puts in `current`, and the other calls do nothing
// or answer false.
class RecordedMenuStates final : public UiMenuStateManager {
 public:
  void Update() override {}
  // push_back returns nothing, so the comma operator supplies the true that tells the caller the
  // push was accepted.
  bool PushState(int32_t id, float) override { return pushed.push_back(id), true; }
  bool PopState() override { return false; }
  bool ReplaceTopState(int32_t id) override { return replaced.push_back(id), true; }
  void ExitAllStates() override {}
  bool IsOnStack(int32_t) const override { return false; }
  bool CloseState(int32_t) override { return false; }
  void InputStep() override {}
  uint16_t CurrentIndex() const override { return current; }
  void RequestExitAll() override {}

  // A test that leaves this alone runs with no menu state open, which the current-state native
  // reports as -1.
  uint16_t current = kMenuStateNone;
  std::vector<int32_t> pushed, replaced;
};

// Each test gets fresh recorded menu states, but the HUD record, the world map and the menu
// manager are shared by the whole process. Tests that change those therefore save the fields first
// and put them back at the end.
class NtMenuManagerTest : public ::testing::Test {
 protected:
  // Finds the native by its position in the table and runs its thunk with no script context. The
  // arguments are raw 32-bit words taken by value, so a braced list works at the call site and the
  // thunk gets a buffer of its own. A shorter list is how a test leaves out an argument.
  static uint32_t Call(uint32_t position, std::vector<uint32_t> arguments) {
    for (const BuiltNative& native : MenuManagerNatives()) {
      if (native.position != position) continue;
      // The fill pattern shows whether the native wrote a result at all: a caller that expects
      // 0xEEEEEEEE is checking that it did not.
      uint32_t result = 0xEEEEEEEEu;
      native.thunk(nullptr, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
      return result;
    }
    // This marks the test as failed without stopping it, so a plain 0 is returned and the
    // remaining expectations still run.
    ADD_FAILURE() << "no native " << position;
    return 0;
  }
  // Looks at the low byte only, because a native's bool may leave the upper bytes of the fill
  // pattern: 0xEEEEEE00 is false and 0xEEEEEE01 is true. A result that was not written reads as
  // true, since 0xEE is not zero.
  static bool Bool(uint32_t word) { return (word & 0xFF) != 0; }

  RecordedMenuStates states_;
  // Must stay below states_. Members are built in declaration order and destroyed in reverse, so
  // the recorded states exist before they are put in the slot and outlive their time there.
  ScopedService<UiMenuStateManager> useStates_{UiMenuStateManagerSlot(), states_};
};

TEST_F(NtMenuManagerTest, FixedAnswersAndCampRowsInsideTheTableOnly) {
  EXPECT_TRUE(Bool(Call(kMenuNativeAlwaysTrue, {})));
  EXPECT_FALSE(Bool(Call(kMenuNativeAlwaysFalse, {})));
  const CampTable camps{g_camps, 3};
  EXPECT_EQ(CampRowWord(camps, 2), Ptr32<const CampRecord>(&g_camps[2]).Word());
  EXPECT_EQ(CampRowWord(camps, 0), Ptr32<const CampRecord>(&g_camps[0]).Word());
  // 3 is the first row past the table, -1 checks the lower end, and 1000000 lies far outside.
  for (int32_t row : {3, -1, 1000000})
    EXPECT_EQ(CampRowWord(camps, row), 0u) << "row " << row << " is the empty reference";
  EXPECT_EQ(CampRowWord({}, 0), 0u) << "no game flow";
  EXPECT_EQ(Call(kMenuNativeCampRow, {0}), 0u) << "the game flow is not loaded here";
  // Row numbers here are one less than the record's index: row 1 of three records is g_regions[2],
  // so 1 is also the last row that answers.
  EXPECT_EQ(RegionRowWord(g_regions, 3, 1), Ptr32<const RegionDataRecord>(&g_regions[2]).Word()) << "row + 1";
  // Row 2 would be record 3, just past the end. Row -1 would land on record 0 after the shift, yet
  // it is refused too, so the check has to be on the row and not only on the shifted index.
  for (int32_t row : {2, -1, 1 << 30}) EXPECT_EQ(RegionRowWord(g_regions, 3, row), 0u) << "row " << row;
  EXPECT_EQ(Call(kMenuNativeRegionRow, {0}), 0u);
}

// Without a player object the first HUD record answers, as for a player without a record.
// The persistent names the world map sets; the rest answers as nobody anywhere.
class RecordedMapServices final : public WorldMapServices {
 public:
  int32_t InstanceUnit(const Instance&) override { return kNoUnit; }
  uint32_t PlayerRegion(const Instance&) override { return 0; }
  Vector3 PlayerForward(const Instance&) override { return {}; }
  bool PlayerHasTrait(const Instance&, uint32_t) override { return false; }
  bool MeetsRequirement(const Instance&, uint32_t, uint32_t) override { return false; }
  bool IsTravelBlocked(const Instance&) override { return false; }
  int32_t PlayerCampsiteNumber(const Instance&) override { return 0; }
  bool IsPersistentSet(uint32_t, uint32_t) override { return false; }
  bool IsPersistentNameSet(uint32_t, const char*) override { return false; }
  // Only the name "discovered" is kept, by its scope, which for the hints below is the second
  // number of the row. Being a set, it does not show whether a scope was set twice.
  void SetPersistentName(uint32_t scope, const char* name) override {
    if (std::strcmp(name, "discovered") == 0) discovered.insert(scope);
  }
  bool IsContentAvailable(const char*, uint32_t) override { return true; }
  int32_t HighlightedMapItem() override { return 0; }
  const char* MenuText(const char* key) override { return key; }
  Instance* ObjectiveBreadcrumb() override { return nullptr; }
  bool IsNotificationShown() override { return false; }
  bool ReadLeftStick(float*, float*) override { return false; }
  std::set<uint32_t> discovered;
};

// The one region key visible on the harbour map. It has to equal the key given to the region
// record in the test, as that match leads from the region to map 12.
const uint32_t kHarbourKeys[] = {7};
MapCollectibleRow g_hintRows[3];
MapCollectibleGroup g_hintGroups[3];
WorldMapRecord g_harbourMap;

// Follows a region value to the hints it uncovers: key 7 is visible on map 12, and of the three
// rows 500 and 501 lie on map 12 while 502 lies on map 13. The expected set is therefore {500,
// 501}.
TEST_F(NtMenuManagerTest, ARegionsHintsAreDiscoveredOnItsMapsOnly) {
  RecordedMapServices game;
  ScopedService<WorldMapServices> useGame(WorldMapServicesSlot(), game);
  WorldMap& map = GetWorldMap();
  // The world map is shared, so its settings and table are copied here and put back at the end.
  // Otherwise later tests would see the harbour map and its hint rows.
  const WorldMapSettings settings = map.Settings();
  const WorldMapTable table = map.MapTable();
  g_harbourMap = {};
  g_harbourMap.mapId = 12;
  g_harbourMap.visibleRegions = {1, kHarbourKeys};
  map.SetMapTable({&g_harbourMap, 1});
  g_hintRows[0] = {12, 500, 0.0f, 0.0f, 0, {}, {}};
  g_hintRows[1] = {12, 501, 0.0f, 0.0f, 0, {}, {}};
  g_hintRows[2] = {13, 502, 0.0f, 0.0f, 0, {}, {}};  // another map's
  WorldMapSettings hints;
  // Each of the three collectible lists gets one group holding one row, so a list that is skipped
  // or wrongly included shows up as a missing or extra number.
  for (uint32_t list = 0; list < 3; ++list) {
    g_hintGroups[list] = {1, &g_hintRows[list]};
    hints.collectibles[list] = {&g_hintGroups[list], 1};
  }
  map.SetSettings(hints);
  // A region value names a loaded region record, as native 39 gives it.
  RegionDataRecord* harbour = zyn_test::NewOnGameHeap<RegionDataRecord>();
  harbour->key = 7;
  // The word 0 is the empty reference, so no region is named and nothing may be discovered. This
  // runs first, while the recorded set is still empty.
  Call(kMenuNativeDiscoverSecretHints, {0});
  EXPECT_TRUE(game.discovered.empty()) << "no region value";
  Call(kMenuNativeDiscoverRegionHints, {Ptr32<const RegionDataRecord>(harbour).Word()});
  zyn_test::DeleteOnGameHeap(harbour);
  EXPECT_EQ(game.discovered, (std::set<uint32_t>{500, 501})) << "relics and documents; the secret is elsewhere";
  // A negative region and one past the end have no result to compare; the calls only have to
  // return.
  Call(kMenuNativeShowRegionUnits, {static_cast<uint32_t>(-1)});
  Call(kMenuNativeShowRegionUnits, {40});  // past the regions: nothing
  map.SetSettings(settings);
  map.SetMapTable(table);
}

TEST_F(NtMenuManagerTest, TheCampsiteAndStatusMenuAnswersComeFromTheFirstRecordWithoutAPlayer) {
  HudPlayerRecord& record = GetMenuManagerImpl().GetPlayerHud(0);
  // Holds the four fields this test overwrites in the shared first record.
  struct {
    int32_t panel;
    bool fullScreen, fastTravel, menuShown;
  } const saved{record.campsitePanel, record.campsiteFullScreen, record.fastTravelAvailable, record.menuShown};
  record.campsitePanel = MenuManagerImpl::kCampsitePanelSalvage;
  record.campsiteFullScreen = true;
  record.fastTravelAvailable = false;
  record.menuShown = true;
  EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeCampsitePanel, {0})), MenuManagerImpl::kCampsitePanelSalvage);
  EXPECT_TRUE(Bool(Call(kMenuNativeCampsiteFullScreen, {0})));
  EXPECT_FALSE(Bool(Call(kMenuNativeFastTravelAvailable, {0})));
  EXPECT_TRUE(Bool(Call(kMenuNativeStatusMenuShown, {0})));
  // The flag was set to true above, so the false read back afterwards can only come from this
  // native.
  Call(kMenuNativeLeaveCampsiteFullScreen, {0});
  EXPECT_FALSE(Bool(Call(kMenuNativeCampsiteFullScreen, {0})));
  EXPECT_FALSE(Bool(Call(kMenuNativeHasHudElement, {0, 28}))) << "no campsite movie is open";
  // Hiding what is not open leaves the record as it was.
  Call(kMenuNativeHideHudElement, {0, 28});
  Call(kMenuNativeHideAllHudElements, {0});
  Call(kMenuNativeHideLocalHudElement, {18});
  EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeCampsitePanel, {0})), MenuManagerImpl::kCampsitePanelSalvage);
  EXPECT_TRUE(Bool(Call(kMenuNativeStatusMenuShown, {0})));
  record.campsitePanel = saved.panel;
  record.campsiteFullScreen = saved.fullScreen;
  record.fastTravelAvailable = saved.fastTravel;
  record.menuShown = saved.menuShown;
}

// Setter and getter natives are checked as pairs through the shared record: what one call stores,
// the next has to report.
TEST_F(NtMenuManagerTest, TheRecordFlagsScriptsSetAreReadBack) {
  HudPlayerRecord& record = GetMenuManagerImpl().GetPlayerHud(0);
  struct {
    bool hiddenA, hiddenB, scriptFlag, travelDisabled;
    float hideTimer;
  } const saved{record.hiddenA, record.hiddenB, record.scriptFlag, record.travelDisabled, record.hideTimer};
  // hiddenB forces the visible answer to true, so it must be off for the request alone to decide
  // the result in the loop.
  record.hiddenB = false;
  // Going through both values shows that a flag can be set and also cleared. A native with a fixed
  // answer would fail one of the two rounds.
  for (bool on : {true, false}) {
    Call(kMenuNativeRequestHud, {0, on});
    EXPECT_EQ(Bool(Call(kMenuNativeHudVisible, {0})), on) << "requested " << on;
    Call(kMenuNativeSetScriptFlag, {0, on});
    EXPECT_EQ(Bool(Call(kMenuNativeScriptFlag, {0})), on);
    record.travelDisabled = on;
    EXPECT_EQ(Bool(Call(kMenuNativePanelChoiceLocked, {0})), on);
  }
  // The loop ended with the HUD not requested, so a true answer now comes from the forcing flag
  // alone.
  record.hiddenB = true;
  EXPECT_TRUE(Bool(Call(kMenuNativeHudVisible, {0}))) << "forced";
  EXPECT_FALSE(Bool(Call(kMenuNativeCampsiteOpen, {0}))) << "no campsite movie is open";
  // The first record has no player here: the hide time is not kept.
  record.hideTimer = 0.0f;
  uint32_t seconds = 0;
  const float three = 3.0f;
  // Script arguments are untyped words, so the float travels as its bit pattern: 3.0f is passed as
  // 0x40400000. A numeric cast would pass the integer 3, which is a tiny fraction when read as a
  // float.
  std::memcpy(&seconds, &three, sizeof seconds);
  Call(kMenuNativeHideHudFor, {seconds});
  EXPECT_EQ(record.hideTimer, 0.0f);
  record.hiddenA = saved.hiddenA;
  record.hiddenB = saved.hiddenB;
  record.scriptFlag = saved.scriptFlag;
  record.travelDisabled = saved.travelDisabled;
  record.hideTimer = saved.hideTimer;
}

TEST_F(NtMenuManagerTest, TheCampsiteTutorialsAreReadFromTheGlobalVariables) {
  // The test creates and destroys the global table itself, so it can only run when none exists.
  // With one already in force it would replace and then remove variables it does not own.
  if (GetGlobalVariableTable() != nullptr) GTEST_SKIP() << "another global table is in force";
  CreateGlobalVariableTable();
  HudPlayerRecord& record = GetMenuManagerImpl().GetPlayerHud(0);
  struct {
    bool campsiteTutorial, salvageTutorial, skillTutorial, travelTutorial, guidedTutorial, tutorialDone;
    int32_t popupCounters[3];
  } saved{record.campsiteTutorial, record.salvageTutorial, record.skillTutorial, record.travelTutorial,
          record.guidedTutorial,   record.tutorialDone,    {}};
  // An array member cannot be initialised from another array, so the counters start as zeros above
  // and are copied here.
  std::memcpy(saved.popupCounters, record.popupCounters, sizeof saved.popupCounters);
  struct Case {
    bool show, salvage, skill, travel;
    // Neighbouring flags differ in the first two cases, so a native that mixes up two variables is
    // caught. The modes cover 2, the one value that turns the guided tutorial on, and 1 and 0,
    // which leave it off.
    int32_t mode;
  } const cases[] = {{true, false, true, false, 2}, {false, true, false, true, 1}, {false, false, false, false, 0}};
  for (const Case& c : cases) {
    VariableRef("global.campsite_tutorial_show").SetBool(c.show);
    VariableRef("global.Basecamp_SalvagePanel_ShowTutorial").SetBool(c.salvage);
    VariableRef("global.Basecamp_SkillPanel_ShowTutorial").SetBool(c.skill);
    VariableRef("global.Basecamp_TravelPanel_ShowTutorial").SetBool(c.travel);
    VariableRef("global.campsite_tutorial_mode").SetInt(c.mode);
    // Set to true before each call, so the false expected below proves that the native clears it
    // every time.
    record.tutorialDone = true;
    Call(kMenuNativeReadCampsiteTutorials, {0});
    EXPECT_EQ(record.campsiteTutorial, c.show) << "mode " << c.mode;
    EXPECT_EQ(record.salvageTutorial, c.salvage);
    EXPECT_EQ(record.skillTutorial, c.skill);
    EXPECT_EQ(record.travelTutorial, c.travel);
    EXPECT_EQ(record.guidedTutorial, c.mode == 2);
    EXPECT_FALSE(record.tutorialDone);
    EXPECT_EQ(record.popupCounters[2], 30) << "the tutorial popup waits before a confirm closes it";
  }
  // The table is taken down again so that later tests find none in force, as this one did.
  DestroyGlobalVariableTable();
  record.campsiteTutorial = saved.campsiteTutorial;
  record.salvageTutorial = saved.salvageTutorial;
  record.skillTutorial = saved.skillTutorial;
  record.travelTutorial = saved.travelTutorial;
  record.guidedTutorial = saved.guidedTutorial;
  record.tutorialDone = saved.tutorialDone;
  std::memcpy(record.popupCounters, saved.popupCounters, sizeof record.popupCounters);
}

// There are five status pages, numbered 0 to 4, and a step past either end comes out at the other.
TEST_F(NtMenuManagerTest, TheStatusPagesWrapBothWaysAndTheShutdownIsMarked) {
  HudPlayerRecord& record = GetMenuManagerImpl().GetPlayerHud(0);
  const int32_t savedPage = record.statusPanel;
  const bool savedShutdown = record.shutdownRequested;
  struct Step {
    // From 4 a step of 1 gives 0, from 0 a step of -1 gives 4, and from 2 a step of 1 gives 3. The
    // backward step travels as the word 0xFFFFFFFF and has to be read as signed.
    int32_t from, delta, expected;
  } const steps[] = {{4, 1, 0}, {0, -1, 4}, {2, 1, 3}};
  for (const Step& step : steps) {
    record.statusPanel = step.from;
    Call(kMenuNativeCycleStatusPage, {0, static_cast<uint32_t>(step.delta)});
    EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeStatusPage, {0})), step.expected) << step.from << " " << step.delta;
  }
  record.shutdownRequested = false;
  Call(kMenuNativeShutDownStatusMenu, {0});
  EXPECT_TRUE(record.shutdownRequested);
  Call(kMenuNativeZoomWorldMap, {0});  // no world map open: nothing
  record.statusPanel = savedPage;
  record.shutdownRequested = savedShutdown;
}

TEST_F(NtMenuManagerTest, EveryPositionOfTheClassHasOneNative) {
  constexpr uint32_t kNativeCount = 78;
  // A multiset keeps duplicates, so a position served twice counts as 2 and fails, just as a
  // missing one counts as 0.
  std::multiset<uint32_t> positions;
  for (const BuiltNative& native : MenuManagerNatives()) {
    positions.insert(native.position);
    EXPECT_NE(native.thunk, nullptr) << "position " << native.position;
  }
  for (uint32_t position = 0; position < kNativeCount; ++position)
    EXPECT_EQ(positions.count(position), 1u) << "position " << position;
  // Once each of 0 to 77 is known to occur exactly once, those account for all 78 entries. A
  // larger size can only mean a position beyond the table.
  EXPECT_EQ(positions.size(), kNativeCount) << "nothing past the class's table";
}

// Native 71 hands the loadout screen the game-flow id of the progress record's source, with
// its parameters 1 and 0, and pushes it; without a record the id is 0; another source, or no
// object value, does nothing.
TEST_F(NtMenuManagerTest, TheProgressLoadoutGivesTheLoadoutScreenItsSourcesIdAndPushesIt) {
  ScriptedMenuHost host;
  // The loadout screen comes from this real state manager, while pushes go to the recorded states
  // of the fixture. That is why the loop checks the screen's fields and states_.pushed separately.
  UiMenuStateManagerImpl screens{host};
  screens.CreateStates();
  UiMenuStateBase* loadout = screens.GetState(kLoadoutEditMenuState);
  ASSERT_NE(loadout, nullptr);
  // The native only needs a value that names some object; the 7 appears in none of the expected
  // results.
  uint32_t* object = zyn_test::NewOnGameHeap<uint32_t>(7u);
  const uint32_t objectWord = Ptr32<uint32_t>(object).Word();
  GameProgressRecord record;
  record.firstId = 301;
  record.secondId = 302;
  struct Case {
    const char* what;
    bool withRecord;
    uint32_t object;
    int32_t source;
    bool pushed;
    // The game-flow id expected on the screen afterwards. 55 is the value put there before each
    // call, so it stands for "left untouched", whereas 0 means the native ran without a progress
    // record.
    uint16_t id;
  } cases[] = {
      {"source 1", true, objectWord, 1, true, 301},
      {"source 2", true, objectWord, 2, true, 302},
      {"no record", false, objectWord, 2, true, 0},
      {"source 0", true, objectWord, 0, false, 55},
      {"source 3", true, objectWord, 3, false, 55},
      {"no object value", true, 0, 1, false, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    states_.pushed.clear();
    // 55 and 9 differ from everything the native writes (301, 302 or 0 for the id, 1 and 0 for the
    // parameters), so an untouched field cannot pass for a written one.
    loadout->gameFlowId = 55;
    loadout->scriptParameters[0] = loadout->scriptParameters[1] = 9;
    // Setting a record answers true and setting none answers false, so the expected result is the
    // case's own flag.
    ASSERT_EQ(SetGameProgressRecord(c.withRecord ? &record : nullptr, sizeof record), c.withRecord);
    // The native returns nothing in any of the cases, whether or not it pushes, so the fill
    // pattern has to survive.
    EXPECT_EQ(Call(kMenuNativeOpenProgressLoadout, {c.object, static_cast<uint32_t>(c.source)}), 0xEEEEEEEEu);
    EXPECT_EQ(loadout->gameFlowId, c.id);
    EXPECT_EQ(states_.pushed, c.pushed ? std::vector<int32_t>{kLoadoutEditMenuState} : std::vector<int32_t>{});
    EXPECT_EQ(loadout->scriptParameters[0], c.pushed ? 1 : 9);
    EXPECT_EQ(loadout->scriptParameters[1], c.pushed ? 0 : 9);
  }
  // The last case left this local record in force. The refused call also drops it, as the next
  // check shows, so nothing points at the record once the test returns.
  EXPECT_FALSE(SetGameProgressRecord(&record, sizeof record - 1)) << "bytes too few for the record";
  EXPECT_EQ(GetGameProgressRecord(), nullptr);
  zyn_test::DeleteOnGameHeap(object);
}

TEST_F(NtMenuManagerTest, APendingNameIsTakenOnlyWhenItHasText) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  // The text lives on the game heap because a script passes it as a 32-bit word. sizeof counts the
  // terminating zero, so 8 bytes are taken for the seven letters.
  char* name = static_cast<char*>(GameHeap().Alloc(sizeof "harbour", kMemDebug));
  std::memcpy(name, "harbour", sizeof "harbour");
  Call(kMenuNativeSetPendingName, {Ptr32<char>(name).Word()});
  EXPECT_FALSE(menus.IsPendingNameDone());
  EXPECT_STREQ(menus.LoadingOverride(), "harbour");
  Call(kMenuNativeSetPendingName, {});  // no text: the name stays
  EXPECT_STREQ(menus.LoadingOverride(), "harbour");
  // The pending name is replaced before its text is freed, so the manager is not left with the
  // freed buffer.
  menus.SetPendingName("");
  GameHeap().Free(name);
}

TEST_F(NtMenuManagerTest, RemovingAPromptMovesTheLastIntoItsPlaceAndTriggersNeedTheMovie) {
  HudPromptList& prompts = GetMenuManagerImpl().GetPlayerHud(0).prompts;
  // The counts and positions below assume a list that starts empty. The list is part of the shared
  // first record, so leftovers from another test stop this one here.
  ASSERT_EQ(prompts.Count(), 0u);
  for (int32_t id : {41, 42, 43}) ASSERT_TRUE(prompts.Append(id, 1, 0, false, "Climb"));
  // Starting from 41, 42, 43, the last entry fills the gap, which leaves 43, 42. Order is not
  // kept, so an index held across a removal may name another prompt.
  Call(kMenuNativeRemovePrompt, {0, 41});
  ASSERT_EQ(prompts.Count(), 2u);
  EXPECT_EQ(prompts.At(0).id, 43) << "the former third prompt is first";
  EXPECT_EQ(prompts.At(1).id, 42);
  // No prompt movie is loaded: the pass and fail triggers have nothing to tell and keep the prompt.
  Call(kMenuNativePassPrompt, {0, 42});
  Call(kMenuNativeFailPrompt, {0, 43});
  EXPECT_EQ(prompts.Count(), 2u);
  Call(kMenuNativeRemovePrompt, {0, 99});  // no such prompt: nothing
  EXPECT_EQ(prompts.Count(), 2u);
  for (int32_t id : {42, 43}) Call(kMenuNativeRemovePrompt, {0, static_cast<uint32_t>(id)});
  EXPECT_EQ(prompts.Count(), 0u);
  // Clears the close request on the shared list, so that it does not carry over into another test.
  prompts.closeRequested = false;
}

TEST_F(NtMenuManagerTest, TheRelicThumbnailWaitsForTheShownStatusMenuAndMarkersNeedARow) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  HudPlayerRecord& record = menus.GetPlayerHud(0);
  const bool savedShown = record.menuShown;
  const uint32_t savedLabels = record.challengeLabels.Count();
  const uint32_t requestsBefore = menus.Images().Count();
  for (bool shown : {false, true}) {
    record.menuShown = shown;
    Call(kMenuNativeShowRelicThumbnail, {0, 3});  // without the status menu's movie: nowhere to go
    EXPECT_EQ(menus.Images().Count(), requestsBefore) << "shown " << shown;
  }
  // The marker number is the third argument; -1 must not add a label, so the count has to stay
  // where it was.
  Call(kMenuNativeSetCompletionMarker, {0, 7, static_cast<uint32_t>(-1), 2, 1});
  EXPECT_EQ(record.challengeLabels.Count(), savedLabels) << "a negative marker number makes none";
  Call(kMenuNativeSelectCompletionMarker, {0, static_cast<uint32_t>(-1)});  // none selected, none to clear
  Call(kMenuNativeHideCompletionMarkers, {0});
  record.menuShown = savedShown;
}

TEST_F(NtMenuManagerTest, AMovieObjectIsAskedForOnlyWithAValueNamingAnObject) {
  // A reference to the live list, not a copy, so Count() below sees whatever the calls added.
  const Array<MovieDefinitionGroups::PendingLoad>& pending = GetMenuManagerImpl().Groups().PendingLoads();
  const uint32_t before = pending.Count();
  for (bool now : {false, true}) {
    Call(kMenuNativeRequestMovieObject, {0, now});  // no value
    // The address is valid but the id stored there is 0, which has to be treated like having no
    // value. Both forms are tried with the immediate flag off and on.
    Call(kMenuNativeRequestMovieObject, {Ptr32<uint32_t>(&g_noObjectValue).Word(), now});  // object 0: none
  }
  EXPECT_EQ(pending.Count(), before);
}

TEST_F(NtMenuManagerTest, MenuStatesAreReadPushedAndReplaced) {
  // The recorded index is an unsigned 16-bit number, so "none" has to be turned into -1 by the
  // native rather than just widened.
  EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeCurrentState, {})), -1) << "none";
  states_.current = kLoadoutEditMenuState;
  EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeCurrentState, {})), kLoadoutEditMenuState);
  EXPECT_TRUE(Bool(Call(kMenuNativeInLoadoutEdit, {})));
  // Any state other than the loadout editor will do here; the answer has to follow the current
  // state.
  states_.current = 3;
  EXPECT_FALSE(Bool(Call(kMenuNativeInLoadoutEdit, {})));
  Call(kMenuNativePushState, {12});
  Call(kMenuNativePushState, {});  // no state: nothing
  Call(kMenuNativeReplaceState, {14});
  Call(kMenuNativeReplaceState, {});
  EXPECT_EQ(states_.pushed, std::vector<int32_t>{12});
  EXPECT_EQ(states_.replaced, std::vector<int32_t>{14});
}

TEST_F(NtMenuManagerTest, TheNotificationOnDisplayIsShownAnsweredAndCleared) {
  // The test builds a display of its own and expects none beforehand, so it steps aside when one
  // is already there.
  if (GetNotificationDisplayManager() != nullptr) GTEST_SKIP() << "another display is in force";
  EXPECT_FALSE(Bool(Call(kMenuNativeNotificationShown, {})));
  Call(kMenuNativeAnswerNotification, {1});  // no display: nothing
  Call(kMenuNativeClearNotifications, {});
  // Building the display is all it takes for the natives to find it: they answered "nothing shown"
  // just before, and no other call registers it.
  NotificationDisplayManagerBase display;
  display.AddMessage(0, nullptr, 0, "Saved");
  // A message that has been added only becomes the current one in an update, so without this call
  // there would be nothing on display to clear.
  display.Update();
  ASSERT_NE(display.Current(), nullptr);
  EXPECT_TRUE(Bool(Call(kMenuNativeNotificationShown, {})));
  // Clearing takes effect at once: the current message is gone without another update.
  Call(kMenuNativeClearNotifications, {});
  EXPECT_EQ(display.Current(), nullptr);
  EXPECT_FALSE(Bool(Call(kMenuNativeNotificationShown, {})));
}

TEST_F(NtMenuManagerTest, ReleasingAMovieObjectCancelsItsWaitingLoad) {
  MovieDefinitionGroups& groups = GetMenuManagerImpl().Groups();
  constexpr uint32_t kWaiting = 4242;
  groups.AddPendingLoad(kWaiting, MovieDefinitionGroups::kNoKey);
  groups.AddPendingLoad(kWaiting + 1, MovieDefinitionGroups::kNoKey);
  // The value holds the object id, so it must match the first waiting load and not the second.
  uint32_t* value = zyn_test::NewOnGameHeap<uint32_t>(kWaiting);
  Call(kMenuNativeReleaseMovieObject, {});  // no value: nothing
  Call(kMenuNativeReleaseMovieObject, {Ptr32<uint32_t>(value).Word()});
  zyn_test::DeleteOnGameHeap(value);
  uint32_t cancelled = 0, waiting = 0;
  for (const MovieDefinitionGroups::PendingLoad& load : groups.PendingLoads()) {
    // A cancelled load stays in the list with its flag set, so it can still be counted here. An
    // entry that had been removed would leave the count at 0.
    if (load.objectId == kWaiting) cancelled += load.cancelled ? 1 : 0;
    if (load.objectId == kWaiting + 1) waiting += load.cancelled ? 0 : 1;
  }
  EXPECT_EQ(cancelled, 1u);
  EXPECT_EQ(waiting, 1u) << "another object's load keeps waiting";
  // The second load is cancelled as well before the list is completed, so neither of the test's
  // made-up ids is still a live load by then.
  groups.CancelPendingLoads(kWaiting + 1);
  groups.CompletePendingLoads();
}

// The record's read-only answers and the global menu flags.
TEST_F(NtMenuManagerTest, RecordFlagsAndTheGlobalMenuFlagsAreAnswered) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  HudPlayerRecord& record = menus.GetPlayerHud(0);
  // Only the three fields this test changes are copied; the rest of `saved` holds defaults and
  // must not be written back to the record.
  const HudPlayerRecord saved = [&] {
    HudPlayerRecord copy;
    copy.shutdownRequested = record.shutdownRequested;
    copy.rewardItem = record.rewardItem;
    copy.hiddenByCall = record.hiddenByCall;
    return copy;
  }();
  for (bool on : {true, false}) {
    record.shutdownRequested = on;
    // Set to the opposite of the shutdown flag, so a native that reads the wrong one of the two
    // gives the wrong answer.
    record.hiddenByCall = !on;
    record.rewardItem = on ? 17 : HudPlayerRecord::kNoRewardItem;
    EXPECT_EQ(Bool(Call(kMenuNativeStatusShutdownRequested, {0})), on);
    EXPECT_EQ(Bool(Call(kMenuNativeHudHiddenByCall, {0})), !on);
    EXPECT_EQ(static_cast<int32_t>(Call(kMenuNativeRewardItem, {0})), record.rewardItem);
    // The last round passes false, so the confirmation is left closed without a separate restore.
    menus.SetQuitConfirmationOpen(on);
    EXPECT_EQ(Bool(Call(kMenuNativeQuitConfirmationOpen, {})), on);
  }
  EXPECT_EQ(Call(kMenuNativeInteractionTarget, {0}), 0u) << "no target: no object";
  record.shutdownRequested = saved.shutdownRequested;
  record.rewardItem = saved.rewardItem;
  record.hiddenByCall = saved.hiddenByCall;
}

TEST_F(NtMenuManagerTest, TheStatusMenuRequestNeedsAPlayerAndAValueAndHoldsUntilCleared) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  uint32_t* value = zyn_test::NewOnGameHeap<uint32_t>(1u);
  Call(kMenuNativeRequestStatusMenu, {0, Ptr32<uint32_t>(value).Word()});  // no player
  zyn_test::DeleteOnGameHeap(value);
  // The only argument is the player index, so the value is missing altogether rather than empty.
  Call(kMenuNativeRequestStatusMenu, {1});                                   // no value
  EXPECT_FALSE(menus.HasStatusRequest(0));
  // Only the script mode counts as a request. It is made on the manager directly because the
  // natives above go no further without a player.
  menus.RequestStatusMenu(0, 2);  // another mode
  EXPECT_FALSE(menus.HasStatusRequest(0));
  menus.RequestStatusMenu(0, MenuManagerImpl::kStatusRequestScript);
  EXPECT_TRUE(menus.HasStatusRequest(0));
  EXPECT_TRUE(menus.HasStatusRequest(3)) << "the one record answers every player index";
  menus.ClearStatusRequest(0);
  EXPECT_FALSE(menus.HasStatusRequest(0));
}

TEST_F(NtMenuManagerTest, LeavingAnInteractionAsksTheStatusMenuToShutDown) {
  HudPlayerRecord& record = GetMenuManagerImpl().GetPlayerHud(0);
  const bool saved = record.shutdownRequested;
  record.shutdownRequested = false;
  // The -1 stands for no entry in the object list. The shutdown still has to be asked for, so it
  // must not depend on finding the entry.
  Call(kMenuNativeLeaveInteraction, {0, static_cast<uint32_t>(-1), 0});  // no object-list entry
  EXPECT_TRUE(record.shutdownRequested);
  record.shutdownRequested = saved;
}

TEST_F(NtMenuManagerTest, NotificationsCarryTheirKindAndTheirExtraTexts) {
  if (GetNotificationDisplayManager() != nullptr) GTEST_SKIP() << "another display is in force";
  EXPECT_EQ(Call(kMenuNativeShowNotification, {5, 1, 0}), 0xEEEEEEEEu) << "no display: no notification";
  NotificationDisplayManagerBase display;
  struct Case {
    std::vector<uint32_t> arguments;
    uint32_t position;
    int32_t kind;
    std::array<int32_t, 3> words;
  };
  // Kinds 1 and 2 pass through the plain native and 9 falls back to 0; the native with texts keeps
  // 2 but turns 3 into 0. Its three extra texts sit between the main text and the kind, and
  // without them each word is -1.
  const Case cases[] = {
      {{5, 1, 0}, kMenuNativeShowNotification, 1, {-1, -1, -1}},
      {{5, 2, 0}, kMenuNativeShowNotification, 2, {-1, -1, -1}},
      {{5, 9, 0}, kMenuNativeShowNotification, 0, {-1, -1, -1}},
      {{5, 30, 31, 32, 2, 0}, kMenuNativeShowNotificationWithTexts, 2, {30, 31, 32}},
      {{5, 30, 31, 32, 3, 0}, kMenuNativeShowNotificationWithTexts, 0, {30, 31, 32}},
  };
  for (const Case& c : cases) {
    // Removes the previous case's message, so the one that becomes current after the update is the
    // one this case adds.
    display.Clear(true);
    const int32_t id = static_cast<int32_t>(Call(c.position, c.arguments));
    display.Update();
    ASSERT_NE(display.Current(), nullptr);
    // The native's result is the new notification's id, so a script can refer to the message it
    // has just shown.
    EXPECT_EQ(display.Current()->id, id);
    EXPECT_EQ(display.Current()->kind, c.kind);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(display.Current()->words[i], c.words[i]) << "text " << i;
  }
}

TEST_F(NtMenuManagerTest, APromptNeedsItsListenerAndItsMovieDefinition) {
  EXPECT_EQ(Call(kMenuNativeAddPrompt, {0, 0, 0, 1, 5}), 0xEEEEEEEEu) << "no listener";
  char* event = static_cast<char*>(GameHeap().Alloc(sizeof "NoSuchPrompt", kMemDebug));
  std::memcpy(event, "NoSuchPrompt", sizeof "NoSuchPrompt");
  // The listener holds the address of the event name, so the name has to stay allocated until
  // after the call; the listener is deleted first and the text second.
  auto* listener = zyn_test::NewOnGameHeap<EventListenerValue>(0u, Ptr32<char>(event).Word());
  EXPECT_EQ(Call(kMenuNativeAddPrompt, {0, Ptr32<EventListenerValue>(listener).Word(), 0, 1, 5}), 0xEEEEEEEEu)
      << "no prompt movie for it: no handle";
  zyn_test::DeleteOnGameHeap(listener);
  GameHeap().Free(event);
  EXPECT_EQ(GetMenuManagerImpl().GetPlayerHud(0).prompts.Count(), 0u);
}

TEST_F(NtMenuManagerTest, MenuStateWordsNeedTheMenuStates) {
  // Here the 0 is a real answer written by the native, since an untouched result would be
  // 0xEEEEEEEE. The recorded states of the fixture are in force, yet they do not provide the state
  // objects these natives look for.
  EXPECT_EQ(Call(kMenuNativeStateResult, {}), 0u) << "no state manager: 0";
  Call(kMenuNativeSetLoadoutFirstParameter, {3});  // nothing to set
  Call(kMenuNativeSetLoadoutSecondParameter, {4});
}

}  // namespace menu_manager_natives
}  // namespace zyn::test
