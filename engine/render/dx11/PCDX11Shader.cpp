/*
 * Parses shader records and turns their code into Direct3D shader objects through an asynchronous
 * request. Bytecode passes by value into PCDX11Shader, which then frees any owned copy.
 * ASyncCreate reads that bytecode and writes deviceShader_, so GetD3DShader, OnDestroyDevice and
 * the destructor settle a pending request before they use or release the pointer.
 */
#include "engine/render/dx11/PCDX11Shader.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

constexpr uint32_t kModelMinorByte = 76;
constexpr uint32_t kModelMajorByte = 77;

platform::d3d::ShaderStage StageOf(PCDX11ShaderKind kind) {
  switch (kind) {
    case PCDX11ShaderKind::Pixel: return platform::d3d::ShaderStage::Pixel;
    case PCDX11ShaderKind::Vertex: return platform::d3d::ShaderStage::Vertex;
    case PCDX11ShaderKind::Hull: return platform::d3d::ShaderStage::Hull;
    case PCDX11ShaderKind::Domain: return platform::d3d::ShaderStage::Domain;
    case PCDX11ShaderKind::Compute: return platform::d3d::ShaderStage::Compute;
    case PCDX11ShaderKind::Geometry: return platform::d3d::ShaderStage::Geometry;
  }
  return platform::d3d::ShaderStage::Vertex;
}

uint32_t ReadWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

}  // namespace

bool ShaderBytecode::Set(const uint8_t* source, size_t size, bool copy, bool hasHeader) {
  uint32_t recordBytes = static_cast<uint32_t>(size);
  if (hasHeader) {
    if (size < kShaderRecordHeaderBytes) return false;
    // The size word counts the header too: 116 gives 100 bytes of code after the 16-byte header.
    // Checking it against both bounds keeps the subtraction below from wrapping and the copy
    // inside the source.
    recordBytes = ReadWord(source + 4);
    if (recordBytes < kShaderRecordHeaderBytes || recordBytes > size) return false;
  }
  const uint8_t* kept = source;
  if (copy) {
    auto* duplicate = new uint8_t[recordBytes];
    std::memcpy(duplicate, source, recordBytes);
    kept = duplicate;
  }
  owned = copy;
  record = hasHeader ? kept : nullptr;
  code = hasHeader ? kept + kShaderRecordHeaderBytes : kept;
  codeSize = hasHeader ? recordBytes - kShaderRecordHeaderBytes : recordBytes;
  return true;
}

void ShaderBytecode::Free() {
  // delete[] needs the pointer new[] returned, which is the record with a header and the code
  // without one. Struct copies share that pointer, so only one holder may free it.
  if (owned) delete[] (record != nullptr ? record : code);
  record = nullptr;
  code = nullptr;
  owned = false;
}

uint64_t ShaderBytecode::Key() const {
  if (record == nullptr) return kEmptyShaderKey;
  uint64_t key;
  std::memcpy(&key, record + 8, sizeof(key));
  return key;
}

uint32_t ShaderModelOf(const uint8_t* code, uint32_t codeSize) {
  // Byte 77 must exist, so 78 bytes is the shortest code accepted.
  if (code == nullptr || codeSize <= kModelMajorByte) return 0;
  // Major 4 and minor 1 give 41.
  return code[kModelMajorByte] * 10u + code[kModelMinorByte];
}

bool IsShaderModelSupported(uint32_t featureLevel, uint32_t model) {
  uint32_t limit = 20;
  if (featureLevel == platform::d3d::kFeatureLevel10_0) limit = 40;
  if (featureLevel == platform::d3d::kFeatureLevel10_1) limit = 41;
  if (featureLevel == platform::d3d::kFeatureLevel11_0) limit = 50;
  // A limit of 41 admits models 40 and 41 and refuses 50.
  return limit >= model;
}

PCDX11Shader::PCDX11Shader(PCDX11DeviceManager* manager, PCDX11ShaderKind kind, const ShaderBytecode& bytecode,
                           bool lazy)
    : PCDX11AsyncCreateResource(manager), kind_(kind), bytecode_(bytecode), lazy_(lazy) {
  // Runs in the body, when the members are set and virtual calls already reach this class's
  // overrides.
  CreateIfDeviceExists();
}

PCDX11Shader::~PCDX11Shader() {
  CancelOrWaitForCreate();  // the worker must be done with the bytecode
  platform::d3d::SafeRelease(deviceShader_);
  bytecode_.Free();
}

bool PCDX11Shader::OnCreateDevice() {
  // Reports success without a device object; GetD3DShader requests it later.
  if (lazy_) return true;
  platform::d3d::SafeRelease(deviceShader_);
  RequestCreate(0);
  return true;
}

void PCDX11Shader::OnDestroyDevice() {
  CancelOrWaitForCreate();
  platform::d3d::SafeRelease(deviceShader_);
}

platform::d3d::Shader* PCDX11Shader::GetD3DShader() {
  // Pending is tested first, so the pointer is not read while the worker may be writing it.
  if (!IsCreatePending() && deviceShader_ != nullptr) return deviceShader_;
  if (!IsCreatePending()) {
    if (GetManager()->GetDevice() == nullptr) return nullptr;
    RequestCreate(0);
  }
  WaitForCreate();
  return deviceShader_;
}

void PCDX11Shader::ASyncCreate(uintptr_t /*argument*/) {
  platform::d3d::Device* device = GetManager()->GetDevice();
  if (device == nullptr) return;
  // Only these two kinds are checked against the feature level; the others go straight to the
  // device. Code too short to hold a model is refused without a log line.
  if (kind_ == PCDX11ShaderKind::Vertex || kind_ == PCDX11ShaderKind::Pixel) {
    const uint32_t model = ShaderModelOf(bytecode_.code, bytecode_.codeSize);
    if (model == 0 || !IsShaderModelSupported(device->GetFeatureLevel(), model)) {
      if (model != 0) {
        Log(kind_ == PCDX11ShaderKind::Vertex
                ? "PCDX11VertexShader has SM5, but only SM4 is supported, skipping creation.\n"
                : "PCDX11PixelShader has SM5, but only SM4 is supported, skipping creation.\n");
      }
      return;
    }
  }
  platform::d3d::Shader* made = nullptr;
  if (platform::d3d::Succeeded(device->CreateShader(StageOf(kind_), bytecode_.code, bytecode_.codeSize, &made))) {
    // Stored only on success, so a failed creation leaves null for GetD3DShader to return.
    deviceShader_ = made;
  }
}

}  // namespace zyn
