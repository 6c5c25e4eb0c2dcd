/*
 * Turns one placed model into draw submissions. The drawing entry points end in Submit, which
 * pairs a matrix state with the device's current scene and hands both to SubmitModelInstance.
 * Callers that hold raw matrices, kept draw parameters or a single world transform first get their
 * data copied into the device's frame arena. When the arena cannot supply that memory, the call
 * draws nothing.
 */
#include "engine/render/dx9/models/PCRenderModelInstance.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/models/SubmitModelInstance.h"
#include "engine/render/models/DrawMatrices.h"
#include "engine/render/scene/CommonScene.h"

namespace zyn {

PCRenderModelInstance::PCRenderModelInstance(PCRenderModel* model, PCRenderDevice* device)
    : CommonRenderModelInstance(model, device), model_(model), device_(device) {
  const uint32_t groups = GetGroupCount();
  if (groups == 0 || model->GetMaterialInstances() == nullptr) return;
  // Copies, so that the refresh at each submission changes this instance's entries and leaves the
  // model's own as they are.
  materialInstances_.reset(new MaterialInstance[groups]);
  std::copy_n(model->GetMaterialInstances(), groups, materialInstances_.get());
}

uint32_t PCRenderModelInstance::MeshFlags() const {
  const MeshHeader* header = model_->GetMeshHeader();
  return header != nullptr ? header->flags : 0;
}

// Called once a submission has passes to draw, before any drawable is made, so a stamped frame
// does not prove that something was drawn.
void PCRenderModelInstance::Stamp(uint32_t frame) {
  frameStamp_ = frame;
  MarkDrawn(frame);
}

uint32_t PCRenderModelInstance::Submit(PCMatrixState* matrices, float opacity) {
  ModelSubmission submission;
  // Only this device's scenes are ever current on it.
  submission.scene = static_cast<CommonScene*>(device_->GetCurrentScene());
  submission.matrices = matrices;
  submission.opacity = opacity;
  return SubmitModelInstance(*this, submission);
}

uint32_t PCRenderModelInstance::SubmitWithMatrices(const Matrix* matrices, float opacity) {
  if (matrices == nullptr || device_->GetFrameArena() == nullptr) return 0;
  // Each submission keeps its own palette: its drawables read it when the frame is drawn,
  // after later instances of the frame have placed theirs.
  auto* state = MakeInArena<PCMatrixState>(*device_->GetFrameArena(), device_, device_->GetFrameArena(), false);
  if (state == nullptr) return 0;
  const uint32_t count = model_->GetMatrixCount();
  state->Allocate(count);
  // Allocate's outcome is read back through the count: only a state that holds all the entries
  // goes on to SetMatrices, which fills entries 0 to count - 1.
  if (state->GetCount() != count) return 0;
  state->SetMatrices(matrices, 0, count);
  return Submit(state, opacity);
}

void PCRenderModelInstance::Draw(IMatrixState& params, float weight) {
  const auto* kept = dynamic_cast<const DrawMatrices*>(&params);
  if (kept == nullptr || kept->GetMatrixCount() == 0 || device_->GetFrameArena() == nullptr) return;
  auto* state = MakeInArena<PCMatrixState>(*device_->GetFrameArena(), device_, device_->GetFrameArena(), false);
  if (state == nullptr) return;
  // The drawable's own count: bones past it are drawn with the identity.
  const uint32_t count = kept->GetMatrixCount();
  state->Allocate(count);
  if (state->GetCount() != count) return;
  state->SetMatrices(kept->GetCurrent().data(), 0, count);
  const std::vector<Vector4>& vectors = kept->GetVectors();
  // Skipped when there are no vectors, because data() of an empty vector may be null.
  if (!vectors.empty()) state->SetVectors(vectors.data(), 0, static_cast<uint32_t>(vectors.size()));
  Submit(state, weight);
}

void PCRenderModelInstance::DrawWithMatrices(const Matrix& world, float weight) {
  const uint32_t count = model_->GetMatrixCount();
  auto* palette = static_cast<Matrix*>(TakeArenaBytes(*device_->GetFrameArena(), count * sizeof(Matrix)));
  if (palette == nullptr) return;
  // A model with 3 matrices gets three copies of world, so every bone places its vertices alike
  // and the mesh moves as one rigid piece.
  std::fill_n(palette, count, world);
  SubmitWithMatrices(palette, weight);
}

}  // namespace zyn
