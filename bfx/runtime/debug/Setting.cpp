/*
 * Settings link themselves in at the head when constructed and unlink from wherever they stand
 * when destroyed.
 */
#include "bfx/runtime/debug/Setting.h"

namespace bfx {
namespace {
// Null before any constructor runs, so settings in other files can register in whatever order they
// are built.
Setting* g_firstSetting = nullptr;  // written during static initialisation and at exit only
}  // namespace

Setting::Setting() : next_(g_firstSetting) {
  if (next_ != nullptr) next_->previous_ = this;
  g_firstSetting = this;
}

Setting::~Setting() {
  if (g_firstSetting == this) g_firstSetting = next_;
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
}

Setting* Setting::GetFirst() { return g_firstSetting; }

void BoolSetting::Read(std::FILE* file) {
  // The scan stops at the semicolon Write puts after the digit and leaves it unread.
  int value = 0;
  *value_ = std::fscanf(file, "%d", &value) == 1 && value == 1;
}

void BoolSetting::Write(std::FILE* file) const { std::fprintf(file, "%u;\n", *value_ ? 1u : 0u); }

}  // namespace bfx
