// The device's hardware queries: made on the device, begun, ended and read without waiting on
// the immediate context, which only the drawing side uses.

#include "engine/render/device/RenderQuery.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/ResultCodes.h"

namespace zyn {

/// The common code's handle of one device query.
class PCDX11Query final : public RenderQuery {
 public:
  explicit PCDX11Query(platform::d3d::Query* query) : query(query) {}
  ~PCDX11Query() = default;
  platform::d3d::Query* const query;
};

namespace {

// Null passes through as null. The static cast does no check, so every query handed in must be one
// that CreateQuery made.
platform::d3d::Query* DeviceQuery(RenderQuery* query) {
  return query != nullptr ? static_cast<PCDX11Query*>(query)->query : nullptr;
}

}  // namespace

int32_t PCDX11RenderDevice::CreateQuery(uint32_t kind, uint32_t /*flags*/, RenderQuery** query) {
  *query = nullptr;
  platform::d3d::Device* device = GetManager()->GetDevice();
  // Only occlusion queries are made. The caller's pointer was nulled first, so on this return and
  // on a failed creation it reads null rather than something stale.
  if (kind != kRenderQueryOcclusion || device == nullptr) return kRenderQueryUnsupported;
  platform::d3d::Query* made = nullptr;
  const platform::d3d::Result result = device->CreateQuery(platform::d3d::QueryKind::Occlusion, &made);
  if (result == platform::d3d::kOk && made != nullptr) *query = new PCDX11Query(made);
  return result;
}

void PCDX11RenderDevice::ReleaseQuery(RenderQuery* query) {
  if (query == nullptr) return;
  // The device query is released by hand before its wrapper is deleted, because the wrapper's
  // destructor is defaulted and lets go of nothing.
  DeviceQuery(query)->Release();
  delete static_cast<PCDX11Query*>(query);
}

void PCDX11RenderDevice::BeginQuery(RenderQuery* query) {
  // Without an immediate context the call does nothing.
  if (platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext()) context->Begin(DeviceQuery(query));
}

void PCDX11RenderDevice::EndQuery(RenderQuery* query) {
  if (platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext()) context->End(DeviceQuery(query));
}

bool PCDX11RenderDevice::GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t flags) {
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  // Only kOk counts as an answer. A missing context or any other result gives false, so a caller
  // cannot tell from it whether to ask again or give up.
  return context != nullptr && context->GetData(DeviceQuery(query), data, size, flags) == platform::d3d::kOk;
}

IRenderSurface* PCDX11RenderDevice::GetDrawingColorTarget() const {
  // Reads the target the state manager holds now, so the answer changes as targets are bound; null
  // without a state manager.
  const PCDX11StateManager* state = GetManager()->GetStateManager();
  return state != nullptr ? state->GetRenderTargets().colourSurface : nullptr;
}

}  // namespace zyn
