/*
 * Turns draw calls into requests and either sends them to the immediate draw device at once or
 * queues them for the flush. Requests drawn at once borrow the caller's vertices, while queued
 * ones own a byte copy that is freed after the whole queue is drawn. Device flags are built in two
 * stages: the draw call translates the caller's flags and adds its primitive's bits, then
 * DrawImmediate adds those of the request's kind.
 */
#include "engine/world/drawing/ImmediateDraws.h"

#include <array>
#include <cstring>

#include "engine/world/drawing/ImmediateDrawDevice.h"
#include "engine/world/frame/WorldFrameSteps.h"

namespace zyn {
namespace {

constexpr uint32_t kLowBitsMask = 0xF;
constexpr uint32_t kNoBlendFlag = 0x2000;
constexpr uint32_t kNoDepthFlag = 0x10;
constexpr uint32_t kAdditiveFlag = 0x800;
constexpr uint32_t kDepthDeviceBits = 0x40;
constexpr uint32_t kDeferredDeviceBits = 0x600;
constexpr uint32_t kAdditiveDeviceBits = 0x4000;
constexpr uint32_t kScreenDeviceBits = 0x10600000;
constexpr uint32_t kWorldDeviceBits = 0x600000;
constexpr uint32_t kQuadDeviceBits = 0x810000;
constexpr uint32_t kSpriteDeviceBits = 0x811000;
constexpr size_t kSizeWordOffset = 2 * sizeof(float);

// Only the first count requests are live and own their data; entries beyond that are leftovers or
// still empty.
struct ImmediateQueue {
  std::array<ImmediateDrawRequest, kImmediateQueueCapacity> requests{};
  uint32_t count = 0;
};

ImmediateQueue& Queue() {
  static ImmediateQueue queue;
  return queue;
}

// A deferred request owns a copy of its primitives; a full queue refuses the request before
// anything is copied, so nothing is left to free.
void QueueOrDraw(bool deferred, ImmediateDrawRequest request, size_t primitiveBytes) {
  if (!deferred) {
    DrawImmediate(request);
    return;
  }
  ImmediateQueue& queue = Queue();
  // The request is dropped without telling the caller.
  if (queue.count >= kImmediateQueueCapacity) return;
  // Two deferred quads, for example, copy 2 x 128 = 256 bytes.
  const size_t bytes = primitiveBytes * request.primitiveCount;
  auto* copy = new unsigned char[bytes];
  // With no primitives the source pointer is not touched; the zero-length allocation can still be
  // freed like the others.
  if (bytes != 0) std::memcpy(copy, request.data, bytes);
  request.data = copy;
  queue.requests[queue.count++] = request;
}

}  // namespace

// Caller flags 0x401, for example, give 3 from the low bits, 0x40 because 0x10 is absent and 0x600
// for the deferral: 0x643 in all.
uint32_t ImmediateDrawFlags(uint32_t callerFlags) {
  uint32_t flags = 1;
  if ((callerFlags & kLowBitsMask) == 1) flags = 3;
  if ((callerFlags & kLowBitsMask) == 2) flags = 2;
  // Overrides the low-bits choice and has to stay ahead of the lines below, since it assigns and
  // would wipe the bits they add.
  if ((callerFlags & kNoBlendFlag) != 0) flags = 0;
  // Inverted against the other tests: the device bit is set when the caller's bit is missing.
  if ((callerFlags & kNoDepthFlag) == 0) flags |= kDepthDeviceBits;
  if ((callerFlags & kImmediateDeferred) != 0) flags |= kDeferredDeviceBits;
  if ((callerFlags & kAdditiveFlag) != 0) flags |= kAdditiveDeviceBits;
  return flags;
}

void DrawImmediate(const ImmediateDrawRequest& request) {
  ImmediateDrawDevice& device = GetImmediateDrawDevice();
  // Comes before the matrices are asked for, because the camera matrix belongs to the game render
  // object.
  device.EnsureGameRender();
  switch (static_cast<ImmediateDrawKind>(request.kind)) {
    case ImmediateDrawKind::kScreen:
      device.DrawImmediateMesh(device.ScreenMatrix(), request.texture, request.data, request.primitiveCount,
                               request.deviceFlags | kScreenDeviceBits, request.extra);
      return;
    case ImmediateDrawKind::kWorld:
      device.DrawImmediateMesh(device.CameraMatrix(), request.texture, request.data, request.primitiveCount,
                               request.deviceFlags | kWorldDeviceBits, request.extra);
      return;
    case ImmediateDrawKind::kPreparedMesh:
      // The request's texture and extra value are not passed on for this kind.
      device.DrawPreparedMesh(device.CameraMatrix(), request.data, request.primitiveCount,
                              request.deviceFlags | kWorldDeviceBits);
      return;
  }
}

// Frees in a second pass, so every request's data stays valid until the last one is drawn. Pass
// only requests that own their data, never ones that borrow a caller's vertices.
void DrawImmediateList(uint32_t count, ImmediateDrawRequest* requests) {
  for (uint32_t i = 0; i < count; ++i) DrawImmediate(requests[i]);
  for (uint32_t i = 0; i < count; ++i) {
    delete[] static_cast<const unsigned char*>(requests[i].data);
    requests[i].data = nullptr;
  }
}

void FlushImmediateDraws() {
  // Counts every flush, even one that finds the queue empty.
  ++GetWorldFrameSteps().immediateFlushes;
  ImmediateQueue& queue = Queue();
  if (queue.count != 0) DrawImmediateList(queue.count, queue.requests.data());
  // The list has just freed the data and nulled the pointers; without the reset the next flush
  // would draw those requests again with null data.
  queue.count = 0;
}

uint32_t QueuedImmediateDrawCount() { return Queue().count; }

void DrawTriangles(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count) {
  ImmediateDrawRequest request;
  request.kind = static_cast<uint32_t>(ImmediateDrawKind::kWorld);
  request.primitiveCount = count;
  request.deviceFlags = ImmediateDrawFlags(callerFlags);
  request.texture = GetImmediateDrawDevice().GetTexture(textureId);
  request.data = vertices;
  QueueOrDraw((callerFlags & kImmediateDeferred) != 0, request, kTriangleBytes);
}

void DrawQuads(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count) {
  ImmediateDrawRequest request;
  request.kind = static_cast<uint32_t>(ImmediateDrawKind::kWorld);
  request.primitiveCount = count;
  // With caller flags 0 this gives 0x41 | 0x810000 = 0x810041, and DrawImmediate's world bits make
  // it 0xE10041.
  request.deviceFlags = ImmediateDrawFlags(callerFlags) | kQuadDeviceBits;
  request.texture = GetImmediateDrawDevice().GetTexture(textureId);
  request.data = vertices;
  QueueOrDraw((callerFlags & kImmediateDeferred) != 0, request, kQuadBytes);
}

void DrawSprites(uint32_t callerFlags, RenderTexture* texture, const void* vertices, uint32_t count, float size) {
  ImmediateDrawRequest request;
  request.kind = static_cast<uint32_t>(ImmediateDrawKind::kScreen);
  request.primitiveCount = count;
  request.deviceFlags = ImmediateDrawFlags(callerFlags) | kSpriteDeviceBits;
  request.texture = texture;
  request.extra = size;
  request.data = vertices;
  QueueOrDraw((callerFlags & kImmediateDeferred) != 0, request, kSpriteBytes);
}

void DrawSpritesById(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count) {
  float size = 0.0f;
  // Copied as bytes because the vertices arrive untyped. With a count of zero they are not read
  // and the size stays 0.
  if (count != 0) std::memcpy(&size, static_cast<const unsigned char*>(vertices) + kSizeWordOffset, sizeof(size));
  // The deferred flag is forced on, so these sprites are queued whatever the caller passed.
  DrawSprites(callerFlags | kImmediateDeferred, GetImmediateDrawDevice().GetTexture(textureId), vertices, count,
              size);
}

void DrawMesh(const void* meshes, uint32_t count) {
  ImmediateDrawRequest request;
  request.kind = static_cast<uint32_t>(ImmediateDrawKind::kPreparedMesh);
  request.primitiveCount = count;
  request.data = meshes;
  // Bypasses the queue, so the meshes need to live only until this returns; with no caller flags,
  // the world bits are the only device flags sent.
  DrawImmediate(request);
}

}  // namespace zyn
