/*
 * Runs the GPU simulation of one hair object in two stages. The constructor records time, wind,
 * capsules and reset requests while the frame is built; Draw later moves them into the
 * PCDX11HairObject, builds and uploads the constant blocks, and dispatches the programs once per
 * sub-step. The object carries root position, root velocity and the time of the last simulation
 * from one draw to the next, so the old values must be read before Draw overwrites them. The
 * constant buffers and the reset detector are shared by all hair objects, which makes the order of
 * draws matter.
 */
#include "engine/render/dx11/hair/PCDX11HairComputeDrawable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/math/Quaternion.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairPassSetup.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/HairWorldServices.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

// Floor for the divisor of the root speed. With a frame time of zero, a move of 1 unit counts as
// 10000 units per second instead of dividing by zero.
constexpr float kSmallestFrame = 0.0001f;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr uint32_t kResetRepeats = 5;

// The object's buffers at the compute slots: rest lengths, second rest lengths, reference
// vectors; positions, their previous copy, tangents, initial positions, global and local rotations.
constexpr uint32_t kResourceBuffers[] = {5, 6, 7};
// The position in these tables is the compute slot and the value is the buffer's index in the
// object: access slot 2 takes buffer 4, slot 4 takes buffer 9. The order must match what the
// programs declare.
constexpr uint32_t kAccessBuffers[] = {0, 1, 4, 3, 9, 8};

// Drawing side only: the frame's n-th hair object as the compute drawables count it.
uint32_t g_computeObjectNumber = 0;

float Distance(const float a[3], const Vector3& b) {
  const float dx = a[0] - b.x;
  const float dy = a[1] - b.y;
  const float dz = a[2] - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

PCDX11HairComputeDrawable::PCDX11HairComputeDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object,
                                                     const Matrix& world, bool first,
                                                     const RenderModelInstance* owner)
    : device_(device), object_(object), world_(world), first_(first) {
  // What the world says is taken here, on the building side; the object itself is only
  // touched when the drawable is drawn.
  HairWorldServices& services = HairWorldServicesSlot().Get();
  frameSeconds_ = device->GetFrameSeconds();
  gameMilliseconds_ = device->GetTotalMilliseconds();
  wind_ = services.WindAtRoot(owner, world.GetTranslation());
  // Clamped so that TakeFrame's copy never reads past capsules_, whatever count the service
  // returns.
  capsuleCount_ = std::min(services.CollisionCapsules(owner, capsules_), kMaxHairCapsules);
  sceneReset_ = services.IsSceneResetting();
  cinematic_ = services.IsCinematicActive();
  // The short circuit keeps to the service's rule that this question is asked only while a
  // cinematic plays.
  cinematicReset_ = cinematic_ && services.CinematicRequestsReset();
  // A frame of 0.05 s is above 1/26 s and becomes two steps of 0.025 s; one of 1/60 s stays whole.
  subSteps_ = HairSubStepsOf(frameSeconds_);
}

// Moves the recorded frame into the object. Draw calls it before storing the new root, because the
// speed is measured from the root position and velocity the previous draw left there.
void PCDX11HairComputeDrawable::TakeFrame() {
  PCDX11HairObject* object = object_;
  const Vector3 root = world_.GetTranslation();
  const float elapsed = std::max(frameSeconds_, kSmallestFrame);
  const float moved[3] = {root.x - object->rootPosition[0], root.y - object->rootPosition[1],
                          root.z - object->rootPosition[2]};
  // Units per second: a move of 30 units in 0.02 s gives 1500.
  const float speed = std::sqrt(moved[0] * moved[0] + moved[1] * moved[1] + moved[2] * moved[2]) / elapsed;
  const float* v = object->rootVelocity;
  const float previousSpeed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The detector is shared and its counter steps down with each call, so this must stay a single
  // call per draw.
  reset_ = device_->GetHairData()->GetResetDetector().Detect(sceneReset_, cinematic_, cinematicReset_, speed,
                                                             previousSpeed);
  object->stepSeconds = subSteps_.step;
  // Compared before the time is overwritten two lines below; afterwards the two would always be
  // equal.
  alreadySimulated_ = object->lastSimulationMilliseconds == gameMilliseconds_;
  // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967290 to 10 gives
  // 16.
  object->millisecondsSinceLast = gameMilliseconds_ - object->lastSimulationMilliseconds;
  object->lastSimulationMilliseconds = gameMilliseconds_;
  object->wind[0] = wind_.x;
  object->wind[1] = wind_.y;
  object->wind[2] = wind_.z;
  object->wind[3] = 0.0f;
  // The capsules are rebuilt each frame; the area beyond them stays zero.
  std::fill(std::begin(object->capsules), std::end(object->capsules), HairCapsule{});
  std::copy_n(capsules_, capsuleCount_, object->capsules);
  object->capsuleCount = capsuleCount_;
}

// Programs are numbered from 1, so program 1 is entry 0 of the library table; 0 is not a valid
// argument.
void PCDX11HairComputeDrawable::Dispatch(uint32_t program, uint32_t groups) const {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  platform::d3d::Shader* shader = BuiltInD3DShader(kHairSimulationLibraries[program - 1], 0);
  // A program not made yet is skipped this frame rather than waited for.
  if (shader == nullptr) return;
  states->SetComputeShader(shader);
  states->Dispatch(groups, 1, 1);
}

void PCDX11HairComputeDrawable::BindInputs() const {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  PCDX11HairData* shared = device_->GetHairData();
  states->SetComputeConstantBuffer(kSceneSlot, shared->GetPerSceneBuffer());
  states->SetComputeConstantBuffer(kSimulationSlot, shared->GetSimulationBuffer());
  for (uint32_t slot = 0; slot < std::size(kResourceBuffers); ++slot) {
    states->SetComputeResource(slot, object_->shaderViews[kResourceBuffers[slot]]);
  }
  for (uint32_t slot = 0; slot < std::size(kAccessBuffers); ++slot) {
    states->SetComputeUnorderedAccess(slot, object_->accessViews[kAccessBuffers[slot]]);
  }
}

// Runs programs 1 to 5 in order, with program 2 repeated localIterations times. In fast motion
// program 2 moves behind program 4 and repeats three times as often: 2 iterations become 6 passes.
void PCDX11HairComputeDrawable::RunSubStep(HairSimulationBlock* block) const {
  const uint32_t strands = object_->strandCount;
  // 1024 strands give 256 vertex groups and 16 strand groups.
  const uint32_t vertexGroups = strands / kStrandsPerVertexGroup;
  const uint32_t strandGroups = strands / kStrandsPerStrandGroup;
  const uint32_t local = object_->localIterations;
  Dispatch(1, vertexGroups);
  if (!result_.fastMotion) {
    for (uint32_t i = 0; i < local; ++i) Dispatch(2, strandGroups);
  }
  Dispatch(3, vertexGroups);
  Dispatch(4, strandGroups);
  if (result_.fastMotion) {
    for (uint32_t i = 0; i < kFastLocalRepeats * local; ++i) Dispatch(2, strandGroups + 1);
  }
  Dispatch(5, vertexGroups);
  // reset_ holds for the whole draw, so each sub-step settles: a reset in a frame of two sub-steps
  // runs 2 * (1 + 5) = 12 rounds.
  if (!reset_) return;
  // A reset settles the strands with full stiffness; the stiff values stay until the next upload.
  block->localStiffness = block->globalStiffness = block->globalEffectiveRange = 1.0f;
  platform::d3d::DeviceContext* context = device_->GetManager()->GetImmediateContext();
  context->UpdateSubresource(device_->GetHairData()->GetSimulationBuffer(), 0, nullptr, block, 0, 0);
  BindInputs();
  // The settling rounds keep program 2 in its usual place before program 3, even in fast motion.
  for (uint32_t pass = 0; pass < kResetRepeats; ++pass) {
    Dispatch(1, vertexGroups);
    for (uint32_t i = 0; i < local; ++i) Dispatch(2, strandGroups);
    Dispatch(3, vertexGroups);
    Dispatch(4, strandGroups);
    Dispatch(5, vertexGroups);
  }
}

void PCDX11HairComputeDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11DeviceManager* manager = device_->GetManager();
  PCDX11HairData* shared = device_->GetHairData();
  if (!shared->KeepForQuality(manager->GetSettings()->hairQuality)) return;
  // The constant objects are made on first use; if that fails, the object's state stays untouched.
  if (manager->GetStateManager() == nullptr || !shared->InitConstantData()) return;
  TakeFrame();
  // The first drawable of a frame restarts the count. The number picks the simulation profile, so
  // the drawables depend on being drawn in order.
  g_computeObjectNumber = first_ ? 0 : g_computeObjectNumber + 1;
  objectNumber_ = g_computeObjectNumber;
  object_->cameraDistance = Distance(object_->rootPosition, HairEyeOf(device_));

  // The compute pass's share of the per-object block: identities, the world and its rotation.
  HairSceneBlock scene{};
  scene.viewProjection = kIdentityTransform;
  scene.inverseViewProjection = kIdentityTransform;
  scene.modelTransformForHead = world_;
  Quaternion rotation;
  QuaternionFromMatrix(&rotation, world_);
  const float turn[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  // The conjugate, which is the inverse of a unit quaternion: (0, 0, 0.707, 0.707) becomes (0, 0,
  // -0.707, 0.707).
  const float back[4] = {-rotation.x, -rotation.y, -rotation.z, rotation.w};
  std::memcpy(scene.modelRotateForHead, turn, sizeof(turn));
  std::memcpy(scene.modelInverseRotateForHead, back, sizeof(back));
  platform::d3d::DeviceContext* context = manager->GetImmediateContext();
  context->UpdateSubresource(shared->GetPerSceneBuffer(), 0, nullptr, &scene, 0, 0);

  const Vector3 root = world_.GetTranslation();
  HairSimulationInput input{};
  input.profile = shared->GetProfile(HairSimulationProfileOf(objectNumber_));
  input.objectNumber = objectNumber_;
  input.stepSeconds = object_->stepSeconds;
  input.gameMilliseconds = gameMilliseconds_;
  input.millisecondsSinceLast = object_->millisecondsSinceLast;
  std::copy_n(object_->wind, 3, input.wind);
  const float rootNow[3] = {root.x, root.y, root.z};
  std::copy_n(rootNow, 3, input.rootPosition);
  // Still the previous draw's root and velocity; they are replaced only after the block has been
  // built from them.
  std::copy_n(object_->rootPosition, 3, input.previousRootPosition);
  std::copy_n(object_->rootVelocity, 3, input.previousRootVelocity);
  input.resetFlag = reset_;
  input.strandCount = object_->strandCount;
  input.capsules = object_->capsules;
  input.capsuleCount = object_->capsuleCount;
  HairSimulationBlock block;
  result_ = BuildHairSimulationBlock(input, &object_->simulation, &block);
  // Stored in the object because RunSubStep takes its repeat count from there.
  object_->localIterations = result_.localIterations;
  context->UpdateSubresource(shared->GetSimulationBuffer(), 0, nullptr, &block, 0, 0);
  std::copy_n(rootNow, 3, object_->rootPosition);
  std::copy_n(result_.rootVelocity, 3, object_->rootVelocity);

  // A second draw in the same millisecond still refreshes the block, the root and the reset
  // counter, but does not advance the strands again.
  if (alreadySimulated_) return;
  PCDX11StateManager* states = manager->GetStateManager();
  BindInputs();
  for (uint32_t step = 0; step < subSteps_.count; ++step) RunSubStep(&block);
  ++shared->Counts().simulations;
  // Clears more slots than BindInputs fills (8 and 5 against 6 and 3). Direct3D 11 does not allow
  // a buffer to be bound for writing and reading at once, so the access views must go before a
  // later pass reads the strands.
  for (uint32_t slot = 0; slot < kAccessSlots; ++slot) states->SetComputeUnorderedAccess(slot, nullptr);
  for (uint32_t slot = 0; slot < kResourceSlots; ++slot) states->SetComputeResource(slot, nullptr);
}

}  // namespace zyn
