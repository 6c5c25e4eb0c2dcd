// The window-resize step: the active back end takes the client size and the clip-to-texture
// matrix is rebuilt and applied.

#include "engine/world/frame/WindowResize.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/window/SdlWindow.h"

namespace zyn {
namespace {

class RecordingWindowCore final : public WindowRenderCore {
 public:
  int32_t BackEndWord() override { return backEnd; }
  void ResizeBackEnd(int32_t kind, uint32_t width, uint32_t height) override { resizes.push_back({kind, width, height}); }
  Vector4& ScreenOffset() override { return offset; }
  Matrix& ClipToTexture() override { return clip; }
  // Stores a copy, so each entry keeps the matrix as it was when applied, even if clip changes
  // later.
  void ApplyClipToTexture() override { applied.push_back(clip); }

  struct Resize {
    int32_t backEnd;
    uint32_t width, height;
  };
  int32_t backEnd = kDirect3D9;
  std::vector<Resize> resizes;
  // Starts away from zero so that the step's clearing of the offset can be seen.
  Vector4 offset = {3, 4, 5, 6};
  Matrix clip = {};
  std::vector<Matrix> applied;
};

class WindowResizeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::InitVideo());
    window_ = platform::CreateTopWindow("resize", platform::Rect{0, 0, 640, 360}, true);
    ASSERT_NE(window_, 0u);
    // Fills the matrix with a value the rebuild does not write, so untouched cells can be told
    // from rebuilt ones.
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) core_.clip.m[r][c] = 9.0f;
    }
  }
  void TearDown() override {
    platform::DestroyTopWindow(window_);
    platform::ShutdownVideo();
  }

  RecordingWindowCore core_;
  ScopedService<WindowRenderCore> use_{WindowRenderCoreSlot(), core_};
  uint32_t window_ = 0;
};

TEST_F(WindowResizeTest, TheActiveBackEndTakesTheClientSizeAndTheMatrixIsRebuilt) {
  for (int32_t backEnd : {WindowRenderCore::kDirect3D9, WindowRenderCore::kDirect3D11}) {
    core_.backEnd = backEnd;
    EXPECT_TRUE(ResizeToWindow(window_));
    ASSERT_EQ(core_.resizes.size(), 1u);
    EXPECT_EQ(core_.resizes[0].backEnd, backEnd);
    EXPECT_EQ(core_.resizes[0].width, 640u);
    EXPECT_EQ(core_.resizes[0].height, 360u);
    // Only the resizes are cleared for the next back end; the applied matrices add up, hence the
    // two expected after the loop.
    core_.resizes.clear();
  }
  EXPECT_EQ(core_.offset.x, 0.0f);
  EXPECT_EQ(core_.offset.w, 0.0f);
  ASSERT_EQ(core_.applied.size(), 2u);
  // Read with row vectors, x becomes 0.5x + 0.5, so -1 maps to 0 and 1 maps to 1; y does the same.
  // The 9 in the last cell is the fixture's fill value: the rebuild leaves that cell alone.
  const float expected[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 9.0f}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(core_.applied.back().m[r][c], expected[r][c]) << r << "," << c;
  }
}

TEST_F(WindowResizeTest, AnUnknownBackEndIsNotResizedButTheMatrixStillIs) {
  // This value selects neither back end, so the resize is skipped, yet the matrix is applied and
  // the call still answers true.
  core_.backEnd = 2;
  EXPECT_TRUE(ResizeToWindow(window_));
  EXPECT_TRUE(core_.resizes.empty());
  ASSERT_EQ(core_.applied.size(), 1u);
  EXPECT_EQ(core_.applied[0].m[0][0], 0.5f);
}

}  // namespace
}  // namespace zyn
