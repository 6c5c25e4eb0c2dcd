// The device's hardware queries on the Direct3D 9 device: made as occlusion queries, begun and
// ended through Issue and read without waiting (four-byte results).

#include "engine/render/device/RenderQuery.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/RecordingQuery9.h"
#include "platform/d3d/ResultCodes.h"

namespace zyn {

/// The common code's handle of one device query.
class PCQuery final : public RenderQuery {
 public:
  explicit PCQuery(platform::d3d::Query9* query) : query(query) {}
  // The handle does not release the device query; ReleaseQuery does so before deleting it.
  ~PCQuery() = default;
  platform::d3d::Query9* const query;
};

namespace {

// The cast is unchecked, so the handle must come from this device's CreateQuery. Null gives null,
// which lets the callers below ignore a missing query.
platform::d3d::Query9* DeviceQuery(RenderQuery* query) {
  return query != nullptr ? static_cast<PCQuery*>(query)->query : nullptr;
}

}  // namespace

// The handle stays null unless a query was really made, so callers can test it as well as the
// result. The caller owns it and gives it back through ReleaseQuery.
int32_t PCRenderDevice::CreateQuery(uint32_t kind, uint32_t /*flags*/, RenderQuery** query) {
  *query = nullptr;
  platform::d3d::Device9* device = GetManager()->GetDevice();
  if (kind != kRenderQueryOcclusion || device == nullptr) return kRenderQueryUnsupported;
  platform::d3d::Query9* made = nullptr;
  const platform::d3d::Result result = device->CreateQuery(platform::d3d::kQueryType9Occlusion, &made);
  if (result == platform::d3d::kOk && made != nullptr) *query = new PCQuery(made);
  return result;
}

void PCRenderDevice::ReleaseQuery(RenderQuery* query) {
  if (query == nullptr) return;
  // The device query is reached through the handle, so it has to be released before the handle is
  // deleted.
  DeviceQuery(query)->Release();
  delete static_cast<PCQuery*>(query);
}

void PCRenderDevice::BeginQuery(RenderQuery* query) {
  if (platform::d3d::Query9* made = DeviceQuery(query)) made->Issue(platform::d3d::kIssue9Begin);
}

void PCRenderDevice::EndQuery(RenderQuery* query) {
  if (platform::d3d::Query9* made = DeviceQuery(query)) made->Issue(platform::d3d::kIssue9End);
}

// True means that the data was written. A result that is not ready yet gives false, just like a
// null query or a device error, so the caller can ask again later.
bool PCRenderDevice::GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t flags) {
  platform::d3d::Query9* made = DeviceQuery(query);
  return made != nullptr && made->GetData(data, size, flags) == platform::d3d::kOk;
}

// The owner comes from the record bound to slot 0, such as the one PCSetRTDrawable fills. Without
// a state manager or a bound target the answer is null.
IRenderSurface* PCRenderDevice::GetDrawingColorTarget() const {
  const PCStateManager* state = GetManager()->GetStateManager();
  const PCBoundTarget* target = state != nullptr ? state->GetRenderTarget(0) : nullptr;
  return target != nullptr ? target->owner : nullptr;
}

}  // namespace zyn
