// The device's pass-table operations. Until the pass table is built in, no pass or drawable
// type can be registered and executing passes draws nothing.
#include "engine/render/CommonRenderDevice.h"

namespace zyn {

void CommonRenderDevice::InitPassTable() {}
void CommonRenderDevice::ReleasePassTable() {}

// The answer is -1 for any arguments. The pass methods below ignore the id they get, so handing -1
// back to them has no effect.
int32_t CommonRenderDevice::RegisterPass(uint32_t, uint32_t, uint32_t, uint32_t) { return -1; }
void CommonRenderDevice::UnregisterPass(int32_t) {}
// The order reads 0 even after SetPassOrder, which stores nothing.
uint32_t CommonRenderDevice::GetPassOrder(int32_t) const { return 0; }
void CommonRenderDevice::SetPassOrder(int32_t, uint32_t) {}
IRenderPassCallback* CommonRenderDevice::SetPassCallbacks(int32_t, IRenderPassCallback*) { return nullptr; }
// The id is unsigned, so the answer is 0 and not -1, and every name gets that same 0.
uint32_t CommonRenderDevice::RegisterDrawableType(const char*) { return 0; }
void CommonRenderDevice::UnregisterDrawableType(uint32_t) {}
void CommonRenderDevice::SetDrawFunction(uint32_t, uint32_t, RenderDrawFunction) {}
// Null even for a pair just given to SetDrawFunction, so test the result before calling through
// it.
RenderDrawFunction CommonRenderDevice::GetDrawFunction(uint32_t, uint32_t) const { return nullptr; }
void CommonRenderDevice::SetCompareFunction(uint32_t, uint32_t, RenderCompareFunction) {}
RenderCompareFunction CommonRenderDevice::GetCompareFunction(uint32_t, uint32_t) const { return nullptr; }
void CommonRenderDevice::SetDrawUserData(uint32_t, uint32_t, uintptr_t) {}
uintptr_t CommonRenderDevice::GetDrawUserData(uint32_t, uint32_t) const { return 0; }
// Returns 0 without reading the lists.
uint32_t CommonRenderDevice::ExecuteRenderPasses(PassDrawableLists*, uint32_t, float) { return 0; }

}  // namespace zyn
