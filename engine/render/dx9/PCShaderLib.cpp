#include "engine/render/dx9/PCShaderLib.h"

#include <cstring>

#include "engine/render/dx9/PCShaderManager.h"

namespace zyn {
PCShaderLib::PCShaderLib(size_t size, PCShaderManager* shaders) : shaders_(shaders), data_(size / kShaderWordBytes, 0) {}

PCShaderLib::PCShaderLib(uint8_t* blob, size_t size, bool pixel, PCShaderManager* shaders) : shaders_(shaders) {
  if (pixel) {
    table_ = std::make_unique<PCPixelShaderTable>(blob, size, false, shaders_);
  } else {
    table_ = std::make_unique<PCVertexShaderTable>(blob, size, false, shaders_);
  }
}

PCShaderLib::~PCShaderLib() { Unload(); }

void PCShaderLib::Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool last) {
  const size_t capacity = data_.size() * kShaderWordBytes;
  if (offset > capacity || count > capacity - offset) {
    refused_ = true;
  } else if (count > 0) {
    std::memcpy(reinterpret_cast<uint8_t*>(data_.data()) + offset, bytes, count);
  }
  if (!last || refused_ || data_.empty() || table_ != nullptr) return;
  auto* blob = reinterpret_cast<uint8_t*>(data_.data() + 1);
  const size_t size = capacity - kShaderWordBytes;
  if (data_[0] == kShaderLibVertexKind) {
    table_ = std::make_unique<PCVertexShaderTable>(blob, size, true, shaders_);
  } else {
    table_ = std::make_unique<PCPixelShaderTable>(blob, size, true, shaders_);
  }
}

void PCShaderLib::Unload() {
  table_.reset();
  data_.clear();
  data_.shrink_to_fit();
}

void PCShaderLib::Release() { delete this; }

}  // namespace zyn
