#include "net/objects/RMCReturn.h"

#include <algorithm>

namespace Corvane {

void* RMCReturn::GetReturnSlot(uint32_t index) {
  if (index < slots_.size() && slots_[index] != nullptr) return slots_[index];
  // At least a word: a real place even when nothing is left to read.
  uint32_t rest = 0;
  if (response_ != nullptr && response_->GetBuffer() != nullptr) {
    const uint32_t length = response_->GetBuffer()->GetLength();
    rest = length > response_->GetPosition() ? length - response_->GetPosition() : 0;
  }
  scratch_.assign(std::max<uint32_t>(rest, sizeof(uint64_t)), 0);
  return scratch_.data();
}

}  // namespace Corvane
