#pragma once
// One navigation data image that has been added to a space: the handle target the host's
// resource handle names until the image is removed.

#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class ResourceImpl final : public HandleTargetBase {
 public:
  explicit ResourceImpl(void* image) : image_(image) {}

  void* GetImage() const { return image_; }

 private:
  void* image_;
};

}  // namespace bfx
