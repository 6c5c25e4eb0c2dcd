// The device's pass-table operations: the table of passes and drawable types every scene's
// pass lists are made from, set up with the one drawable type "Default".
#include <new>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/passes/ExecuteRenderPassesDrawable.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

// Every other pass-table method here uses passTable_ without a null check, so this must run before
// them. The table's own Init comes before the registration, and the id given to "Default" is
// dropped.
void CommonRenderDevice::InitPassTable() {
  passTable_ = new RenderPassTable;
  passTable_->Init();
  RegisterDrawableType("Default");
}

// Clearing the pointer makes a second call harmless, since deleting null does nothing. The methods
// that use the table must not run again until InitPassTable has made a new one.
void CommonRenderDevice::ReleasePassTable() {
  delete passTable_;
  passTable_ = nullptr;
}

int32_t CommonRenderDevice::RegisterPass(uint32_t kind, uint32_t order, uint32_t sortMode, uint32_t functionSet) {
  return passTable_->RegisterPass(kind, order, sortMode, functionSet, 0);
}

void CommonRenderDevice::SetPassContext(int32_t pass, IRenderPassCallback* callbacks, uint32_t value,
                                        const void* data, uint32_t secondValue, int32_t index, uint32_t flags) {
  // Only bit 0 of flags is kept, as a bool placed second in the record: flags of 2 store false, 3
  // store true.
  passContext_ = {pass, (flags & 1u) != 0, callbacks, value, data, secondValue, index};
}

void CommonRenderDevice::UnregisterPass(int32_t passId) { passTable_->UnregisterPass(passId); }

uint32_t CommonRenderDevice::GetPassOrder(int32_t passId) const {
  // An inactive id is caught before the lookup and reads 0, the same answer as an active pass
  // whose order is 0.
  return passTable_->IsActive(passId) ? passTable_->GetPass(uint32_t(passId)).order : 0;
}

void CommonRenderDevice::SetPassOrder(int32_t passId, uint32_t order) { passTable_->SetPassOrder(passId, order); }

IRenderPassCallback* CommonRenderDevice::SetPassCallbacks(int32_t passId, IRenderPassCallback* callbacks) {
  return passTable_->SetPassCallbacks(passId, callbacks);
}

uint32_t CommonRenderDevice::RegisterDrawableType(const char* /*name: not kept*/) {
  // The name goes no further, so the returned id is what callers must keep to set functions or
  // unregister the type.
  return passTable_->RegisterDrawableType();
}

void CommonRenderDevice::UnregisterDrawableType(uint32_t typeId) { passTable_->UnregisterDrawableType(typeId); }

void CommonRenderDevice::SetDrawFunction(uint32_t typeId, uint32_t functionSet, RenderDrawFunction function) {
  passTable_->SetDrawFunction(typeId, functionSet, function);
}

RenderDrawFunction CommonRenderDevice::GetDrawFunction(uint32_t typeId, uint32_t functionSet) const {
  return passTable_->GetDrawFunction(typeId, functionSet);
}

void CommonRenderDevice::SetCompareFunction(uint32_t typeId, uint32_t functionSet, RenderCompareFunction function) {
  passTable_->SetCompareFunction(typeId, functionSet, function);
}

RenderCompareFunction CommonRenderDevice::GetCompareFunction(uint32_t typeId, uint32_t functionSet) const {
  return passTable_->GetCompareFunction(typeId, functionSet);
}

void CommonRenderDevice::SetDrawUserData(uint32_t typeId, uint32_t functionSet, uintptr_t word) {
  passTable_->SetDrawUserData(typeId, functionSet, word);
}

uintptr_t CommonRenderDevice::GetDrawUserData(uint32_t typeId, uint32_t functionSet) const {
  return passTable_->GetDrawUserData(typeId, functionSet);
}

void CommonRenderDevice::DrawPreDrawList(const PassBucket& list) const {
  constexpr uint32_t kPreDrawFunctionSet = 0;
  IRenderDrawable* previous = nullptr;
  for (const PassNode* node = list.head; node != nullptr; node = node->next) {
    IRenderDrawable* drawable = node->drawable;
    // A function set for the drawable's type in set 0 takes precedence; the drawable's own Draw is
    // the fallback.
    const RenderDrawFunction draw = passTable_->GetDrawFunction(drawable->type, kPreDrawFunctionSet);
    if (draw != nullptr) {
      draw(kPreDrawFunctionSet, drawable, previous);
    } else {
      drawable->Draw(kPreDrawFunctionSet, previous);
    }
    // Advanced after either way of drawing, so each drawable is given its predecessor in the list
    // and the first is given null.
    previous = drawable;
  }
}

uint32_t CommonRenderDevice::ExecuteRenderPasses(PassDrawableLists* lists, uint32_t passMask, float sortValue) {
  void* room = AllocFrame(sizeof(ExecuteRenderPassesDrawable), 0);
  // Leaving here queues nothing, yet the mask returned is the same as on success, so the result
  // does not tell the two apart.
  if (room == nullptr || GetCurrentScene() == nullptr) return passMask;
  // It runs the lists' passes other than the ones it is queued in, so it never draws itself.
  auto* drawable = new (room) ExecuteRenderPassesDrawable(this, GetHeldObjects(), lists, ~passMask, sortValue);
  // With a passMask of 0x5 the drawable is queued in passes 0 and 2 and holds 0xFFFFFFFA as the
  // passes to run.
  AddDrawable(drawable, passMask);
  return passMask;
}

}  // namespace zyn
