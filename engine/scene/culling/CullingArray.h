#pragma once
// The growable arrays in which every convex shape of the culling code keeps its planes,
// verts, bounds and flags, with storage drawn from a culling allocator under a named tag.
//
//   zyn::CullingArray planes;
//   const zyn::CullingAllocatorRef storage{&zyn::DefaultCullingAllocator::Shared(), zyn::kCullingTagFrustumPlanes};
//   planes.Reserve16(storage, 6);
//   planes.ConstructPlanes(planes.count, 6);
//   planes.count = 6;
//
// An array owns no allocator: every growing operation is given one. Storage is never freed
// element by element; arena-backed allocators free nothing and are reset as a whole.

#include <cstdint>

namespace zyn {

/// What each block of culling storage holds, for the allocation report.
enum CullingTag : uint32_t {
  kCullingTagMisc = 0,
  kCullingTagFrustumPlanes = 1,
  kCullingTagFrustumVerts = 2,
  kCullingTagPolytopeVerts = 3,
  kCullingTagPolytopePlanes = 4,
  kCullingTagPolytopeBounds = 5,
  kCullingTagPolytopeEdges = 6,
  kCullingTagOcclusionTrees = 7,
  kCullingTagViewJobBuffers = 8,
  kCullingTagLightJobBuffers = 9,
  kCullingTagTerrainJobBuffers = 10,
  kCullingTagCount = 11,
};

/// The tag of the shadow-volume builder's temporary flag arrays.
inline constexpr uint32_t kCullingTagTemporary = 0xFFFFFFFFu;

/// The report name of a tag ("Misc" ... "Terrain Job Buffers"), or null outside the table.
const char* CullingTagName(uint32_t tag);

/// A block of storage: its elements and how many it holds.
struct CullingBlock {
  void* data;
  uint32_t capacity;
};

struct CullingArray;

/// The allocation interface of culling storage.
class CullingAllocator {
 public:
  virtual ~CullingAllocator() = default;
  /// Gives the array new storage for at least count elements: sets its data and capacity,
  /// leaves its count alone.
  virtual void Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) = 0;
  /// Returns a block given by Alloc.
  virtual void Free(const CullingBlock& block, uint32_t elementSize, uint32_t tag) = 0;
};

/// An allocator and the tag its allocations carry.
struct CullingAllocatorRef {
  CullingAllocator* allocator;
  uint32_t tag;
};

/// Exactly the asked elements from the global heap, 16-byte aligned; Free gives them back.
class DefaultCullingAllocator final : public CullingAllocator {
 public:
  void Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override;
  void Free(const CullingBlock& block, uint32_t elementSize, uint32_t tag) override;
  /// The process-wide instance.
  static DefaultCullingAllocator& Shared();
};

struct CullingArray {
  void* data = nullptr;
  uint32_t capacity = 0;  ///< elements the storage holds
  uint32_t count = 0;     ///< elements in use

  template <typename T>
  T* Elements() {
    return static_cast<T*>(data);
  }
  template <typename T>
  const T* Elements() const {
    return static_cast<const T*>(data);
  }

  /// Grows the storage to hold capacity elements of 1, 8 or 16 bytes, keeping the elements.
  void Reserve1(const CullingAllocatorRef& storage, uint32_t capacity);
  void Reserve8(const CullingAllocatorRef& storage, uint32_t capacity);
  void Reserve16(const CullingAllocatorRef& storage, uint32_t capacity);
  /// Appends one 16-byte element (doubling the storage when full); returns its address.
  void* PushBack16(const CullingAllocatorRef& storage, const void* element);
  /// Fits byte storage to the count; with count 0 the storage is given back (data null).
  void ShrinkToFit1(CullingAllocator* allocator);
  /// Replaces the storage by new storage holding elements [first, last) of the old; the
  /// old block is left to whoever shares it.
  void CopyRange1(const CullingAllocatorRef& storage, uint32_t first, uint32_t last);
  void CopyRange8(const CullingAllocatorRef& storage, uint32_t first, uint32_t last);
  void CopyRange16(const CullingAllocatorRef& storage, uint32_t first, uint32_t last);
  /// Writes the fresh plane (0, 0, -1, 0) into 16-byte elements [first, last).
  void ConstructPlanes(uint32_t first, uint32_t last);

 private:
  void Reserve(const CullingAllocatorRef& storage, uint32_t capacity, uint32_t elementSize);
  void CopyRange(const CullingAllocatorRef& storage, uint32_t first, uint32_t last, uint32_t elementSize);
};

}  // namespace zyn
