/*
 * Checks the layout, locking and creation rules of the in-memory Direct3D 9 textures, and the
 * per-adapter format check. Textures are created from a description giving type, width, height,
 * depth, level count and format, then inspected through pitches, level bytes and locks. Locking is
 * tracked per level, and a refused lock must leave that state as it was. Expected sizes are worked
 * out by hand from the format's texel or block size.
 */
#include "platform/d3d/RecordingTexture9.h"

#include <gtest/gtest.h>

#include "platform/d3d/InjectedFailures.h"

namespace platform::d3d {
namespace {

class RecordingTexture9Test : public ::testing::Test {
 protected:
  void SetUp() override { ResetD3DSystem(); }
  void TearDown() override {
    // Drops a failure that was injected but not used up, which would otherwise hit a call in a
    // later test.
    ClearInjectedFailures();
    ResetD3DSystem();
  }
};

TEST_F(RecordingTexture9Test, LevelsKeepTheirBytesAtAlignedPitches) {
  Texture9* texture = nullptr;
  // A level count of 0 asks for the whole chain, halving each side and rounding down, but not
  // below 1, until 1x1 is reached.
  ASSERT_EQ(CreateTexture9({kResourceType9Texture, 6, 3, 1, 0, kFormat9R5G6B5}, &texture), kOk);
  EXPECT_EQ(texture->GetLevelCount(), 3u);  // 6x3, 3x1, 1x1
  EXPECT_EQ(texture->GetRowPitch(0), 12u);
  EXPECT_EQ(texture->GetRowPitch(1), 8u);  // 6 bytes, rounded up to the machine's 4
  LevelDescription9 level{};
  EXPECT_EQ(texture->GetLevelDescription(1, &level), kOk);
  EXPECT_EQ(level.width, 3u);
  EXPECT_EQ(level.height, 1u);
  EXPECT_EQ(texture->GetLevelDescription(3, &level), kError9InvalidCall);

  LockedRect9 locked{};
  ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), kOk);
  EXPECT_EQ(locked.pitch, 8);
  // Three texels of 2 bytes fill bytes 0 to 5 of the 8-byte row, so this is the last byte before
  // the padding. Reading it back after the unlock shows that the lock exposed the texture's own
  // storage.
  static_cast<uint8_t*>(locked.bits)[5] = 0x5A;
  EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), kError9InvalidCall) << "already locked";
  EXPECT_EQ(texture->UnlockRect(1), kOk);
  EXPECT_EQ(texture->UnlockRect(1), kError9InvalidCall) << "not locked";
  EXPECT_EQ(texture->GetLevelBytes(0, 1)[5], 0x5A);
  LockedBox9 box{};
  EXPECT_EQ(texture->LockBox(0, &box, nullptr, 0), kError9InvalidCall) << "not a volume";
  EXPECT_EQ(texture->LockRect(0, nullptr, nullptr, 0), kError9InvalidCall);
  // LockRect answers to the Map failure kind.
  InjectFailure(CallKind::Map, kError9InvalidCall);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), kError9InvalidCall);
  EXPECT_EQ(texture->UnlockRect(0), kError9InvalidCall) << "the failed lock left it unlocked";
  texture->Release();
}

TEST_F(RecordingTexture9Test, CubeFacesVolumeSlicesAndBlockRows) {
  Texture9* cube = nullptr;
  ASSERT_EQ(CreateTexture9({kResourceType9CubeTexture, 8, 8, 1, 1, kFormat9Dxt1}, &cube), kOk);
  EXPECT_EQ(cube->GetRowPitch(0), 16u);  // two blocks of 8 bytes
  // Two rows of blocks at 16 bytes give 32. Faces run from 0 to 5, so face 6 has no bytes and
  // cannot be locked.
  EXPECT_EQ(cube->GetLevelBytes(5, 0).size(), 32u);
  EXPECT_TRUE(cube->GetLevelBytes(6, 0).empty());
  LockedRect9 rect{};
  EXPECT_EQ(cube->LockRect(6, 0, &rect, nullptr, 0), kError9InvalidCall);
  cube->Release();

  Texture9* volume = nullptr;
  ASSERT_EQ(CreateTexture9({kResourceType9VolumeTexture, 4, 2, 3, 1, kFormat9A8R8G8B8}, &volume), kOk);
  LockedBox9 box{};
  ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), kOk);
  // Four texels of 4 bytes make a row of 16, two rows a slice of 32, and three slices the 96 bytes
  // of the level.
  EXPECT_EQ(box.rowPitch, 16);
  EXPECT_EQ(box.slicePitch, 32);
  EXPECT_EQ(volume->GetLevelBytes(0, 0).size(), 96u);
  EXPECT_EQ(volume->UnlockBox(0), kOk);
  volume->Release();

  Texture9* none = nullptr;
  EXPECT_EQ(CreateTexture9({kResourceType9Texture, 0, 4, 1, 1, kFormat9A8}, &none), kError9InvalidCall);
  // The size is valid this time, so the error can come only from the injection. Neither failed
  // creation may write a texture to the pointer.
  InjectFailure(CallKind::CreateTexture, kErrorOutOfMemory);
  EXPECT_EQ(CreateTexture9({kResourceType9Texture, 4, 4, 1, 1, kFormat9A8}, &none), kErrorOutOfMemory);
  EXPECT_EQ(none, nullptr);
}

TEST_F(RecordingTexture9Test, FormatChecksRefuseOnlyTheListedUses) {
  Adapter& adapter = GetD3DSystem().adapters[0];
  // An entry refuses one exact combination of format, resource type and usage. The same format
  // with another type or usage stays available.
  adapter.refusedFormats9 = {{kFormat9A8, kResourceType9VolumeTexture, 0}, {kFormat9R16F, kResourceType9Texture, 1}};
  EXPECT_EQ(CheckDeviceFormat9(adapter, kFormat9A8, kResourceType9VolumeTexture, 0), kError9NotAvailable);
  EXPECT_EQ(CheckDeviceFormat9(adapter, kFormat9A8, kResourceType9Texture, 0), kOk);
  EXPECT_EQ(CheckDeviceFormat9(adapter, kFormat9R16F, kResourceType9Texture, 0), kOk) << "refused as a render target only";
  EXPECT_EQ(CheckDeviceFormat9(adapter, kFormat9R16F, kResourceType9Texture, 1), kError9NotAvailable);
}

}  // namespace
}  // namespace platform::d3d
