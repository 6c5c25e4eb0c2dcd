#pragma once
// An image's add deferred while multicore is on: it holds the host's handle block, its own
// reference to the space, and copies of the image's address, length and placement, and
// binds the block to the resource (or to nothing) when it runs.

#include <cstddef>

#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/tasks/Task.h"

namespace bfx {

class AddResourceTask final : public Task {
 public:
  AddResourceTask(HandleBlock* block, const ResourceHandle& space, void* image, size_t holderLength,
                  const PlacementRecord& placement);
  void Run() override;

 private:
  ResourceHandle space_;
  void* image_;
  size_t holderLength_;
  PlacementRecord placement_;
};

}  // namespace bfx
