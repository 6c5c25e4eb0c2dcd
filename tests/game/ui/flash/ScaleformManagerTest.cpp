/*
 * Drives the manager with records that the fixture builds and checks the movies, instances,
 * counters and hook values that result. A test usually makes a record with Movie(), turns it into
 * an instance and then moves time on by calling Update, one call a frame. Update takes a flag for
 * the pass, and the movies shown here advance and draw in the pass with false. Closing, fading and
 * unloading are spread over several updates, so the number of calls matters, and ids are copied
 * while the instance is still alive. hooks_ holds the game state that the manager reads and
 * receives what it sets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/null/NullRenderDevice.h"
#include "game/ui/flash/ScaleformKitDisplay.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

using ManagerTest = FlashUiTest;

TEST_F(ManagerTest, LoadingARecordTwiceGivesOneMovieFoundByEitherAddress) {
  const ScaleformMovieDesc* record = Movie("Menus\\Pause", 900, "clip _root\n");
  ScaleformMovie* movie = manager().LoadMovie(record);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(manager().LoadMovie(record), movie);
  // The load above was given the address of the record handed in, while this lookup takes the
  // address of the movie's own record. Both must lead to the same movie.
  EXPECT_EQ(manager().FindMovie(&movie->Record()), movie);
  EXPECT_EQ(manager().FindMovieByName("menus\\PAUSE"), movie);
  EXPECT_EQ(manager().FindMovieByName(nullptr), nullptr);
  // The name is empty again after a load that succeeds; a refused load leaves its name behind, as
  // the next test shows.
  EXPECT_STREQ(manager().LoadingName(), "");
  EXPECT_NE(movie->NameHash(), 0u);
}

TEST_F(ManagerTest, RecordsOutsideTheirSectionAndBrokenMoviesAreRefused) {
  // A baseline for the sum at the end. The five refusals are the loose load, the loose instance,
  // the broken data, the missing data and the load the loader is told to fail.
  const uint64_t refused = manager().Counters().moviesRefused;
  ScaleformMovieDesc loose = packer::ScaleformMovieSource::DefaultDesc();  // in no section handed over
  EXPECT_EQ(manager().LoadMovie(&loose), nullptr);
  EXPECT_EQ(manager().CreateMovieInstance(&loose, nullptr, nullptr, 0), nullptr);
  // This resource exists but holds only eight bytes that do not make a movie, whereas id 999 below
  // has no data placed at all. The two refusals take different routes.
  PlaceMovieData(901, {'G', 'F', 'X', 8, 200, 0, 0, 0});
  packer::ScaleformMovieSource source;
  source.name = "Menus\\Broken";
  source.desc.dataId = 901;
  EXPECT_EQ(manager().LoadMovie(Record(source)), nullptr);
  EXPECT_STREQ(manager().LoadingName(), "Menus\\Broken");  // stays until the next load
  source.name = "Menus\\Missing";
  source.desc.dataId = 999;
  EXPECT_EQ(manager().LoadMovie(Record(source)), nullptr);
  // The record and its data are well formed here, so the refusal comes from the loader alone.
  manager().GetLoader()->FailLoads(1);
  EXPECT_EQ(manager().LoadMovie(Movie("Menus\\Good", 902, "clip _root\n")), nullptr);
  EXPECT_EQ(manager().Counters().moviesRefused, refused + 5);
  EXPECT_TRUE(manager().Movies().IsEmpty());
}

TEST_F(ManagerTest, ShownMoviesDrawEachVisibleClipThroughTheRendererOnTheAttachedDevice) {
  NullRenderDevice device;
  manager().Renderer().Attach(&device, false);
  // The device lives on this test's stack, but the manager's renderer outlives the test. Being
  // declared after the device, this object is destroyed first, so the renderer lets go of the
  // device even when an ASSERT leaves early. A local struct cannot reach the fixture's manager(),
  // hence the global accessor. On the normal path Shutdown has already run below and is called a
  // second time here.
  struct Detach {
    ~Detach() { GetScaleformManager().Renderer().Shutdown(); }
  } detach;
  ASSERT_TRUE(device.BeginFrame(0.0f));
  ScaleformMovieInstance* full = Full(
      manager().CreateMovieInstance(Movie("Hud", 905, "clip _root\nclip _root.panel\n"), nullptr, nullptr, 0));
  ASSERT_NE(full, nullptr);
  // Totals add up over the renderer's life, so the checks compare differences. Two clips give 2
  // draws, and at two triangles a clip that makes 4 triangles.
  const FlashRenderTotals before = manager().Renderer().GetTotals();
  manager().Update(false);
  EXPECT_EQ(manager().Renderer().GetTotals().draws, before.draws + 2) << "one triangle list a clip";
  EXPECT_EQ(manager().Renderer().GetTotals().triangles, before.triangles + 4);
  ASSERT_EQ(device.GetVertexDraws().size(), 2u);
  EXPECT_EQ(device.GetVertexDraws()[0].vertexCount, ScaleformKitDisplay::kClipVertices);
  EXPECT_EQ(device.GetVertexDraws()[0].primitiveCount, ScaleformKitDisplay::kClipTriangles);
  EXPECT_EQ(device.CountCalls("BeginScene"), 1u) << "a flat movie draws in a scene of its own";
  EXPECT_FALSE(device.IsInScene()) << "closed at the display's end";

  // With the panel hidden only _root draws. The device keeps its earlier records, so the list
  // grows from 2 to 3 instead of starting again.
  full->SetVariable("_root.panel._visible", flashkit::Value(false), "");
  manager().Update(false);
  EXPECT_EQ(device.GetVertexDraws().size(), 3u) << "hidden clips are not drawn";
  device.EndFrame();
  manager().Renderer().Shutdown();
  manager().Update(false);  // without a device nothing is drawn
  // Still 2 + 1 draws: the update after Shutdown added none.
  EXPECT_EQ(manager().Renderer().GetTotals().draws, before.draws + 3);
}

TEST_F(ManagerTest, MoviesAreKeptInDrawOrder) {
  packer::ScaleformMovieSource front, back;
  // The movie with the higher number is loaded first, so the list below can only come out as B, A
  // if it is sorted by drawOrder, lowest first, and not kept in load order.
  front.desc.drawOrder = 5;
  back.desc.drawOrder = -2;
  manager().LoadMovie(Movie("A", 910, "", 1, front));
  manager().LoadMovie(Movie("B", 911, "", 1, back));
  ASSERT_EQ(manager().Movies().Count(), 2u);
  EXPECT_STREQ(manager().Movies()[0]->Name(), "B");
  EXPECT_STREQ(manager().Movies()[1]->Name(), "A");
}

TEST_F(ManagerTest, AReleasedResourceClosesItsInstancesThenTheMovieGoes) {
  const ScaleformMovieDesc* record = Movie("Menus\\Map", 920, "clip _root\n");
  IScaleformMovieInstance* instance = manager().CreateMovieInstance(record, nullptr, nullptr, 0);
  ASSERT_NE(instance, nullptr);
  // The id is copied now because the instance is gone after the next update, when it can no longer
  // be asked.
  const uint32_t id = instance->Id();
  EXPECT_TRUE(manager().IsInstanceAlive(id));
  ReleaseMovieData(920);
  EXPECT_TRUE(instance->Movie()->IsRemoveRequested());
  manager().Update(false);  // closes it; a remove-requested movie does not fade, so it goes at once
  EXPECT_FALSE(manager().IsInstanceAlive(id));
  // The update that closes the last instance leaves the movie loaded. Removing it takes the
  // following update, so code that holds the movie must not count on both happening together.
  EXPECT_NE(manager().FindMovieByName("Menus\\Map"), nullptr);
  // Only the pointer's value is passed here. The instance is no longer alive, so the test must not
  // call through it.
  EXPECT_FALSE(manager().IsInstanceAlive(instance));
  manager().Update(false);
  EXPECT_EQ(manager().FindMovieByName("Menus\\Map"), nullptr);
  EXPECT_GE(hooks_.forgotten, 1);
}

TEST_F(ManagerTest, ClosedInstancesFadeOverTheRecordsTime) {
  packer::ScaleformMovieSource defaultFade, noFade;
  // A fade time of zero makes the instance go without any fade, in contrast to the record that
  // keeps its default.
  noFade.desc.fadeOutTime = 0;
  IScaleformMovieInstance* fading = manager().CreateMovieInstance(Movie("F", 930, "", 1, defaultFade), nullptr, nullptr, 0);
  IScaleformMovieInstance* quick = manager().CreateMovieInstance(Movie("Q", 931, "", 1, noFade), nullptr, nullptr, 0);
  manager().CloseInstance(fading);
  manager().CloseInstance(quick);
  EXPECT_FLOAT_EQ(fading->FadeTime(), 5.0f);
  const uint32_t fadingId = fading->Id(), quickId = quick->Id();
  std::vector<double> alphas;
  // Six rounds for a fade of five: each update takes 100 / 5 = 20 off the alpha, giving 80, 60,
  // 40, 20 and 0. The instance is still alive at alpha 0 and goes in the sixth update.
  for (int frame = 0; frame < 6; ++frame) {
    manager().Update(false);
    // Leaves before the instance is used again, since the pointer must not be followed once its id
    // is dead.
    if (!manager().IsInstanceAlive(fadingId)) break;
    flashkit::Value alpha;
    fading->GetVariable(&alpha, "_root._alpha", "");
    alphas.push_back(alpha.GetNumber());
    EXPECT_FALSE(manager().IsInstanceAlive(quickId));
  }
  EXPECT_EQ(alphas, (std::vector<double>{80, 60, 40, 20, 0}));
  EXPECT_FALSE(manager().IsInstanceAlive(fadingId));
}

TEST_F(ManagerTest, LayerSuspensionWordsFollowTheMaskRules) {
  manager().SetLayerSuspended(3, true, 1);
  manager().SetLayerSuspended(3, true, 4);
  // Reasons are bits of one word: 1 | 4 = 5. Taking 4 away again leaves 1.
  EXPECT_EQ(manager().LayerSuspension(3), 5u);
  manager().SetLayerSuspended(3, false, 4);
  EXPECT_EQ(manager().LayerSuspension(3), 1u);
  // The word is now 1 | 8 = 9. Clearing with 1 does more than drop that bit: it brings the word to
  // 0, while clearing with 4 above removed just its own bit.
  manager().SetLayerSuspended(3, true, 8);
  manager().SetLayerSuspended(3, false, 1);  // clears every reason of the layer
  EXPECT_EQ(manager().LayerSuspension(3), 0u);
  manager().SetOtherLayersSuspended(3, true, 2);
  EXPECT_EQ(manager().LayerSuspension(3), 0u);
  // Layers 0 and 14 are the two ends of the valid range, and layer 3, the one left out, keeps 0.
  EXPECT_EQ(manager().LayerSuspension(0), 2u);
  EXPECT_EQ(manager().LayerSuspension(14), 2u);
  manager().SetLayerSuspended(15, true, 1);  // no such layer: nothing
}

TEST_F(ManagerTest, ASuspendedLayerOnlyFadesUnlessItsMovieIgnoresSuspension) {
  packer::ScaleformMovieSource plain, ignoring;
  plain.desc.layer = ignoring.desc.layer = 2;
  ignoring.desc.ignoresSuspension = 1;
  // Both movies have four frames and start at frame 1, so a movie that advances shows 2 and one
  // held back stays at 1.
  IScaleformMovieInstance* a = manager().CreateMovieInstance(Movie("P", 940, "", 4, plain), nullptr, nullptr, 0);
  IScaleformMovieInstance* b = manager().CreateMovieInstance(Movie("I", 941, "", 4, ignoring), nullptr, nullptr, 0);
  manager().SetLayerSuspended(2, true, 1);
  manager().Update(false);
  EXPECT_EQ(Full(a)->View()->GetCurrentFrame(), 1u);
  EXPECT_EQ(Full(b)->View()->GetCurrentFrame(), 2u);
  // This switch is stronger than layer suspension: it also halts the movie that ignores
  // suspension.
  manager().SetUpdateEnabled(false);
  manager().Update(false);
  EXPECT_EQ(Full(b)->View()->GetCurrentFrame(), 2u);
}

TEST_F(ManagerTest, TheFontMovieStaysWhenUnusedAndOthersGo) {
  packer::ScaleformMovieSource source;
  const ScaleformMovieDesc* fontRecord = Movie("Fonts\\Main", 950, "font Sans\n", 1, source);
  hooks_.fontMovie = fontRecord;
  ScaleformMovie* font = manager().LoadFontMovie();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(manager().LoadFontMovie(), font);
  IScaleformMovieInstance* other = manager().CreateMovieInstance(Movie("Other", 951, ""), nullptr, nullptr, 0);
  // An instance of the font movie is opened and closed too, so that the font movie becomes unused
  // in the same way as the other one and differs only in being the font movie.
  IScaleformMovieInstance* fontInstance = manager().CreateMovieInstance(fontRecord, nullptr, nullptr, 0);
  manager().CloseInstance(other);
  manager().CloseInstance(fontInstance);
  // Eight updates, alternating between the two passes, leave time for the closed instances to fade
  // and for the unused movie to be dropped.
  for (int frame = 0; frame < 8; ++frame) manager().Update(frame % 2 == 1);
  EXPECT_EQ(manager().FindMovieByName("Other"), nullptr);
  EXPECT_EQ(manager().FindMovieByName("Fonts\\Main"), font);
  EXPECT_TRUE(font->IsUnused());
}

TEST_F(ManagerTest, FontsOfTheLanguageAreInstalledFromTheFontObject) {
  packer::ScaleformFontConfigurationSource fonts;
  // Styles 2 and 9 are chosen for the checks below: 2 becomes bold, and 9 ends as kOriginal.
  fonts.entries.push_back({0, 77, {{"$Title", "Sans", 2}, {"$Body", "Serif", 9}}});
  packer::ByteLayout layout;
  packer::AppendScaleformFontConfiguration(layout, fonts);
  ::test::PlacedLayout placed(layout);
  // Offset 0 relies on the configuration being the first thing appended to the layout.
  hooks_.fontConfiguration = placed.As<ScaleformFontConfiguration>(0);
  manager().InitLoader();
  EXPECT_EQ(manager().GetLoader()->GetFontLib(), nullptr);  // the object is not resident yet
  hooks_.fontObjectMovie = Movie("Fonts\\Object", 955, "font Sans\nfont Serif\n");
  // InitLoader found no font object, so the fonts are still pending. An update picks them up once
  // the hook offers the object's movie.
  manager().Update(false);
  ASSERT_NE(manager().GetLoader()->GetFontLib(), nullptr);
  EXPECT_EQ(manager().GetLoader()->GetFontLib()->Fonts().size(), 2u);
  const auto& map = manager().GetLoader()->GetFontMap()->Entries();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].style, flashkit::FontMap::kBold);
  EXPECT_EQ(map[1].style, flashkit::FontMap::kOriginal);
  EXPECT_EQ(manager().FontLanguage(), 0);
  EXPECT_EQ(manager().GetLoader()->GetFontCacheConfig().textureWidth, 512u);
  // placed goes out of scope with this test, while the manager lives on. The hook is pointed back
  // at the fixture's configuration and the loader set up again from it.
  hooks_.fontConfiguration = fontSection_->As<ScaleformFontConfiguration>(0);
  manager().InitLoader();
}

TEST_F(ManagerTest, The2DPassGivesTheUiBandAndClearsTheFullScreenFlag) {
  hooks_.area = {true, 0, 90, 1280, 540, 1280, 720};
  manager().CreateMovieInstance(Movie("Global_Menus\\PAUSE", 960, ""), nullptr, nullptr, 0);
  manager().Update(true);
  EXPECT_TRUE(manager().IsFullScreenMenu());
  // The full-screen flag set in the pass with true is cleared by this one, so it has to be read
  // between the two calls.
  manager().Update(false);
  EXPECT_TRUE(hooks_.band.enabled);
  EXPECT_EQ(hooks_.band.right, 1280);
  // m = min(720, max(trunc(4 × 1280 / 5), 540)) = 720
  EXPECT_EQ(hooks_.band.top, 0);
  EXPECT_EQ(hooks_.band.bottom, 720);
  EXPECT_FALSE(manager().IsFullScreenMenu());
}

TEST_F(ManagerTest, BroadcastsReachEveryInstanceAndThePauseHoldFollowsPausingMovies) {
  packer::ScaleformMovieSource pausing;
  pausing.desc.pausesGame = 1;
  const ScaleformMovieDesc* record = Movie("Pausing", 970, "function _root.Ping 1\n", 1, pausing);
  // Two instances of one pausing movie still make a single hold, and closing the first one
  // releases it although b is open. The hold is therefore not a count of instances.
  IScaleformMovieInstance* a = manager().CreateMovieInstance(record, nullptr, nullptr, 0);
  IScaleformMovieInstance* b = manager().CreateMovieInstance(record, nullptr, nullptr, 0);
  EXPECT_EQ(hooks_.pauseHolds, 1);
  flashkit::Value result;
  EXPECT_TRUE(manager().BroadcastInvoke("_root.Ping", &result, nullptr, 0, ""));
  manager().BroadcastSetVariable("x", flashkit::Value(3.0), "_root.");
  flashkit::Value x;
  // Read from the second instance, which shows that the broadcast went past the first. Prefix
  // "_root." and name "x" join to "_root.x".
  b->GetVariable(&x, "_root.x", "");
  EXPECT_EQ(x.GetNumber(), 3.0);
  EXPECT_NE(a->Id(), b->Id());
  manager().CloseInstance(a);
  EXPECT_EQ(hooks_.pauseHolds, 0);
  EXPECT_EQ(Full(a)->ShowCount(), 0);
  manager().SetRenderOption(true);
  manager().SetRenderOption(false);
}

}  // namespace
TEST_F(ManagerTest, ClosingChildMoviesClosesOnlyTheirInstancesAndSetsTheClosedFlag) {
  packer::ScaleformMovieSource child, screenWide;
  child.desc.childMovie = 1;
  // With no fade time a closed instance goes at once. That the loading movie is still alive below
  // therefore means it was not closed, not that it is still fading.
  child.desc.fadeOutTime = screenWide.desc.fadeOutTime = 0;
  const ScaleformMovieDesc* childRecord = Movie("Hud\\Panel", 980, "", 1, child);
  IScaleformMovieInstance* panel = manager().CreateMovieInstance(childRecord, nullptr, nullptr, 0);
  IScaleformMovieInstance* loading = manager().CreateMovieInstance(Movie("Loading", 981, "", 1, screenWide), nullptr,
                                                                   nullptr, 0);
  const uint32_t panelId = panel->Id(), loadingId = loading->Id();
  EXPECT_FALSE(manager().ChildMoviesClosed());
  manager().CloseChildMovies();
  EXPECT_TRUE(manager().ChildMoviesClosed());
  // No update lies between the call and this check: the child's instance is gone as soon as
  // CloseChildMovies returns.
  EXPECT_FALSE(manager().IsInstanceAlive(panelId));
  EXPECT_TRUE(manager().IsInstanceAlive(loadingId)) << "a screen-wide movie stays open";
  EXPECT_NE(manager().FindMovieByName("Hud\\Panel"), nullptr) << "the child movie stays loaded";
  ASSERT_NE(manager().CreateMovieInstance(childRecord, nullptr, nullptr, 0), nullptr);
  EXPECT_FALSE(manager().ChildMoviesClosed()) << "a child movie opened again";
}

TEST_F(ManagerTest, CreateMovieHandsAChildMoviesLiveInstanceOutAgainAndMakesOthersAnew) {
  packer::ScaleformMovieSource child, screenWide;
  child.desc.childMovie = 1;
  // The long fade keeps the first instance in existence while the second is made. Its address
  // cannot be reused, so comparing the pointers is a fair test.
  child.desc.fadeOutTime = 10;
  const ScaleformMovieDesc* childRecord = Movie("Hud\\Sign", 982, "", 1, child);
  const ScaleformMovieDesc* screenRecord = Movie("Sign", 983, "", 1, screenWide);
  IScaleformMovieInstance* first = manager().CreateMovie(childRecord);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager().CreateMovie(childRecord), first) << "a child movie is shared";
  manager().CloseInstance(first);
  IScaleformMovieInstance* second = manager().CreateMovie(childRecord);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "one fading out is not handed out";
  IScaleformMovieInstance* wide = manager().CreateMovie(screenRecord);
  ASSERT_NE(wide, nullptr);
  EXPECT_NE(manager().CreateMovie(screenRecord), wide);
  EXPECT_EQ(manager().CreateMovie(nullptr), nullptr);
}

}  // namespace zyn::test
