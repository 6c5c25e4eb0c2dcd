/*
 * Tests the image registry on its own, then the menu manager's routes for images. The first test
 * takes an entry from Add through OnLoaded to its release and watches the file's use count and the
 * receiver's log. The others hand image data or finished requests straight to the manager and read
 * the calls logged by the movies, or check that a name is refused before it is counted as
 * requested. The fixture class swaps in a texture service that knows one texture id, so no test
 * here depends on real textures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/ResolveObject.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/UiImageTextures.h"
#include "tests/game/ui/MenuManagerFixture.h"

namespace zyn::test {
namespace {

// One id serves for any non-null image, so a test can tell a texture from none but cannot tell two
// images apart by it.
constexpr uint32_t kTexture = 42;

class CountedTextures final : public UiImageTextures {
 public:
  uint32_t TextureIdOf(const ResolveObject* image) override { return image != nullptr ? kTexture : kNoTexture; }
  void ReleaseFlashTexture(uint32_t textureId) override { released.push_back(textureId); }
  std::vector<uint32_t> released;
};

// Each call becomes one string of name, texture id and word, as in "arrived portrait 42 7".
// Comparing the whole vector therefore checks the arguments, the order and the absence of extra
// calls at once.
class RecordingReceiver final : public IImageReceiver {
 public:
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t word) override {
    calls.push_back("arrived " + std::string(data.name) + " " + std::to_string(textureId) + " " + std::to_string(word));
  }
  void OnImageReleased(const MenuImageData& data, uintptr_t word) override {
    calls.push_back("released " + std::string(data.name) + " " + std::to_string(word));
  }
  std::vector<std::string> calls;
};

MenuImageData Named(const char* name, int32_t kind = MenuImageData::kElementImage, int32_t movieId = 0) {
  MenuImageData data;
  data.kind = kind;
  data.hudMovieId = movieId;
  std::strcpy(data.name, name);
  return data;
}

class ImagesTest : public MenuManagerFixture {
 protected:
  CountedTextures textures_;
  // Declared after textures_ on purpose: members are destroyed in reverse order, so the scope ends
  // while the fake it refers to still exists.
  ScopedService<UiImageTextures> texturesScope_{UiImageTexturesSlot(), textures_};
};

TEST_F(ImagesTest, TheRegistryLoadsANameOnceHandsItToItsWordAndReleasesItsOwnUse) {
  RecordingReceiver receiver;
  ImageRegistry registry(receiver);
  auto* file = new ResolveObject();
  file->useCount = 2;  // the registry's use and another holder's
  EXPECT_TRUE(registry.Add("portrait", file, Named("portrait"), 7, false));
  EXPECT_FALSE(registry.Add("portrait", nullptr, Named("portrait"), 8, false)) << "the second word is not added";
  EXPECT_TRUE(registry.Add("banner", nullptr, Named("banner"), 9, false));
  EXPECT_FALSE(registry.Add(nullptr, nullptr, Named(""), 9, false));
  EXPECT_EQ(registry.Count(), 2u);
  // 0 covers an entry still waiting as well as a null or unknown name, so the flag alone does not
  // tell whether a name is registered.
  EXPECT_EQ(registry.GetLoadedFlag("portrait"), 0);
  EXPECT_EQ(registry.GetLoadedFlag(nullptr), 0);
  EXPECT_EQ(registry.GetLoadedFlag("nobody"), 0);
  EXPECT_EQ(registry.Find("nobody"), nullptr);

  registry.OnLoaded("portrait");
  registry.OnLoaded("banner");  // no file: loaded, but nobody is told
  registry.OnLoaded("nobody");
  EXPECT_EQ(registry.GetLoadedFlag("portrait"), 1);
  EXPECT_EQ(registry.GetLoadedFlag("banner"), 1);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"arrived portrait 42 7"}));

  // Releasing an arrived image gives texture 42 back, takes the use count from 2 to 1, tells the
  // receiver and removes the entry.
  registry.Release(registry.Find("portrait"));
  EXPECT_EQ(textures_.released, (std::vector<uint32_t>{kTexture}));
  EXPECT_EQ(file->useCount, 1) << "only the registry's own use goes";
  EXPECT_FALSE(registry.Has("portrait"));
  // Only banner is left here. Its receiver call comes although no arrival was ever reported for
  // it, so a receiver has to cope with a release that had no arrival before it.
  registry.ReleaseAll();
  EXPECT_EQ(registry.Count(), 0u);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"arrived portrait 42 7", "released portrait 7", "released banner 9"}));
  delete file;
}

TEST_F(ImagesTest, ArrivedImagesReachTheirMoviesAndAMovieTheHudDoesNotHoldIsLeftAlone) {
  DefineMovies({kHudMovieReticle, kHudMovieLoading, kHudMovieMain});
  HudPlayerRecord& record = menus_.GetPlayerHud(0);
  // Kind 2 for a movie the HUD does not hold: nothing anywhere.
  menus_.OnImageArrived(Named("crest", MenuImageData::kElementImage, kHudMovieReticle), kTexture, 0);
  // The count is tested first because indexing the list needs at least one movie; an open movie
  // passes as long as nothing was invoked on it.
  EXPECT_TRUE(manager().Movies().Count() == 0 || Invokes(manager().Movies()[0]->Instances()[0]).empty());

  IScaleformMovieInstance* reticle = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  // Loading a movie does not enter it in the HUD record, so the test stores the id itself; the
  // same image that went nowhere above now finds its movie.
  record.reticle = reticle->Id();
  menus_.OnImageArrived(Named("crest", MenuImageData::kElementImage, kHudMovieReticle), kTexture, 0);
  const flashkit::CallRecord call = Full(reticle)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.loadImage");
  EXPECT_EQ(call.argCount, 6u);
  menus_.OnImageReleased(Named("crest", MenuImageData::kElementImage, kHudMovieReticle), 0);
  EXPECT_EQ(Invokes(reticle).back(), "_root.ResetImage");

  IScaleformMovieInstance* main = menus_.LoadPlayerMovie(kHudMovieMain, nullptr, 0);
  record.mainHud = main->Id();
  // Named leaves the movie id at 0 here: a character image goes to the main HUD movie because of
  // its kind.
  menus_.OnImageArrived(Named("ash", MenuImageData::kCharacterImage), kTexture, 0);
  menus_.OnImageReleased(Named("ash", MenuImageData::kCharacterImage), 0);
  EXPECT_EQ(Invokes(main), (std::vector<std::string>{"_root.LoadCharacterImage", "_root.CharacterImageReleased"}));

  menus_.ShowLoadingScreen();
  IScaleformMovieInstance* loading = menus_.GetHudMovie(0, kHudMovieLoading);
  ASSERT_EQ(loading, nullptr) << "the loading movie is the manager's, not the HUD's";
  menus_.OnImageArrived(Named("quay", MenuImageData::kLoadingBackground), kTexture, 0);
  MenuImageData thumbnail = Named("gate", MenuImageData::kLoadingThumbnail);
  thumbnail.hintKey = "HINT_GATE";
  menus_.OnImageArrived(thumbnail, kTexture, 0);
  menus_.OnImageArrived(Named("odd", 9), kTexture, 0);  // another kind: no movie is told
  bool found = false;
  // No HUD record leads to the loading movie, so it is searched for by name. The found flag keeps
  // the test from passing when the loop matches nothing.
  for (uint32_t i = 0; i < manager().Movies().Count(); ++i) {
    if (std::strcmp(manager().Movies()[i]->Name(), "Hud\\movie7") != 0) continue;
    found = true;
    EXPECT_EQ(Invokes(manager().Movies()[i]->Instances()[0]),
              (std::vector<std::string>{"_root.PlayLoadingOverride", "LoadBackgroundImage", "SetRandomHint",
                                        "LoadThumbImage"}));
  }
  EXPECT_TRUE(found);
  // Six arrivals: crest twice, ash, quay, gate and odd. The count includes the crest whose movie
  // was not open and the kind that no movie is told about.
  EXPECT_EQ(menus_.Statistics().imagesArrived, 6u);
}

TEST_F(ImagesTest, NullImagesAreNeverRequestedAndImagesOfAMovieThatWentAreDropped) {
  // The text "null" counts as no image, just like an empty name, and neither raises the request
  // count.
  EXPECT_FALSE(menus_.RequestMenuImage(Named("null")));
  EXPECT_FALSE(menus_.RequestMenuImage(Named("")));
  EXPECT_EQ(menus_.Statistics().imagesRequested, 0u);
  char path[MenuManagerImpl::kImagePathSize];
  ASSERT_TRUE(MenuManagerImpl::FormatImageResourcePath(path, sizeof path, "crest"));
  EXPECT_NE(std::string(path).find("Design\\Image Resources\\crest.drm"), std::string::npos) << path;
  // Eight bytes cannot hold even "crest.drm", which needs ten with its terminator, so formatting
  // reports failure.
  char tiny[8];
  EXPECT_FALSE(MenuManagerImpl::FormatImageResourcePath(tiny, sizeof tiny, "crest")) << "does not fit";

  DefineMovies({kHudMovieReticle});
  IScaleformMovieInstance* movie = menus_.LoadPlayerMovie(kHudMovieReticle, nullptr, 0);
  MenuManagerImpl::ImageResourceRecord record{"null", {1, 2, 3, 4}};
  EXPECT_FALSE(menus_.RequestImageResource(movie, record));
  std::strcpy(record.name, "crest");
  // The request names its movie by id, which is what allows a request to be delivered after its
  // movie has closed. This one has no file, and the movie is still called.
  auto* alive = new MenuManagerImpl::ImageResourceRequest{movie->Id(), record, nullptr};
  menus_.DeliverImageResource(alive);
  const flashkit::CallRecord call = Full(movie)->View()->GetCallLog().back();
  EXPECT_STREQ(call.path, "_root.loadImage");
  EXPECT_EQ(call.argCount, 6u);

  auto* file = new ResolveObject();
  // One use belongs to the request and one to the test; delivery drops the first, so the test
  // deletes the file at the end.
  file->useCount = 2;
  auto* orphan = new MenuManagerImpl::ImageResourceRequest{movie->Id(), record, file};
  manager().CloseAllMovies();
  // Taken just before the delivery because the earlier one in this test may already have been
  // counted.
  const size_t before = menus_.Statistics().imagesArrived;
  menus_.DeliverImageResource(orphan);
  EXPECT_EQ(file->useCount, 1) << "the movie went before its image: the file's use is dropped";
  EXPECT_EQ(menus_.Statistics().imagesArrived, before);
  delete file;
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// Both names are turned down before anything is recorded: the request count and the registry stay
// at zero.
TEST_F(ImagesTest, APanelImageNamedNullIsNeverAsked) {
  EXPECT_FALSE(menus_.RequestPanelImage(0, "null", kHudMovieStatusMenu));
  EXPECT_FALSE(menus_.RequestPanelImage(0, nullptr, kHudMovieStatusMenu));
  EXPECT_EQ(menus_.Statistics().imagesRequested, 0u);
  EXPECT_EQ(menus_.Images().Count(), 0u);
}

}  // namespace
}  // namespace zyn::test
