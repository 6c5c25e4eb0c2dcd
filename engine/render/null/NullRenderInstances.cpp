/*
 * Model and terrain draws made during a frame become small drawables in frame memory, which write
 * a record to the device when a pass draws them. Queueing fills in what is known at that moment:
 * the instance, the address of its group records and the weight. The drawable keeps this as a
 * template and completes a copy on each Draw with the function set it is handed, so several passes
 * can draw one drawable and each leaves its own record. Outside a frame nothing is queued.
 */
#include "engine/render/null/NullRenderInstances.h"

#include <new>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {
constexpr uint32_t kDrawableTag = 0;
constexpr uint32_t kEveryPass = ~0u;
constexpr float kTerrainWeight = 1.0f;

// What a pass draws for an instance: the note of what the draw read.
class NullInstanceDrawable final : public InstancedRenderDrawable {
 public:
  NullInstanceDrawable(NullRenderDevice* device, const NullInstanceDraw& draw) : device_(device), draw_(draw) {}
  void Draw(uint32_t functionSet, IRenderDrawable*) override {
    NullInstanceDraw drawn = draw_;
    drawn.functionSet = functionSet;
    // The count is read when the pass draws, not when the instance was queued, so it is the last
    // in the list by then: 3 followed by 8 gives 8. Calling back() on an empty vector is
    // undefined, hence the test.
    drawn.instanceCount = device_->GetNullInstancing().counts.empty() ? 0 : device_->GetNullInstancing().counts.back();
    device_->RecordInstanceDraw(drawn);
  }

 private:
  NullRenderDevice* device_;
  NullInstanceDraw draw_;
};

// Model drawables are instanceable; a terrain's are drawn alone.
class NullTerrainDrawable final : public IRenderDrawable {
 public:
  NullTerrainDrawable(NullRenderDevice* device, const NullInstanceDraw& draw) : device_(device), draw_(draw) {}
  void Draw(uint32_t functionSet, IRenderDrawable*) override {
    NullInstanceDraw drawn = draw_;
    drawn.functionSet = functionSet;
    // instanceCount keeps the 0 it was queued with, since terrain is not instanced.
    device_->RecordInstanceDraw(drawn);
  }

 private:
  NullRenderDevice* device_;
  NullInstanceDraw draw_;
};

template <class Drawable>
void AddToScene(NullRenderDevice* device, const NullInstanceDraw& draw, uint32_t passMask) {
  void* room = device->AllocFrame(sizeof(Drawable), kDrawableTag);
  if (room == nullptr) return;  // frame memory is full: the draw is skipped
  // Placement new needs storage aligned for the type, so a drawable with a stricter alignment than
  // frame memory gives must stop the build.
  static_assert(alignof(Drawable) <= CommonRenderDevice::kFrameAlignment);
  device->AddDrawable(new (room) Drawable(device, draw), passMask);
}
}  // namespace

NullRenderModelInstance::NullRenderModelInstance(CommonRenderModel* model, NullRenderDevice* device)
    : CommonRenderModelInstance(model, device), model_(model), device_(device) {}

uint32_t NullRenderModelInstance::MeshFlags() const { return model_->GetMesh().flags; }

uint32_t NullRenderModelInstance::MaterialCount() const { return GetGroupCount(); }

uint32_t NullRenderModelInstance::MaterialPassWord(uint32_t material) const {
  const RenderMesh& mesh = model_->GetMesh();
  // The tests run left to right, so groups is indexed only once the index is known to be in range.
  // With 3 groups, material 3 gives 0.
  if (!mesh.HasGroups() || material >= mesh.groupCount || mesh.groups[material].material == nullptr) return 0;
  return mesh.groups[material].material->GetPassWord();
}

void NullRenderModelInstance::Draw(IMatrixState&, float weight) { QueueDrawable(weight); }

void NullRenderModelInstance::DrawWithMatrices(const Matrix&, float weight) { QueueDrawable(weight); }

void NullRenderModelInstance::QueueDrawable(float weight) {
  if (!device_->IsInFrame()) return;
  const NullInstanceDraw draw{this, GetGroupRecord(0), 0, 0, weight};
  // A pass must be in both masks: 0110 and 0011 leave 0010.
  AddToScene<NullInstanceDrawable>(device_, draw, GetPassMask() & GetPassUnion());
  MarkDrawn(device_->GetFrameIndex());
}

void NullRenderModelInstance::Release() { device_->QueueRelease(this); }

NullRenderTerrain::NullRenderTerrain(TerrainGroup* groups, uint32_t count, NullRenderDevice* device)
    : device_(device) {
  SetGroups(groups, count);
}

void NullRenderTerrain::QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs&) {
  if (!device_->IsInFrame()) return;
  auto* common = static_cast<CommonRenderTerrainInstance*>(instance);  // this terrain's instances are common ones
  const NullInstanceDraw draw{common, common->GetGroupRecords(), 0, 0, kTerrainWeight};
  AddToScene<NullTerrainDrawable>(device_, draw, kEveryPass);
}

void NullRenderTerrain::CollectTriangles(IRenderTerrainInstance*, CapturedModel*, const void*) {
  device_->Record("CollectTriangles");
}

void NullRenderTerrain::Release() { device_->QueueRelease(this); }

}  // namespace zyn
