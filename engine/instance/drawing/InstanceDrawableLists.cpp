// What the scene asks of an instance drawable's first model before it sorts draws: the mesh's
// draw range, and the list draw that carries the frame's extra pass entries along.
#include <limits>
#include <vector>

#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

bool InstanceDrawable::GetModelRangeInfo(ModelRangeInfo& out) {
  RenderModelInstance* first = modelCount > 0 ? models[0] : nullptr;
  if (first == nullptr) return false;
  first->MeshRange(out.nearRange, out.farRange);
  out.weight = 1.0f;
  out.reserved = 0;
  const bool nearBounded = out.nearRange > 0.0f;
  const bool farBounded = out.farRange < std::numeric_limits<float>::max();
  if (!nearBounded && !farBounded) return false;
  for (uint32_t m = 0; m < first->MaterialCount(); ++m) out.materialFlags |= first->MaterialFlags(m);
  return true;
}

void InstanceDrawable::DrawList(const DrawListCall& call, const uint32_t* entries, uint32_t count) {
  DrawableRenderDevice& device = DrawableRenderDeviceSlot().Get();
  if (frameExtraCount <= 1 || frameExtras[0] != device.CurrentFrameIndex()) {
    device.DrawList(call, entries, count);
    return;
  }
  // Entry 0 of the extras is their frame index; the rest follow the caller's list.
  std::vector<uint32_t> joined(entries, entries + count);
  joined.insert(joined.end(), frameExtras.get() + 1, frameExtras.get() + frameExtraCount);
  device.DrawList(call, joined.data(), static_cast<uint32_t>(joined.size()));
}

}  // namespace zyn
