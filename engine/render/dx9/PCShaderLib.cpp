/*
 * Gathers a shader table's bytes and turns them into shaders shared through the manager. Fill
 * collects the pieces and, on the last one, builds the table once from the words after the kind;
 * the built-in constructor skips that stage and builds over memory the caller keeps. Unload
 * withdraws the warm-up requests, then drops table and data; the destructor and Release both end
 * there.
 */
#include "engine/render/dx9/PCShaderLib.h"

#include <cstring>

#include "engine/render/dx9/PCShaderManager.h"
#include "engine/render/dx9/device/PCShaderWarmUp.h"

namespace zyn {
PCShaderLib::PCShaderLib(size_t size, PCShaderManager* shaders, PCShaderWarmUp* warmUp)
    : shaders_(shaders), warmUp_(warmUp), data_(size / kShaderWordBytes, 0) {}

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
  // Comparing with capacity - offset cannot wrap, as offset + count could. A size of 10 gives a
  // capacity of 8, so a piece at offset 4 with count 5 is refused.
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
    if (warmUp_ != nullptr) {
      for (uint32_t entry = 0; entry < table_->GetCount(); ++entry) {
        warmUp_->Request(static_cast<PCPixelShader*>(table_->GetShader(entry)), 0, PCShaderWarmUp::AllLightMasks());
      }
    }
  }
}

void PCShaderLib::Unload() {
  // The manager may free a shader with its last table: no request may point at it then.
  if (warmUp_ != nullptr && table_ != nullptr && table_->IsPixel()) {
    for (uint32_t entry = 0; entry < table_->GetCount(); ++entry) {
      warmUp_->Forget(static_cast<PCPixelShader*>(table_->GetShader(entry)));
    }
  }
  // The table goes before the data because its blob pointer leads into data_.
  table_.reset();
  data_.clear();
  data_.shrink_to_fit();
}

void PCShaderLib::Release() { delete this; }

}  // namespace zyn
