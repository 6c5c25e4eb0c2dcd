#include "net/kit/session/KitSettings.h"

namespace Corvane {

namespace {
const char16_t* gProductTag = nullptr;
}  // namespace

KitSettings& GetKitSettings() {
  static KitSettings settings;
  return settings;
}

void SetProductTag(const char16_t* tag) { gProductTag = tag; }

const char16_t* GetProductTag() { return gProductTag; }

}  // namespace Corvane
