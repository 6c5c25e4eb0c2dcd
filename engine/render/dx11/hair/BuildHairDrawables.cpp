#include "engine/render/dx11/hair/BuildHairDrawables.h"

#include <new>
#include <utility>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/hair/PCDX11HairApplicationDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairComputeDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/hair/PCDX11HairDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairShadowDrawable.h"
#include "engine/render/dx11/models/BuildModelDrawables.h"
#include "engine/render/dx11/models/PCDX11RenderModel.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"

namespace zyn {

namespace {

// Constructs a T in frame memory, or returns null when the allocation fails. Nothing here destroys
// the object, so its destructor must not be relied on.
template <typename T, typename... Args>
T* InFrame(PCDX11RenderDevice* device, Args&&... args) {
  void* memory = device->AllocFrame(sizeof(T), 0);
  return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

}  // namespace

uint32_t BuildHairDrawables(PCDX11RenderModelInstance* instance, const ModelDrawRequest& request, const Matrix& world) {
  PCDX11RenderModel* model = instance->GetRenderModel();
  PCDX11RenderDevice* device = instance->GetRenderDevice();
  const uint32_t count = model->GetHairGroupCount();
  PCDX11HairObject* objects = model->GetHairRecords();
  if (count == 0 || objects == nullptr) return 0;
  // A gathering and its resolve run once a view: in the first translucent pass the instance
  // may draw in, not in each (a second round would blend the strands over themselves).
  const uint32_t translucent = kModelTranslucentPasses & request.outerMask & instance->GetPassMask();
  // Keeps the lowest set bit: binary 1100 becomes 0100, and zero stays zero, meaning no pass to
  // draw in.
  const uint32_t drawMask = translucent & (0u - translucent);
  const uint32_t shadowMask = kModelShadowPass & request.outerMask & instance->GetPassMask();
  const bool shadowView = request.view->shadowView;
  const bool submit = !request.noSubmit;
  uint32_t made = 0;
  // This path uses the first record even if it has no strands, and makes nothing for shadow views
  // or without a translucent pass.
  if (device->GetManager()->GetSettings()->hairQuality != kHairQualityOn) {
    if (shadowView || drawMask == 0) return 0;
    auto* off = InFrame<PCDX11HairDrawable>(device, device, &objects[0], world, true, false, kHairOffSortKey);
    if (off == nullptr) return 0;
    if (submit) device->AddDrawable(off, drawMask);
    return 1;
  }
  // Tells the loop whether an object is the first one used, and afterwards names the object the
  // resolve is built from.
  PCDX11HairObject* last = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    PCDX11HairObject* object = &objects[i];
    if (object->strandCount == 0) continue;  // a hair group the loader refused
    // First means the first object with strands: if record 0 is empty, record 1 takes the role.
    const bool first = last == nullptr;
    if (shadowView) {
      auto* shadow = InFrame<PCDX11HairShadowDrawable>(device, device, object, world, first);
      // Running out of frame memory ends the loop, but drawables already submitted stay and are
      // counted.
      if (shadow == nullptr) break;
      ++made;
      if (submit && shadowMask != 0) device->AddDrawable(shadow, shadowMask);
    } else {
      auto* compute = InFrame<PCDX11HairComputeDrawable>(device, device, object, world, first, instance);
      auto* draw = InFrame<PCDX11HairDrawable>(device, device, object, world, first, false, kHairSortKey);
      // The pair is taken together or not at all. On failure last still names the previous object,
      // so the earlier ones still get their resolve.
      if (compute == nullptr || draw == nullptr) break;
      made += 2;
      if (submit) {
        // The compute drawable is queued even when no translucent pass is open, since only the
        // gathering depends on the mask.
        device->QueuePreDraw(compute);
        if (drawMask != 0) device->AddDrawable(draw, drawMask);
      }
    }
    last = object;
  }
  if (shadowView || last == nullptr) return made;
  // The view's application target is taken when the drawable draws, at its scene's size.
  auto* application = InFrame<PCDX11HairApplicationDrawable>(device, device, last, nullptr,
                                                             kHairSortKey * kHairApplicationSortScale);
  if (application == nullptr) return made;
  // The resolve goes to the same pass as the gathering, under a sort key of -2.4e8 against -1.5e7.
  if (submit && drawMask != 0) device->AddDrawable(application, drawMask);
  return made + 1;
}

}  // namespace zyn
