// The Flash movie nodes over the Flash UI's test bench, with a player and her HUD record: the
// movie node's create, destroy, show and hide with its player filter; calls, reads and writes
// by handle with their value conversions; placements; layers; HUD movie ids; the image load
// and reset calls; full-screen movies. A handle whose movie has gone reaches nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/file/FileSystem.h"
#include "game/actiongraph/GraphInputState.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieDesc.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "platform/flash/KitValueNode.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/flash/FlashUiFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace nodetest {
namespace movie_nodes {

using zyn::AGValue;

constexpr uint32_t kPlayerId = 491, kSignId = 492;
constexpr uint32_t kMovieDataId = 4910;
// The key under which a test adds its movie group, so that the group can be taken out again
// without a pointer to it.
constexpr int32_t kGroupKey = 0x491;
constexpr const char* kSignMovie = "Hud\\world_sign";
// The input ports of node 491. It is built with 14 inputs, so kReapply is the last one.
enum MovieInput : uint32_t { kCreate = 0, kDestroy = 1, kShow = 2, kHide = 3, kFilter = 4, kReapply = 13 };
enum MovieOutput : uint32_t { kHandle = 0, kShown = 1 };
// Shared by nodes 492, 493 and 494. From port 3 on, the call node takes its five arguments, up to
// port 7, while the variable write takes its one value there.
enum AccessInput : uint32_t { kMovie = 0, kAct = 1, kPath = 2, kFirstArgument = 3 };

/// The input state holds a full-screen movie takes, counted.
class CountingInputState final : public zyn::GraphInputState {
 public:
  void Push() override { ++pushes; }
  void Pop() override { ++pops; }
  int pushes = 0, pops = 0;
};

// Joins the Flash test bench, which supplies the movie manager, with the node harness, and adds
// one player, her HUD record and a sign to stand movies on. The menus and the player list are
// reached through global accessors, so what the constructor puts there has to be taken out by the
// destructor.
class MovieNodesTest : public zyn::test::FlashUiTest, public NodeHarness {
 protected:
  MovieNodesTest() {
    zyn::InitEventSystem();
    hero_ = &world.Add(kPlayerId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*hero_);
    player_ = zyn::GetPlayerList().CreatePlayer(*hero_);
    world.Add(kSignId);
    hud_ = &menus().GetPlayerHud(kPlayerId);
    // The HUD record is filled by hand with the id and the player, so that the menus can get from
    // the instance id to her.
    hud_->playerInstanceId = kPlayerId;
    hud_->player = player_;
    packer::FlashMovieHeader header;
    header.frameCount = 1;
    // A movie of one frame with an empty body, placed under the data id that the descriptions here
    // name, so that a movie can be created without a file.
    PlaceMovieData(kMovieDataId, packer::WriteFlashMovie(header, ""));
    ownerId = kPlayerId;
  }
  // The HUD record points at the player, so it is reset before the list that holds her is cleared.
  // The group key is removed after every test, though just one of them adds a group.
  ~MovieNodesTest() override {
    menus().ResetHudRecord(*hud_);
    menus().Groups().RemoveMovieGroupsByKey(kGroupKey);
    zyn::GetPlayerList().Clear();
  }
  static zyn::MenuManagerImpl& menus() { return zyn::GetMenuManagerImpl(); }
  // Values written earlier and not yet drained travel with this signal, so a test can set a node's
  // inputs first and press last.
  void Press(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  /// A movie node whose record is the sign's movie description, with the bytes given set.
  void BuildMovieNode(std::initializer_list<uint32_t> flags = {}, uint32_t filter = 0) {
    nodetest::Record record;
    record.Text(0, kSignMovie).U32(offsetof(zyn::ScaleformMovieDesc, dataId), kMovieDataId);
    record.U32(372, kSignId).U32(384, filter).F32(224, 5.0f).Size(484);
    // The offsets passed in switch on parts of the description: 92 attaches the movie to the sign,
    // 93 fixes its orientation, 222 places it before the camera.
    for (uint32_t at : flags) record.U8(at, 1);
    // Replacing the graph destroys the node before it and the movie that node held, so each call
    // starts with no movie of an earlier one.
    Rebuild(491, record, 14, 2);
  }
  /// A movie of the sign made by the Flash manager, not by a node.
  zyn::IScaleformMovieInstance* SignMovie() { return manager().CreateInstance(Movie(kSignMovie, kMovieDataId, ""), nullptr, nullptr, 0); }
  // The call log holds other kinds of access besides invokes, so it is filtered. The records are
  // copied, and a test that clears the log must fetch them again.
  static std::vector<flashkit::CallRecord> InvokeLog(zyn::IScaleformMovieInstance* movie) {
    std::vector<flashkit::CallRecord> calls;
    for (const flashkit::CallRecord& call : Full(movie)->View()->GetCallLog())
      if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
    return calls;
  }
  static std::vector<std::string> Invokes(zyn::IScaleformMovieInstance* movie) {
    std::vector<std::string> paths;
    for (const flashkit::CallRecord& call : InvokeLog(movie)) paths.push_back(call.path);
    return paths;
  }
  // A closed movie can stay listed while it fades out. Leaving those out makes this the number of
  // movies that nodes can still reach.
  static uint32_t LiveInstances() {
    uint32_t count = 0;
    for (const zyn::ScaleformMovie* movie : manager().Movies())
      for (const zyn::IScaleformMovieInstance* instance : movie->Instances()) count += movie->IsFading(instance) ? 0 : 1;
    return count;
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  // These three are borrowed: the instance belongs to the world, the player to the player list and
  // the HUD record to the menus.
  zyn::Instance* hero_ = nullptr;
  zyn::Player* player_ = nullptr;
  zyn::HudPlayerRecord* hud_ = nullptr;
};

// The handle output tells the whole story: the id on the first create, the same id again on the
// second, 0 on destroy, and nothing when destroy is pressed with no movie held.
TEST_F(MovieNodesTest, CreateMakesOneMovieAndDestroyReleasesItOnce) {
  BuildMovieNode();
  Press(kCreate);
  ASSERT_EQ(On(kHandle).size(), 1u);
  const uint32_t handle = On(kHandle)[0].words[0];
  ASSERT_NE(manager().FindInstance(handle), nullptr);
  Press(kCreate);
  ASSERT_EQ(On(kHandle).size(), 2u);
  EXPECT_EQ(On(kHandle)[1].words[0], handle) << "the same movie, not a second one";
  EXPECT_EQ(LiveInstances(), 1u);
  Press(kDestroy);
  // A 0 is sent, not silence, so whatever is linked to this output replaces the handle it had.
  EXPECT_EQ(On(kHandle).back().words[0], 0u);
  // LiveMovie is the lookup the nodes use; it also gives null for a movie that is still fading
  // out.
  EXPECT_EQ(zyn::nodes::LiveMovie(handle), nullptr);
  Press(kDestroy);
  EXPECT_EQ(On(kHandle).size(), 3u) << "nothing held, nothing sent";

  Press(kCreate);
  const uint32_t second = On(kHandle).back().words[0];
  Rebuild(493, nodetest::Record().Size(8), 3, 1);  // the movie node is destroyed with its graph
  EXPECT_EQ(zyn::nodes::LiveMovie(second), nullptr);
}

TEST_F(MovieNodesTest, APlayerFilterLetsOnlyThisMachinesPlayerCreate) {
  struct Case {
    uint32_t filter;
    uint32_t control;
    bool creates;
  };
  // A filter naming the local player lets the create through, and the same player under remote
  // control stops it. A filter naming the sign matches no player, and 0 means no filter, so the
  // movie is created even with a remote player.
  for (const Case& c : {Case{kPlayerId, zyn::Player::kControlLocal, true}, Case{kPlayerId, zyn::Player::kControlRemote, false},
                        Case{kSignId, zyn::Player::kControlLocal, false}, Case{0, zyn::Player::kControlRemote, true}}) {
    SCOPED_TRACE(testing::Message() << c.filter << " " << c.control);
    player_->controlKind = c.control;
    BuildMovieNode({}, c.filter);
    Press(kCreate);
    EXPECT_EQ(On(kHandle).size(), c.creates ? 1u : 0u);
    // The first case leaves a movie behind, so the 0 expected in the second also shows that the
    // rebuild took it away.
    EXPECT_EQ(LiveInstances(), c.creates ? 1u : 0u);
  }
  player_->controlKind = zyn::Player::kControlLocal;
}

TEST_F(MovieNodesTest, ShowAndHideMoveTheCountOnceUnlessTheMovieTurnsFreely) {
  BuildMovieNode({92, 93});  // attached with a fixed orientation
  Press(kCreate);
  auto* movie = Full(manager().FindInstance(On(kHandle)[0].words[0]));
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->WorldPlacement().IsActive()) << "standing on the sign";
  // Creating the movie already shows it once, which is why the show that follows changes nothing.
  EXPECT_EQ(movie->ShowCount(), 1);
  Press(kShow);
  EXPECT_EQ(movie->ShowCount(), 1) << "shown already";
  Press(kHide);
  // The second hide must not take the count to -1, or the next show would bring it only to 0 and
  // leave the movie hidden.
  Press(kHide);
  EXPECT_EQ(movie->ShowCount(), 0);
  Press(kShow);
  EXPECT_EQ(movie->ShowCount(), 1);
  // Counted since the node was built: of the create, the two shows and the two hides, one in all
  // reaches this output.
  EXPECT_EQ(On(kShown).size(), 1u);

  BuildMovieNode({92});  // attached, free to turn
  Press(kCreate);
  movie = Full(manager().FindInstance(On(kHandle)[0].words[0]));
  Press(kHide);
  // Only byte 93 differs from the first half, so the fixed orientation is what makes hide count.
  EXPECT_EQ(movie->ShowCount(), 1) << "a freely turning movie ignores hide";
}

TEST_F(MovieNodesTest, ReapplyPlacesAgainBeforeTheCameraWithoutCreating) {
  BuildMovieNode({222});
  Press(kReapply);
  EXPECT_TRUE(Outputs().empty()) << "no movie yet";
  Press(kCreate);
  auto* movie = Full(manager().FindInstance(On(kHandle)[0].words[0]));
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->WorldPlacement().IsActive());
  // Creating has placed the movie already. Unless that placement is cleared by hand, the check
  // after the reapply would pass even if the reapply did nothing.
  movie->SetWorldPlacement({});  // on nothing: cleared
  ASSERT_FALSE(movie->WorldPlacement().IsActive());
  Press(kReapply);
  EXPECT_TRUE(movie->WorldPlacement().IsActive());
  EXPECT_EQ(LiveInstances(), 1u);
}

TEST_F(MovieNodesTest, AFunctionCallConvertsItsArgumentsAndKeepsWhatFlashCannotTake) {
  zyn::IScaleformMovieInstance* movie = SignMovie();
  ASSERT_NE(movie, nullptr);
  // The answer is set for the full path while the record holds only "Greet", so the test also
  // proves that the node puts "_root." in front.
  Full(movie)->View()->SetAnswer("_root.Greet", flashkit::Value(2.5));
  Rebuild(492, nodetest::Record().Text(4, "Greet").Size(88), 8, 1);
  // Nothing is drained until the press, so the handle, the arguments and the signal arrive in one
  // activation.
  Write(kMovie, AGValue::Unsigned(movie->Id()));
  Write(kFirstArgument, AGValue::Bool(true));
  Write(kFirstArgument + 1, AGValue::Int(-3));
  Write(kFirstArgument + 2, AGValue::String("north"));
  Write(kFirstArgument + 3, AGValue::Unsigned(9));
  Write(kFirstArgument + 4, AGValue::Signal());
  Press(kAct);
  std::vector<flashkit::CallRecord> log = InvokeLog(movie);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_STREQ(log[0].path, "_root.Greet");
  // The node has eight inputs: the movie, the signal, the path and five arguments. Flash gets all
  // five even where an argument has no value, and those arrive as undefined.
  ASSERT_EQ(log[0].argCount, 5u) << "always five";
  EXPECT_EQ(log[0].args[0].kind, flashkit::Value::kBoolean);
  EXPECT_EQ(log[0].args[1].number, -3.0);
  EXPECT_STREQ(log[0].args[2].text, "north");
  EXPECT_EQ(log[0].args[3].kind, flashkit::Value::kUndefined) << "an unsigned has no Flash value";
  EXPECT_EQ(log[0].args[4].kind, flashkit::Value::kUndefined);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 2.5f);

  // An unsigned keeps what the argument held; an object answer keeps the result.
  Full(movie)->View()->ClearCallLog();
  flashkit::Value object;
  auto* node = new flashkit::ValueNode("greeting", nullptr);
  object.SetNode(flashkit::Value::kObject, node);
  // Gives up the reference held since the node was created; the value keeps its own, so the object
  // stays alive for the answer below.
  node->Release();
  Full(movie)->View()->SetAnswer("_root.Greet", object);
  // Just the first and third arguments are written now. The float replaces the boolean, while the
  // vector cannot be converted and leaves "north" in place.
  Write(kFirstArgument, AGValue::Float(1.5f));
  Write(kFirstArgument + 2, AGValue::Vector(1, 2, 3));
  Press(kAct);
  log = InvokeLog(movie);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].args[0].number, 1.5);
  EXPECT_STREQ(log[0].args[2].text, "north") << "a vector keeps the string the argument had";
  // The output still fires for an answer that cannot be converted, so there are two sends, and the
  // second repeats 2.5.
  ASSERT_EQ(On(0).size(), 2u);
  EXPECT_FLOAT_EQ(On(0)[1].AsFloat(), 2.5f) << "an object answer keeps the previous result";
}

TEST_F(MovieNodesTest, CallsReachNoMovieThatHasGoneNorAnyWhileTheRoundEnds) {
  zyn::IScaleformMovieInstance* movie = SignMovie();
  const uint32_t id = movie->Id();
  zyn::test::FakeUiGameServices game;
  // Puts the fake in the service slot for this scope, so the node asks it whether the round is
  // ending.
  zyn::ScopedService<zyn::UiGameServices> useGame(zyn::UiGameServicesSlot(), game);
  Rebuild(492, nodetest::Record().Text(4, "Greet").Size(88), 8, 1);
  Write(kMovie, AGValue::Unsigned(id));
  game.endingRound = true;
  // The movie is alive here, so the empty log can come only from the round ending.
  Press(kAct);
  EXPECT_TRUE(Invokes(movie).empty());
  game.endingRound = false;
  // The id stays a plain number on the node's input. It is looked up at each activation, so
  // closing the movie is enough to stop calls, reads and writes.
  manager().CloseInstance(movie);  // fading out: gone for the nodes
  for (int16_t type : {492, 493, 494}) {
    SCOPED_TRACE(type);
    // One record serves the three node types, since each has its path at offset 4; 88 bytes is the
    // size the call node needs, the longest of them. The input counts are 8, 3 and 4.
    Rebuild(type, nodetest::Record().Text(4, "sign.text").Size(88), type == 492 ? 8 : type == 493 ? 3 : 4, 1);
    Write(kMovie, AGValue::Unsigned(id));
    Press(kAct);
    EXPECT_TRUE(Outputs().empty());
  }
}

TEST_F(MovieNodesTest, AVariableWrittenIsReadBackAsText) {
  zyn::IScaleformMovieInstance* movie = SignMovie();
  struct Case {
    AGValue value;
    const char* text;
  };
  // Numbers and booleans are stored as Flash values and read back as text. A signal and an
  // unsigned have no Flash value, so writing them leaves the variable undefined.
  for (const Case& c : {Case{AGValue::Int(12), "12"}, Case{AGValue::Float(0.5f), "0.5"}, Case{AGValue::Bool(true), "true"},
                        Case{AGValue::Signal(), "undefined"}, Case{AGValue::Unsigned(4), "undefined"}}) {
    SCOPED_TRACE(c.text);
    Rebuild(494, nodetest::Record().Text(4, "sign.text").Size(24), 4, 1);
    Write(kMovie, AGValue::Unsigned(movie->Id()));
    Write(3, c.value);
    Press(kAct);
    ASSERT_EQ(On(0).size(), 1u);
    // The output passes on the value as it came in, before conversion: an unsigned 4 is sent as an
    // unsigned although Flash holds undefined.
    EXPECT_EQ(On(0)[0].kind, c.value.kind) << "the value that was set";
    // The variable lives in the movie and not in the node, so another node in a new graph can read
    // what was written.
    Rebuild(493, nodetest::Record().Text(4, "sign.text").Size(8), 3, 1);
    Write(kMovie, AGValue::Unsigned(movie->Id()));
    Press(kAct);
    ASSERT_EQ(On(0).size(), 1u);
    ASSERT_NE(On(0)[0].string, nullptr);
    EXPECT_STREQ(On(0)[0].string->Text(), c.text);
  }
}

TEST_F(MovieNodesTest, AttachNodesPlaceAMovieOnAnInstanceOrTheCameraAndNeedThemAlive) {
  zyn::IScaleformMovieInstance* movie = SignMovie();
  struct Case {
    int16_t type;
    uint32_t inputs, attach, instance;
    bool placed;
  };
  // In each row the attach signal is the last input. Node 497 places the movie on the camera and
  // needs no instance; 9999 names no instance, so that row stays unplaced.
  for (const Case& c : {Case{495, 13, 12, kSignId, true}, Case{496, 12, 11, kSignId, true}, Case{495, 13, 12, 9999, false},
                        Case{497, 4, 3, 0, true}}) {
    SCOPED_TRACE(c.type);
    // The same movie is used for all rows, so the placement from the row before is cleared first.
    Full(movie)->SetWorldPlacement({});
    Rebuild(c.type, nodetest::Record().U32(0, c.instance).Size(96), c.inputs, 0);
    Press(c.attach);
    EXPECT_FALSE(Full(movie)->WorldPlacement().IsActive()) << "no movie yet";
    Write(kMovie, AGValue::Unsigned(movie->Id()));
    Press(c.attach);
    EXPECT_EQ(Full(movie)->WorldPlacement().IsActive(), c.placed);
  }
}

TEST_F(MovieNodesTest, LayersAreShownAndHiddenByTheirFirstBit) {
  struct Case {
    uint32_t layer, input;
    uint32_t own, other, layerOne;
  };
  // Input 0 shows layer 3 and input 1 hides it, leaving the others alone. Input 2 shows the
  // others: all start at 1, layer 3 keeps its 1, and layers 7 and 1 drop to 0. Input 3 hides the
  // others: layer 7 goes to 1, but layer 1 stays at 0, as it does when it is the chosen layer.
  for (const Case& c : {Case{3, 0, 0, 1, 1}, Case{3, 1, 1, 0, 0}, Case{3, 2, 1, 0, 0}, Case{3, 3, 0, 1, 0},
                        Case{1, 3, 0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.input);
    // Showing starts from every layer hidden, hiding from every layer shown.
    for (uint32_t layer = 0; layer < zyn::ScaleformManager::kLayerCount; ++layer)
      manager().SetLayerSuspended(layer, c.input == 0 || c.input == 2, 1);
    Rebuild(501, nodetest::Record().U32(0, c.layer).Size(4), 4, 4);
    Press(c.input);
    // Each input answers on the output of the same number.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{c.input}));
    EXPECT_EQ(manager().LayerSuspension(c.layer), c.own);
    EXPECT_EQ(manager().LayerSuspension(7), c.other);
    EXPECT_EQ(manager().LayerSuspension(1), c.layerOne);
  }
}

TEST_F(MovieNodesTest, AHudMovieIdIsThePlayersMovieOfANamedCode) {
  packer::MovieDefinitionGroupSource source;
  source.groupId = 1;
  // Both movies are defined, but only the first is opened below, so the second has a definition
  // and no instance.
  for (int32_t movieId : {zyn::kHudMovieWeaponA, zyn::kHudMovieIndicator}) {
    packer::MovieDefinitionSource definition;
    definition.movieId = movieId;
    definition.movie.name = "Hud\\prompt";
    definition.movie.desc.dataId = kMovieDataId;
    source.definitions.push_back(definition);
  }
  packer::ByteLayout layout;
  packer::AppendMovieDefinitionGroup(layout, source);
  ::test::PlacedLayout group(layout);
  ASSERT_TRUE(menus().Groups().AddMovieGroup(group.data(), static_cast<uint32_t>(group.size()), kGroupKey,
                                             zyn::MovieDefinitionGroups::kNoObject));
  menus().OpenHudMovie(kPlayerId, zyn::kHudMovieWeaponA);
  struct Case {
    int32_t code;
    uint32_t player;
    bool sent;
    bool movie;
  };
  // A player without the movie gets a 0, which clears an old handle downstream. An id that is no
  // player, the sign's, sends nothing at all.
  for (const Case& c : {Case{zyn::kHudMovieWeaponA, kPlayerId, true, true}, Case{zyn::kHudMovieMain, kPlayerId, true, false},
                        Case{zyn::kHudMovieIndicator, kPlayerId, true, false}, Case{zyn::kHudMovieWeaponA, kSignId, false, false}}) {
    SCOPED_TRACE(c.code);
    Rebuild(512, nodetest::Record().I32(0, c.code).U32(4, c.player).Size(8), 2, 1);
    Press(0);
    ASSERT_EQ(On(0).size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    zyn::IScaleformMovieInstance* expected = menus().GetHudMovie(kPlayerId, zyn::kHudMovieWeaponA);
    EXPECT_EQ(On(0)[0].words[0], c.movie ? expected->Id() : 0u);
  }
  menus().CloseHudMovie(kPlayerId, zyn::kHudMovieWeaponA);
  // The group's bytes are locals of this test, and the fixture's destructor runs after they are
  // gone, so the group is removed here, once its open movie has been closed.
  menus().Groups().RemoveMovieGroupsByKey(kGroupKey);
}

TEST_F(MovieNodesTest, ALoadWithANewMovieInOneActivationGoesToTheMovieBefore) {
  zyn::IScaleformMovieInstance* first = SignMovie();
  // A second instance from the first one's record, so the two differ only in their ids and the
  // call logs show which one was reached.
  zyn::IScaleformMovieInstance* second = manager().CreateInstance(first->Record(), nullptr, nullptr, 0);
  Rebuild(511, nodetest::Record().I32(0, 1).I32(4, 2).I32(8, 64).I32(12, 64).Text(16, "icon_mc").U32(20, first->Id()).U32(24, 7).Size(28), 4, 2);
  // The new handle and the load signal come in one activation. The load still goes to the first
  // movie, named in the record; the new handle counts from the next activation on.
  Write(0, AGValue::Unsigned(second->Id()));
  Write(2, AGValue::Signal());
  Drain();
  ASSERT_EQ(Invokes(first), (std::vector<std::string>{"_root.loadImage"}));
  const flashkit::CallRecord load = InvokeLog(first)[0];
  ASSERT_EQ(load.argCount, 6u);
  // The arguments come from the record: the 7 from offset 24, the 64 from the size fields and the
  // clip name from offset 16.
  EXPECT_EQ(load.args[0].number, 7.0);
  EXPECT_EQ(load.args[3].number, 64.0);
  EXPECT_STREQ(load.args[5].text, "icon_mc");
  Press(3);
  EXPECT_EQ(Invokes(second), (std::vector<std::string>{"_root.ResetImage"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));

  manager().CloseInstance(second);
  // Nothing was cleared, so the list still holds the earlier load and reset, and this press must
  // add nothing to it.
  Press(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1})) << "the movie has gone: no call";
}

TEST_F(MovieNodesTest, AnImageStreamKnowsOnlyLiveImageDescriptions) {
  zyn::IScaleformMovieInstance* movie = SignMovie();
  packer::ActionGraphSource source;
  source.nodes.push_back(NodeSource(509, nodetest::Record().U32(0, movie->Id()).Text(8, "icon_mc").Size(12)));
  source.nodes.push_back(NodeSource(502, nodetest::Record().U32(0, 3).Text(4, "null").Size(28)));
  // Leads output 0 of the second node, the image description, into input 3 of the first, the
  // stream that the presses drive.
  source.links.push_back(graphtest::Link(1, 0, 0, 3));
  ASSERT_NE(BuildSource(source, 5, 2), nullptr);
  Press(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a \"null\" image asks for no file, the request still fires";
  // The reset reaches the movie even though no image is held, but the output for an unload stays
  // silent because nothing was unloaded.
  Press(2);
  EXPECT_EQ(Invokes(movie), (std::vector<std::string>{"_root.ResetImage"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "nothing held, nothing unloaded";

  Clear();
  // Takes the place of the linked description. The number is checked against the live descriptions
  // before use, so a stray word makes no request.
  Write(3, AGValue::Unsigned(0x1234));
  Press(1);
  EXPECT_TRUE(Outputs().empty()) << "a word that names no description is no image";
}

TEST_F(MovieNodesTest, AnImageWithoutAFileIsNeitherPreloadedNorLoaded) {
  zyn::test::MemoryFileSystem files;  // holds no image
  // The file system is global and the empty one is a local, so the former pointer is kept and put
  // back before the local leaves scope.
  zyn::FileSystem* previous = zyn::GetFileSystem();
  zyn::SetFileSystem(&files);
  // This node keeps quiet when the image has no file, unlike the stream node further down, which
  // fires its request output anyway.
  Rebuild(510, nodetest::Record().U32(0, 3).Text(4, "no_such_image").Size(8), 2, 3);
  Press(0);
  Press(1);
  EXPECT_TRUE(Outputs().empty()) << "nothing asked for, nothing loaded or released";

  zyn::IScaleformMovieInstance* movie = SignMovie();
  packer::ActionGraphSource source;
  source.nodes.push_back(NodeSource(509, nodetest::Record().U32(0, movie->Id()).Text(8, "icon_mc").Size(12)));
  source.nodes.push_back(NodeSource(502, nodetest::Record().U32(0, 3).Text(4, "no_such_image").Size(28)));
  source.links.push_back(graphtest::Link(1, 0, 0, 3));
  ASSERT_NE(BuildSource(source, 5, 2), nullptr);
  Press(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "the load is asked for and holds nothing";
  Press(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  zyn::SetFileSystem(previous);
}

TEST_F(MovieNodesTest, AFullScreenMovieThatCannotStartStillRestoresSoundAndInput) {
  CountingInputState input;
  // Takes the place of the service that holds back game input, so that the holds can be counted.
  zyn::ScopedService<zyn::GraphInputState> useInput(zyn::GraphInputStateSlot(), input);
  Rebuild(316, nodetest::Record().Text(0, "no_such_movie").U8(4, 1).Size(9), 3, 3);
  Press(1);
  // The failed start still runs to its end, output 2 before output 0. One push matched by one pop
  // matters here: a push left alone would keep the hold on input after the movie is over.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 0}));
  EXPECT_EQ(input.pushes, 1);
  EXPECT_EQ(input.pops, 1);
}

}  // namespace movie_nodes
}  // namespace nodetest
