/*
 * Checks that requests for one image name share a single entry, while the receiver is told
 * separately for every user value. The first test follows an image from waiting, through its
 * completion callback, to release, with ScreenReceiver writing down each notice as text so that
 * order and count can be compared. The second checks that unusable names and a late completion
 * leave the set and the receiver untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/ResolveObject.h"
#include "game/ui/UiImageTextures.h"
#include "game/ui/menus/MenuImageRequests.h"

namespace zyn::test {
namespace {

constexpr uint32_t kImageTexture = 77;

class FixedTextures final : public UiImageTextures {
 public:
  // Every image gets the same id and a null image gets kNoTexture, so 77 in an arrival proves that
  // the loaded image was handed to the texture lookup.
  uint32_t TextureIdOf(const ResolveObject* image) override { return image != nullptr ? kImageTexture : kNoTexture; }
  void ReleaseFlashTexture(uint32_t) override {}
};

class ScreenReceiver final : public IImageReceiver {
 public:
  void OnImageArrived(const MenuImageData& data, uint32_t texture, uintptr_t user) override {
    calls.push_back("arrived " + std::string(data.name) + " " + std::to_string(texture) + " " + std::to_string(user));
  }
  void OnImageReleased(const MenuImageData& data, uintptr_t user) override {
    calls.push_back("released " + std::string(data.name) + " " + std::to_string(user));
  }
  std::vector<std::string> calls;
};

TEST(MenuImageRequestsTest, OneImageServesEveryRequestForItOncePerUserValue) {
  FixedTextures textures;
  ScopedService<UiImageTextures> useTextures(UiImageTexturesSlot(), textures);
  ScreenReceiver screen;
  MenuImageRequests requests(screen);
  // An image on its way, as the first request leaves it: the file's use is the request's.
  auto* file = new ResolveObject();
  // ReleaseAll gives up one of the two uses. The other keeps the object alive so that the test can
  // read the count and delete it itself.
  file->useCount = 2;
  MenuImageData data;
  std::strcpy(data.name, "concept_01");
  // Adding the entry directly, with user value 1, avoids a real load and leaves the image waiting.
  ASSERT_TRUE(requests.Images().Add("concept_01", file, data, 1, false));

  EXPECT_TRUE(requests.Request("concept_01", 2));  // waits with the first: no second load
  EXPECT_EQ(requests.Count(), 1u);
  EXPECT_TRUE(screen.calls.empty());
  // The callback receives the set and the request's id as plain integers. One completion must
  // answer both waiting users, in the order they asked.
  MenuImageRequests::OnImageLoaded(nullptr, reinterpret_cast<uintptr_t>(&requests),
                                   reinterpret_cast<uintptr_t>(requests.Find("concept_01")), file);
  EXPECT_EQ(screen.calls, std::vector<std::string>({"arrived concept_01 77 1", "arrived concept_01 77 2"}));
  screen.calls.clear();
  EXPECT_TRUE(requests.Request("concept_01", 3));  // there already: told at once
  EXPECT_EQ(screen.calls, std::vector<std::string>({"arrived concept_01 77 3"}));

  screen.calls.clear();
  // Each of the three users gets its own release notice, although there is just one entry and one
  // file use to drop.
  requests.ReleaseAll();
  EXPECT_EQ(screen.calls, std::vector<std::string>(
                              {"released concept_01 1", "released concept_01 2", "released concept_01 3"}));
  EXPECT_EQ(requests.Count(), 0u);
  EXPECT_EQ(file->useCount, 1) << "the set's use of the file is dropped";
  delete file;
}

TEST(MenuImageRequestsTest, RequestsWithoutAUsableNameAskForNothing) {
  ScreenReceiver screen;
  MenuImageRequests requests(screen);
  // A name of kNameSize characters leaves no room for the terminating zero, so it must be refused
  // and not cut short.
  const std::string tooLong(MenuImageData::kNameSize, 'x');
  // The cast gives all three list elements the type const char*; a bare nullptr would stop the
  // list's type from being deduced.
  for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str()})
    EXPECT_FALSE(requests.Request(name, 1));
  EXPECT_EQ(requests.Count(), 0u);
  // A completion for a request that was let go meanwhile changes nothing.
  MenuImageRequests::OnImageLoaded(nullptr, reinterpret_cast<uintptr_t>(&requests), 12345, nullptr);
  EXPECT_TRUE(screen.calls.empty());
}

}  // namespace
}  // namespace zyn::test
