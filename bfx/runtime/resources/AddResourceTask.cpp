/*
 * Carries an image add until the task runs, then binds the result, null included, to the handle
 * block. The image's bytes are not copied, so they must stay readable until then.
 */
#include "bfx/runtime/resources/AddResourceTask.h"

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/ResourceImpl.h"
#include "bfx/runtime/resources/Resources.h"

namespace bfx {

AddResourceTask::AddResourceTask(HandleBlock* block, const ResourceHandle& space, void* image, size_t holderLength,
                                 const PlacementRecord& placement)
    : Task(block), space_(space), image_(image), holderLength_(holderLength), placement_(placement) {}

void AddResourceTask::Run() { GetBlock()->Bind(AddResourceNow(space_, image_, holderLength_, &placement_)); }

}  // namespace bfx
