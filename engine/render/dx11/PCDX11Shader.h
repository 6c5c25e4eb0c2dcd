#pragma once
// Shader objects of the Direct3D 11 back end: one per distinct shader record, shared between
// shader tables by the record's 64-bit key and counted. The device object is made on the
// device manager's worker, at device creation or (lazy shaders) on first use.
//
//   platform::d3d::Shader* shader = pixelShader->GetD3DShader();   // waits for the worker

#include <cstddef>
#include <cstdint>

#include "engine/render/ShaderRecordFormat.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "platform/d3d/RecordingDevice.h"

namespace zyn {

/// The six kinds, in the shader manager's order.
enum class PCDX11ShaderKind : uint8_t { Pixel, Vertex, Hull, Domain, Compute, Geometry };
constexpr int kPCDX11ShaderKindCount = 6;

/// The key of the shared empty record: shaders without a header; never shared.
constexpr uint64_t kEmptyShaderKey = 0;

/// A shader's record and code.
struct ShaderBytecode {
  const uint8_t* record = nullptr;  // the record (or the shared empty record)
  const uint8_t* code = nullptr;
  bool owned = false;  // the record is a copy this object frees
  uint32_t codeSize = 0;

  /// With a header the record's size is its second word and the code starts 16 bytes in;
  /// without, `size` bytes are all code. With `copy` the record is duplicated and owned.
  /// False (nothing set) when the record's size word is below the header or above `size`.
  bool Set(const uint8_t* record, size_t size, bool copy, bool hasHeader);
  void Free();
  /// The record's key (kEmptyShaderKey without a header).
  uint64_t Key() const;
};

class PCDX11Shader : public PCDX11AsyncCreateResource {
 public:
  /// Takes over the bytecode; a non-lazy shader is queued for creation when the device exists.
  PCDX11Shader(PCDX11DeviceManager* manager, PCDX11ShaderKind kind, const ShaderBytecode& bytecode, bool lazy);
  ~PCDX11Shader() override;

  /// The device object, made (and waited for) on first use; null when creation failed or was refused.
  platform::d3d::Shader* GetD3DShader();
  PCDX11ShaderKind Kind() const { return kind_; }
  const ShaderBytecode& Bytecode() const { return bytecode_; }
  bool IsLazy() const { return lazy_; }

  bool OnCreateDevice() override;
  void OnDestroyDevice() override;
  void ASyncCreate(uintptr_t argument) override;

  // For the shader manager.
  int32_t references = 1;
  PCDX11Shader* nextInBucket = nullptr;

 private:
  PCDX11ShaderKind kind_;
  ShaderBytecode bytecode_;
  bool lazy_;
  platform::d3d::Shader* deviceShader_ = nullptr;
};

/// The shader model of a code block (major at byte 77 x 10 + minor at byte 76); 0 when the
/// code is too short to hold it.
uint32_t ShaderModelOf(const uint8_t* code, uint32_t codeSize);
/// True when the device's feature level creates the model (40 on 10_0, 41 on 10_1, 50 on 11_0, else 20).
bool IsShaderModelSupported(uint32_t featureLevel, uint32_t model);

}  // namespace zyn
