#pragma once
// Small textured primitives drawn at once or deferred to the end of the frame: triangles and
// quads in world space through the current camera, sprites in screen space, prepared meshes.
// A deferred draw (caller's flag 0x400) owns a copy of its vertices in a queue of at most 255
// requests that FlushImmediateDraws draws and empties.
//
//   zyn::DrawQuads(zyn::kImmediateDeferred, textureId, vertices, 2);   // copies, draws later
//   zyn::FlushImmediateDraws();                                        // end of frame
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace zyn {

class RenderTexture;

/// The caller's flags the draws read.
inline constexpr uint32_t kImmediateDeferred = 0x400;  ///< copy the vertices and queue the request

/// Where a request draws.
enum class ImmediateDrawKind : uint32_t {
  kScreen = 0,        ///< the global screen matrix
  kWorld = 1,         ///< the current camera's matrix
  kPreparedMesh = 2,  ///< the device's prepared-mesh draw
};

struct ImmediateDrawRequest {
  uint32_t kind = 0;  ///< an ImmediateDrawKind; other values draw nothing
  uint32_t primitiveCount = 0;
  uint32_t deviceFlags = 0;
  RenderTexture* texture = nullptr;
  float extra = 0.0f;  ///< a sprite's size
  /// The primitives; a queued request owns them (allocated with new[] of bytes).
  const void* data = nullptr;
};

/// Requests the queue holds at most.
inline constexpr uint32_t kImmediateQueueCapacity = 255;
/// Bytes of one vertex and of each primitive.
inline constexpr size_t kImmediateVertexBytes = 32;
inline constexpr size_t kTriangleBytes = 3 * kImmediateVertexBytes;
inline constexpr size_t kQuadBytes = 4 * kImmediateVertexBytes;
inline constexpr size_t kSpriteBytes = 4 * kImmediateVertexBytes;

/// The device flags of the caller's flags (without a kind's own bits).
uint32_t ImmediateDrawFlags(uint32_t callerFlags);

/// Draws one request now (nothing for an unknown kind).
void DrawImmediate(const ImmediateDrawRequest& request);
/// Draws `count` queued requests in order, then frees each one's data.
void DrawImmediateList(uint32_t count, ImmediateDrawRequest* requests);
/// Draws the queue when it holds requests and empties it.
void FlushImmediateDraws();
/// Requests waiting in the queue.
uint32_t QueuedImmediateDrawCount();

/// World-space triangles of three vertices each.
void DrawTriangles(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count);
/// World-space quads of four vertices each.
void DrawQuads(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count);
/// Screen-space sprites of four vertices each, `size` handed on as the extra value.
void DrawSprites(uint32_t callerFlags, RenderTexture* texture, const void* vertices, uint32_t count, float size);
/// Deferred sprites whose size is the third word of the first vertex.
void DrawSpritesById(uint32_t callerFlags, uint32_t textureId, const void* vertices, uint32_t count);
/// Prepared meshes drawn at once.
void DrawMesh(const void* meshes, uint32_t count);

}  // namespace zyn
