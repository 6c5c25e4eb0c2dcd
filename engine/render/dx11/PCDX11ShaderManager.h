#pragma once
// The shader manager: finds shader objects by their record's 64-bit key so that shader
// tables share them, and counts references per kind. One per device manager; used on the
// loading thread and the device threads without a lock of its own.

#include <cstddef>
#include <cstdint>

#include "engine/render/dx11/PCDX11Shader.h"

namespace zyn {

/// Buckets by the key's low byte, and one for shaders without a key.
constexpr uint32_t kShaderBucketCount = 257;
constexpr uint32_t kUnsharedBucket = 256;

/// The counters of one kind.
struct ShaderKindCounters {
  int32_t tableReferences = 0;  // entries of live tables
  int32_t distinctObjects = 0;
  int32_t mostReferences = 0;
};

class PCDX11ShaderManager {
 public:
  explicit PCDX11ShaderManager(PCDX11DeviceManager* manager) : manager_(manager) {}
  ~PCDX11ShaderManager();  // releases every shader left
  PCDX11ShaderManager(const PCDX11ShaderManager&) = delete;
  PCDX11ShaderManager& operator=(const PCDX11ShaderManager&) = delete;

  /// The shared shader of the record's key (one more reference), or a new one. `size` bounds
  /// the record. Null when the record is unusable. *created says whether one was made.
  PCDX11Shader* FindOrCreate(PCDX11ShaderKind kind, const uint8_t* record, size_t size, bool copy, bool hasHeader,
                             bool lazy, bool* created);
  /// Drops a reference; true when that destroyed the shader.
  bool ReleaseShader(PCDX11Shader* shader);
  /// Destroys every shader of the kind.
  void ReleaseAll(PCDX11ShaderKind kind);

  ShaderKindCounters& Counters(PCDX11ShaderKind kind) { return counters_[static_cast<int>(kind)]; }

 private:
  PCDX11DeviceManager* manager_;
  ShaderKindCounters counters_[kPCDX11ShaderKindCount];
  PCDX11Shader* buckets_[kPCDX11ShaderKindCount][kShaderBucketCount] = {};
};

}  // namespace zyn
