#pragma once
// The shader manager: every Direct3D 9 shader of the device manager, found by its 64-bit key
// in one of two hash tables (vertex and pixel) so that tables that hold the same record share
// one shader, counted by reference. Shaders without a key are never shared.
//
//   bool created = false;
//   zyn::PCPixelShader* shader = shaders.FindOrCreatePixelShader(record, true, true, &created);
//   ...
//   zyn::ReleaseShader(shader, shaders.GetBuckets(true));   // true when that destroyed it

#include <cstddef>
#include <cstdint>

#include "engine/render/dx9/PCShader.h"

namespace zyn {

/// Buckets of each hash table: one per low byte of a key, and one for unkeyed shaders.
constexpr uint32_t kShaderBuckets = 257;
constexpr uint32_t kUnkeyedShaderBucket = 256;

class PCShaderManager {
 public:
  explicit PCShaderManager(PCDeviceManager* manager) : manager_(manager) {}
  /// DeleteAll.
  ~PCShaderManager();
  PCShaderManager(const PCShaderManager&) = delete;
  PCShaderManager& operator=(const PCShaderManager&) = delete;

  /// The shader of the record's key (one more reference), or a new one (`created`). Without
  /// `hasHeader` the record is bare code of `bareBytes`.
  PCVertexShader* FindOrCreateVertexShader(const uint8_t* record, bool copyRecords, bool hasHeader, bool* created,
                                           size_t bareBytes = 0);
  PCPixelShader* FindOrCreatePixelShader(const uint8_t* record, bool copyRecords, bool hasHeader, bool* created,
                                         size_t bareBytes = 0);
  /// Deletes every shader of both tables; the counts become 0.
  void DeleteAll();
  PCShader** GetBuckets(bool pixel) { return pixel ? pixelBuckets_ : vertexBuckets_; }

  // Counts the tables keep.
  uint32_t pixelReferences = 0;
  uint32_t uniquePixelShaders = 0;
  uint32_t vertexReferences = 0;
  uint32_t uniqueVertexShaders = 0;
  uint32_t peakPixelReferences = 0;
  uint32_t peakVertexReferences = 0;

 private:
  PCShader* FindOrCreate(bool pixel, const uint8_t* record, bool copyRecords, bool hasHeader, bool* created,
                         size_t bareBytes);

  PCDeviceManager* manager_;
  PCShader* pixelBuckets_[kShaderBuckets] = {};
  PCShader* vertexBuckets_[kShaderBuckets] = {};
};

/// The bucket of a key.
uint32_t ShaderBucket(uint64_t key);
/// Drops a reference of a shader of the buckets; at zero it is unlinked and deleted (true).
/// A shader not in its bucket changes nothing.
bool ReleaseShader(PCShader* shader, PCShader** buckets);

}  // namespace zyn
