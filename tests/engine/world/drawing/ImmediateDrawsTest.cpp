/*
 * Sends immediate draws through a recording device and checks the matrix, texture, count and flags
 * that arrive. A direct draw reaches the device during the call. A deferred one is copied into a
 * queue of fixed size and reaches the device at the next flush, so the caller's vertices may be
 * gone by then. The queue outlives a test, and the fixture flushes it at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/drawing/ImmediateDrawDevice.h"
#include "engine/world/drawing/ImmediateDraws.h"

namespace {

// Textures are only compared by address; the draws never look inside one.
zyn::RenderTexture* TextureOfId(uint32_t id) {
  // Different ids give different addresses and id 0 gives 0x1000, so no texture here equals the
  // null one recorded for prepared meshes.
  return reinterpret_cast<zyn::RenderTexture*>(static_cast<uintptr_t>(0x1000 + id * 16));
}

struct RecordedImmediateDraw {
  bool prepared = false;
  float matrixMark = 0.0f;  // m[3][0] of the matrix drawn with
  zyn::RenderTexture* texture = nullptr;
  uint32_t count = 0;
  uint32_t flags = 0;
  float extra = 0.0f;
  std::vector<unsigned char> bytes;
};

class RecordingImmediateDevice final : public zyn::ImmediateDrawDevice {
 public:
  // Two different marks in the translation tell which of the two matrices a draw was given.
  static constexpr float kScreenMark = 5.0f;
  static constexpr float kCameraMark = 7.0f;

  void EnsureGameRender() override { ++ensured; }
  zyn::Matrix ScreenMatrix() const override { return Marked(kScreenMark); }
  zyn::Matrix CameraMatrix() const override { return Marked(kCameraMark); }
  void DrawImmediateMesh(const zyn::Matrix& matrix, zyn::RenderTexture* texture, const void* data, uint32_t count,
                         uint32_t flags, float extra) override {
    RecordedImmediateDraw draw{false, matrix.m[3][0], texture, count, flags, extra, {}};
    // Vertices are read when the device draws: keep what a quad list holds at that moment.
    constexpr uint32_t kQuadBits = 0x810000;
    const auto* first = static_cast<const unsigned char*>(data);
    if ((flags & kQuadBits) == kQuadBits) draw.bytes.assign(first, first + count * zyn::kQuadBytes);
    draws.push_back(draw);
  }
  void DrawPreparedMesh(const zyn::Matrix& matrix, const void*, uint32_t count, uint32_t flags) override {
    // A prepared mesh comes without texture or extra value, so those fields are recorded as null
    // and zero.
    draws.push_back({true, matrix.m[3][0], nullptr, count, flags, 0.0f, {}});
  }
  zyn::RenderTexture* GetTexture(uint32_t id) override { return TextureOfId(id); }

  int ensured = 0;
  std::vector<RecordedImmediateDraw> draws;

 private:
  static zyn::Matrix Marked(float mark) {
    zyn::Matrix matrix;
    matrix.SetIdentity();
    matrix.m[3][0] = mark;
    return matrix;
  }
};

class ImmediateDrawsTest : public ::testing::Test {
 protected:
  // A destructor's body runs before the members are destroyed, so the fake device is still in its
  // slot and takes whatever the flush draws.
  ~ImmediateDrawsTest() override {
    zyn::FlushImmediateDraws();  // frees what a test left queued
  }

  RecordingImmediateDevice device;
  // Declared after the device, so the slot lets go of it before it is destroyed.
  zyn::ScopedService<zyn::ImmediateDrawDevice> useDevice{zyn::ImmediateDrawDeviceSlot(), device};
};

// The caller's low two bits 0, 1, 2 and 3 give 1, 3, 2 and 1, and 0x40 is added. 0x10 leaves out
// the 0x40, 0x2000 leaves out the low bits, 0x400 adds 0x600 and 0x800 adds 0x4000. So 0x0C02
// gives 0x2 + 0x40 + 0x600 + 0x4000 = 0x4642.
TEST(ImmediateDrawFlagsTest, TheCallersFlagsGiveTheDeviceFlags) {
  const struct {
    uint32_t caller;
    uint32_t device;
  } cases[] = {
      {0x0001, 0x43}, {0x2010, 0x0}, {0x0C02, 0x4642}, {0x0000, 0x41}, {0x0003, 0x41},
      {0x0011, 0x3},  {0x0012, 0x2}, {0x2001, 0x40},   {0x0400, 0x641}, {0x0800, 0x4041},
  };
  for (const auto& c : cases) EXPECT_EQ(zyn::ImmediateDrawFlags(c.caller), c.device) << std::hex << c.caller;
}

TEST_F(ImmediateDrawsTest, EachKindDrawsThroughItsMatrixAndAnUnknownKindDrawsNothing) {
  const unsigned char vertices[zyn::kQuadBytes] = {1, 2, 3};
  zyn::DrawTriangles(0x0001, 3, vertices, 1);
  zyn::DrawQuads(0x0001, 4, vertices, 1);
  zyn::DrawSprites(0x0001, TextureOfId(9), vertices, 1, 2.5f);
  zyn::DrawMesh(vertices, 2);
  zyn::ImmediateDrawRequest unknown;
  unknown.kind = 3;
  unknown.data = vertices;
  unknown.primitiveCount = 1;
  zyn::DrawImmediate(unknown);

  ASSERT_EQ(device.draws.size(), 4u);
  // Five requests but four draws: the device is made ready before the kind is looked at, so the
  // unknown kind counts here as well.
  EXPECT_EQ(device.ensured, 5);
  // Sprites go through the screen matrix and the other three through the camera matrix. The
  // caller's flag 1 gives the shared 0x43, to which the kind adds its own bits; the prepared mesh
  // has no caller flags and gets just 0x600000.
  const struct {
    bool prepared;
    float mark;
    zyn::RenderTexture* texture;
    uint32_t count;
    uint32_t flags;
    float extra;
  } expected[] = {
      {false, RecordingImmediateDevice::kCameraMark, TextureOfId(3), 1, 0x43 | 0x600000, 0.0f},
      {false, RecordingImmediateDevice::kCameraMark, TextureOfId(4), 1, 0x43 | 0x810000 | 0x600000, 0.0f},
      {false, RecordingImmediateDevice::kScreenMark, TextureOfId(9), 1, 0x43 | 0x811000 | 0x10600000, 2.5f},
      {true, RecordingImmediateDevice::kCameraMark, nullptr, 2, 0x600000, 0.0f},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(device.draws[i].prepared, expected[i].prepared);
    EXPECT_EQ(device.draws[i].matrixMark, expected[i].mark);
    EXPECT_EQ(device.draws[i].texture, expected[i].texture);
    EXPECT_EQ(device.draws[i].count, expected[i].count);
    EXPECT_EQ(device.draws[i].flags, expected[i].flags);
    EXPECT_EQ(device.draws[i].extra, expected[i].extra);
  }
}

TEST_F(ImmediateDrawsTest, ADeferredQuadListDrawsItsOwnCopyAtTheFlush) {
  auto vertices = std::make_unique<unsigned char[]>(2 * zyn::kQuadBytes);
  // The bytes differ along the buffer, so a copy that is too short or shifted would not match at
  // the flush.
  for (size_t i = 0; i < 2 * zyn::kQuadBytes; ++i) vertices[i] = static_cast<unsigned char>(i);
  zyn::DrawQuads(zyn::kImmediateDeferred | 0x0001, 4, vertices.get(), 2);
  vertices.reset();  // the caller frees its vertices right away
  EXPECT_TRUE(device.draws.empty());
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 1u);

  zyn::FlushImmediateDraws();
  ASSERT_EQ(device.draws.size(), 1u);
  // The 0x43 of caller flag 1 with 0x600 added because the draw was deferred.
  EXPECT_EQ(device.draws[0].flags, 0x643u | 0x810000u | 0x600000u);
  ASSERT_EQ(device.draws[0].bytes.size(), 2 * zyn::kQuadBytes);
  for (size_t i = 0; i < 2 * zyn::kQuadBytes; ++i) ASSERT_EQ(device.draws[0].bytes[i], static_cast<unsigned char>(i));
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 0u);
  // The first flush emptied the queue, so a second one draws nothing again.
  zyn::FlushImmediateDraws();
  EXPECT_EQ(device.draws.size(), 1u);
}

// The loop index doubles as the texture id, so the recorded textures show the order: the first
// queued is drawn first, and the last is capacity - 1 and not the refused 999.
TEST_F(ImmediateDrawsTest, AFullQueueDropsFurtherDeferredDrawsUntilTheFlush) {
  const unsigned char vertices[zyn::kTriangleBytes] = {};
  for (uint32_t i = 0; i < zyn::kImmediateQueueCapacity; ++i)
    zyn::DrawTriangles(zyn::kImmediateDeferred, i, vertices, 1);
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), zyn::kImmediateQueueCapacity);
  zyn::DrawTriangles(zyn::kImmediateDeferred, 999, vertices, 1);  // refused, nothing copied (ASan would see a leak)
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), zyn::kImmediateQueueCapacity);

  zyn::FlushImmediateDraws();
  ASSERT_EQ(device.draws.size(), zyn::kImmediateQueueCapacity);
  EXPECT_EQ(device.draws.front().texture, TextureOfId(0));
  EXPECT_EQ(device.draws.back().texture, TextureOfId(zyn::kImmediateQueueCapacity - 1));
  // The flush made room again. This draw is left in the queue for the fixture's destructor to
  // free.
  zyn::DrawTriangles(zyn::kImmediateDeferred, 999, vertices, 1);
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 1u);
}

TEST_F(ImmediateDrawsTest, SpritesByIdAreDeferredWithTheSizeOfTheFirstVertex) {
  float vertices[zyn::kSpriteBytes / sizeof(float)] = {};
  // The third float of the first vertex is the size handed on as the extra value.
  vertices[2] = 6.0f;
  // The caller passes no deferral flag: drawing by id queues by itself, which also shows in the
  // flags as 0x642 and not 0x42.
  zyn::DrawSpritesById(0x0002, 11, vertices, 1);
  EXPECT_TRUE(device.draws.empty());
  zyn::FlushImmediateDraws();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].extra, 6.0f);
  EXPECT_EQ(device.draws[0].texture, TextureOfId(11));
  EXPECT_EQ(device.draws[0].flags, 0x642u | 0x811000u | 0x10600000u);
}

}  // namespace
