/*
 * Reads shader records and keeps the code from which device shaders are made. ShaderData points
 * either into the caller's memory or into a block of its own, and PCShader holds it until
 * destruction, so a device shader dropped with the device can be made again.
 */
#include "engine/render/dx9/PCShader.h"

#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"

namespace zyn {
namespace {

// The record of shaders given as bare code: all zero, so its key is the no-key value.
const uint8_t kDefaultRecord[kShaderRecordHeaderBytes] = {};

constexpr size_t kLengthOffset = 4;
constexpr size_t kKeyOffset = 8;

}  // namespace

// Joins two 32-bit halves, low one first: low 2 and high 1 give 0x100000002. The memcpy calls
// allow a record at an unaligned address.
uint64_t ReadShaderKey(const uint8_t* record) {
  uint32_t low = 0;
  uint32_t high = 0;
  std::memcpy(&low, record + kKeyOffset, sizeof(low));
  std::memcpy(&high, record + kKeyOffset + sizeof(low), sizeof(high));
  return static_cast<uint64_t>(high) << 32 | low;
}

uint32_t ReadShaderRecordLength(const uint8_t* record) {
  uint16_t length = 0;
  std::memcpy(&length, record + kLengthOffset, sizeof(length));
  return length;
}

// With a header, the length comes from the record, counts the header too, and bareBytes is
// ignored. Without a copy, the source must outlive this object.
void ShaderData::Set(const uint8_t* source, bool copy, bool hasHeader, size_t bareBytes) {
  const size_t bytes = hasHeader ? ReadShaderRecordLength(source) : bareBytes;
  const uint8_t* data = source;
  if (copy) {
    auto* block = new uint8_t[bytes];
    std::memcpy(block, source, bytes);
    data = block;
  }
  copied = copy;
  if (hasHeader) {
    record = data;
    code = data + kShaderRecordHeaderBytes;
    codeBytes = bytes - kShaderRecordHeaderBytes;
  } else {
    record = kDefaultRecord;
    code = data;
    codeBytes = bytes;
  }
}

void ShaderData::Free() {
  if (!copied) return;
  // A copied record starts the block; copied bare code is the block.
  delete[] (record != kDefaultRecord ? record : code);
  // Makes a second Free do nothing.
  copied = false;
}

uint64_t ShaderData::Key() const { return ReadShaderKey(record); }

PCShader::PCShader(PCDeviceManager* manager, bool pixel, const ShaderData& data)
    : PCInternalResource(manager), pixel_(pixel), data_(data) {}

PCShader::~PCShader() {
  // Unbinding comes first, so the state manager drops this shader while it still exists.
  if (PCStateManager* states = GetManager() != nullptr ? GetManager()->GetStateManager() : nullptr) {
    states->UnbindShader(this);
  }
  platform::d3d::SafeRelease(deviceShader_);
  data_.Free();
}

void PCShader::OnReleaseDevice() { platform::d3d::SafeRelease(deviceShader_); }

bool PCShader::CreateDeviceShader(platform::d3d::Device9* device) {
  // Releasing the old shader first keeps a repeated call from leaking it.
  platform::d3d::SafeRelease(deviceShader_);
  const platform::d3d::Result result = pixel_ ? device->CreatePixelShader(data_.code, data_.codeBytes, &deviceShader_)
                                              : device->CreateVertexShader(data_.code, data_.codeBytes, &deviceShader_);
  return platform::d3d::Succeeded(result);
}

}  // namespace zyn
