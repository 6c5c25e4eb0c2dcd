/*
 * Checks the Direct3D 9 buffers of the recording device: locking, creation, binding and the vertex
 * declarations that go with them. Buffers keep their bytes in memory and count their locks, while
 * the device logs the calls made on it, refused ones included, so a test can compare both with
 * what it did. Injected failures make a chosen kind of call fail. Buffers in the default pool
 * block a device reset, managed ones live through it, and the reset clears the bindings.
 */
#include "platform/d3d/RecordingBuffer9.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice9.h"

namespace platform::d3d {
namespace {

class RecordingBuffer9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    ASSERT_EQ(CreateDirect3D9(&d3d_), kOk);
    const PresentParameters9 parameters{2, 2, kFormat9A8R8G8B8, 1, 0, 0, kSwapEffect9Discard, 0, true, false, 0, 0, 0,
                                        kPresentInterval9One};
    ASSERT_EQ(d3d_->CreateDevice(0, kDeviceType9Hal, 5, kCreate9Multithreaded, &parameters, &device_), kOk);
  }
  // The device goes before the Direct3D object that made it. Clearing the injected failures keeps
  // one that a test did not use up from hitting the next test.
  void TearDown() override {
    SafeRelease(device_);
    SafeRelease(d3d_);
    ClearInjectedFailures();
    ResetD3DSystem();
  }

  Direct3D9* d3d_ = nullptr;
  Device9* device_ = nullptr;
};

TEST_F(RecordingBuffer9Test, LocksKeepTheBytesWrittenAtTheirOffsetAndRefuseRangesPastTheEnd) {
  Buffer9* buffer = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, 0, 0, kPool9Managed, &buffer), kOk);
  void* bits = nullptr;
  ASSERT_EQ(buffer->Lock(16, 8, &bits, 0), kOk);
  // This refusal leaves the first lock in place, as the Unlock after it succeeds.
  EXPECT_EQ(buffer->Lock(0, 0, &bits, 0), kError9InvalidCall) << "already locked";
  ASSERT_EQ(buffer->Unlock(), kOk);
  ASSERT_EQ(buffer->Lock(16, 8, &bits, 0), kOk);
  std::memcpy(bits, "ABCDEFGH", 8);
  ASSERT_EQ(buffer->Unlock(), kOk);
  // The lock began at byte 16, so the text must be there, and byte 15, just before the range, must
  // still be 0.
  EXPECT_EQ(std::memcmp(buffer->GetBytes().data() + 16, "ABCDEFGH", 8), 0);
  EXPECT_EQ(buffer->GetBytes()[15], 0);
  ASSERT_EQ(buffer->Lock(0, 0, &bits, kLock9Discard), kOk) << "size 0 locks the whole buffer";
  EXPECT_EQ(bits, buffer->GetBytes().data());
  ASSERT_EQ(buffer->Unlock(), kOk);
  EXPECT_EQ(buffer->GetDiscardCount(), 1u);
  // The three locks that succeeded: two of the range at 16 and the discarding one. The refused
  // attempt in between is not counted.
  EXPECT_EQ(buffer->GetLockCount(), 3u);
  // 60 + 8 = 68 runs past the 64 bytes. The refusal also sets the pointer to null, so the address
  // from the earlier lock does not linger in it.
  EXPECT_EQ(buffer->Lock(60, 8, &bits, 0), kError9InvalidCall);
  EXPECT_EQ(bits, nullptr);
  // Size 0 means the whole buffer, yet an offset past the end is refused all the same.
  EXPECT_EQ(buffer->Lock(65, 0, &bits, 0), kError9InvalidCall);
  EXPECT_EQ(buffer->Unlock(), kError9InvalidCall) << "not locked";
  // The failure is injected under Map, the kind that covers Lock. The buffer must come out of it
  // unlocked, or it could not be locked again.
  InjectFailure(CallKind::Map, kError9DeviceLost);
  EXPECT_EQ(buffer->Lock(0, 0, &bits, 0), kError9DeviceLost);
  EXPECT_FALSE(buffer->IsLocked());
  buffer->Release();
}

TEST_F(RecordingBuffer9Test, CreationChecksLengthFormatAndInjectedFailuresAndDefaultPoolBuffersHoldResetBack) {
  Buffer9* buffer = nullptr;
  EXPECT_EQ(device_->CreateVertexBuffer(0, 0, 0, kPool9Managed, &buffer), kError9InvalidCall);
  // The length is valid here; the refusal is for the format, a colour format and not one of the
  // index formats.
  EXPECT_EQ(device_->CreateIndexBuffer(16, 0, kFormat9A8R8G8B8, kPool9Managed, &buffer), kError9InvalidCall);
  EXPECT_EQ(buffer, nullptr);
  // Used up by the next creation: the buffers made after it succeed although nothing clears the
  // failure.
  InjectFailure(CallKind::CreateBuffer, kError9OutOfVideoMemory);
  EXPECT_EQ(device_->CreateIndexBuffer(16, 0, kFormat9Index16, kPool9Managed, &buffer), kError9OutOfVideoMemory);

  Buffer9* dynamic = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(256, kUsage9Dynamic | kUsage9WriteOnly, 0, kPool9Default, &dynamic), kOk);
  Buffer9* managed = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(256, 0, kFormat9Index32, kPool9Managed, &managed), kOk);
  EXPECT_EQ(managed->GetDescription().format, kFormat9Index32);
  // Counts the dynamic buffer alone, as the managed one is not in the default pool. That one
  // buffer makes the first Reset below fail, and releasing it lets the second succeed while the
  // managed buffer is still held.
  EXPECT_EQ(device_->GetLiveDefaultPoolResources(), 1);
  const PresentParameters9 parameters = device_->GetPresentParameters();
  EXPECT_EQ(device_->Reset(&parameters), kError9InvalidCall);
  dynamic->Release();
  EXPECT_EQ(device_->Reset(&parameters), kOk) << "managed buffers survive a reset";
  managed->Release();
}

TEST_F(RecordingBuffer9Test, StreamsIndicesAndDeclarationsAreBoundLoggedAndForgottenByAReset) {
  Buffer9* vertices = nullptr;
  Buffer9* indices = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(128, 0, 0, kPool9Managed, &vertices), kOk);
  ASSERT_EQ(device_->CreateIndexBuffer(128, 0, kFormat9Index16, kPool9Managed, &indices), kOk);
  const VertexElement9 elements[] = {{0, 0, kDeclType9Float3, 0, kDeclUsage9Position, 0},
                                     {1, 0, kDeclType9Float4, 0, kDeclUsage9TexCoord, 1},
                                     kDeclEnd9};
  Declaration9* declaration = nullptr;
  ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), kOk);
  // The end marker closes the list and is not stored, so three entries give two elements.
  ASSERT_EQ(declaration->GetElements().size(), 2u);
  EXPECT_EQ(declaration->GetElements()[1].usageIndex, 1);

  // The offset is 32 and the stride 16, as the getters confirm further down. The two refused calls
  // after it must leave this binding as it is.
  EXPECT_EQ(device_->SetStreamSource(0, vertices, 32, 16), kOk);
  EXPECT_EQ(device_->SetStreamSource(1, indices, 0, 0), kError9InvalidCall) << "an index buffer is no stream";
  EXPECT_EQ(device_->SetStreamSource(kStreams9, vertices, 0, 0), kError9InvalidCall);
  EXPECT_EQ(device_->SetIndices(vertices), kError9InvalidCall);
  EXPECT_EQ(device_->SetIndices(indices), kOk);
  EXPECT_EQ(device_->SetVertexDeclaration(declaration), kOk);
  EXPECT_EQ(device_->GetStreamSource(0).buffer, vertices);
  EXPECT_EQ(device_->GetStreamSource(0).offset, 32u);
  EXPECT_EQ(device_->GetStreamSource(0).stride, 16u);
  EXPECT_EQ(device_->GetIndices(), indices);
  EXPECT_EQ(device_->GetVertexDeclaration(), declaration);
  // One accepted call and two refused ones: the log takes a call whatever its result.
  EXPECT_EQ(device_->CountCalls(Call9::SetStreamSource), 3u);
  const CallRecord9& last = device_->GetCalls().back();
  EXPECT_EQ(last.call, Call9::SetVertexDeclaration);

  const PresentParameters9 parameters = device_->GetPresentParameters();
  // Both buffers are managed, so they do not stand in the way of the reset, and the test still
  // holds its references. What the reset drops is the bindings.
  ASSERT_EQ(device_->Reset(&parameters), kOk);
  EXPECT_EQ(device_->GetStreamSource(0).buffer, nullptr);
  EXPECT_EQ(device_->GetIndices(), nullptr);
  EXPECT_EQ(device_->GetVertexDeclaration(), nullptr);
  declaration->Release();
  indices->Release();
  vertices->Release();
}

TEST_F(RecordingBuffer9Test, DeclarationsNeedTheirEndElementAndKnownTypes) {
  // One entry more than a declaration may have and none of them an end marker, so the search for
  // the end has to give up at the limit.
  VertexElement9 unended[kMaxDeclElements9 + 1];
  for (VertexElement9& element : unended) element = {0, 0, kDeclType9Float1, 0, kDeclUsage9TexCoord, 0};
  Declaration9* declaration = nullptr;
  EXPECT_EQ(device_->CreateVertexDeclaration(unended, &declaration), kError9InvalidCall);
  const VertexElement9 unknown[] = {{0, 0, kDeclType9Unused, 0, 0, 0}, kDeclEnd9};
  EXPECT_EQ(device_->CreateVertexDeclaration(unknown, &declaration), kError9InvalidCall);
  InjectFailure(CallKind::CreateInputLayout, kError9OutOfVideoMemory);
  // An end marker alone is a valid declaration with no elements. The first attempt therefore fails
  // only through the injected error, and the second, with the same input, succeeds.
  const VertexElement9 empty[] = {kDeclEnd9};
  EXPECT_EQ(device_->CreateVertexDeclaration(empty, &declaration), kError9OutOfVideoMemory);
  ASSERT_EQ(device_->CreateVertexDeclaration(empty, &declaration), kOk);
  EXPECT_TRUE(declaration->GetElements().empty());
  declaration->Release();
}

}  // namespace
}  // namespace platform::d3d
