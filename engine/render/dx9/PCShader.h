#pragma once
// The Direct3D 9 shaders the back end binds: each holds its code (a shader record of a table,
// or bare code) and makes its Direct3D shader when it is first bound; a device release drops
// that object, and the next bind makes it again. Shaders with the same key are one object,
// shared through the shader manager with a reference count.
//
//   zyn::PCPixelShader* shader = shaderManager->FindOrCreatePixelShader(record, true, true, &created);
//   if (shader->GetDeviceShader() == nullptr && !shader->CreateDeviceShader(device)) manager->OnDeviceError();

#include <cstddef>
#include <cstdint>

#include "engine/render/ShaderRecordFormat.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

/// Shader tables and code are read in 32-bit words.
constexpr size_t kShaderWordBytes = 4;
/// The key of shaders that are never shared (bare code, or a record keyed 0).
constexpr uint64_t kNoShaderKey = 0;

/// What a shader is made from: its record (or the all-zero default record for bare code) and
/// its code. With `copied` the data lives in a block of its own.
struct ShaderData {
  /// Takes the record (hasHeader: code 16 bytes in, its length from the record) or bare code
  /// of `bareBytes`, copied into a game-heap block when `copy` is set.
  void Set(const uint8_t* record, bool copy, bool hasHeader, size_t bareBytes);
  /// Frees the copied block.
  void Free();
  uint64_t Key() const;

  const uint8_t* record = nullptr;
  const uint8_t* code = nullptr;
  size_t codeBytes = 0;
  bool copied = false;
};

/// The key of a shader record (two words at byte 8, low first).
uint64_t ReadShaderKey(const uint8_t* record);
/// The record's length in bytes, header included.
uint32_t ReadShaderRecordLength(const uint8_t* record);

class PCShader : public PCInternalResource {
 public:
  ~PCShader() override;

  /// Nothing to make at device creation: the Direct3D shader is made at the first bind.
  bool OnCreateDevice() override { return true; }
  /// Drops the Direct3D shader.
  void OnReleaseDevice() override;
  /// A reset keeps it: shaders are not in the default pool.
  bool OnResetDevice() override { return true; }
  void OnLostDevice() override {}

  /// Makes the Direct3D shader from the code; false when the device refuses it.
  bool CreateDeviceShader(platform::d3d::Device9* device);
  platform::d3d::Shader9* GetDeviceShader() const { return deviceShader_; }
  bool IsPixel() const { return pixel_; }
  const ShaderData& GetData() const { return data_; }

  // The shader manager's bookkeeping.
  uint32_t references = 1;
  PCShader* nextInBucket = nullptr;

 protected:
  PCShader(PCDeviceManager* manager, bool pixel, const ShaderData& data);

 private:
  bool pixel_;
  ShaderData data_;
  platform::d3d::Shader9* deviceShader_ = nullptr;
};

class PCVertexShader final : public PCShader {
 public:
  PCVertexShader(PCDeviceManager* manager, const ShaderData& data) : PCShader(manager, false, data) { CreateIfReady(); }
};

class PCPixelShader final : public PCShader {
 public:
  PCPixelShader(PCDeviceManager* manager, const ShaderData& data) : PCShader(manager, true, data) { CreateIfReady(); }
};

}  // namespace zyn
