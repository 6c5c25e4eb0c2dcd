/*
 * Answers the yaw between camera and bone as a fraction of a half turn, asking the camera service
 * for both directions at each read of pin 0 and keeping nothing between reads.
 */
#include "engine/anim/nodes/bones/AnimCameraVsBoneYawOffsetNode.h"

#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/bones/AnimCameraView.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

namespace {

constexpr float kHalfTurn = 3.1415927f;

void CreateYawOffsetNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                         const uint32_t* keyField) {
  // A zeroed record names bone 0, so a node without a record measures against that bone.
  static const CameraVsBoneYawOffsetData kRoot = {};
  const auto* data = static_cast<const CameraVsBoneYawOffsetData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimCameraVsBoneYawOffsetNode)))
      AnimCameraVsBoneYawOffsetNode(graph, data != nullptr ? data : &kRoot);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kYawOffsetType(AnimCameraVsBoneYawOffsetNode::kTypeName, &CreateYawOffsetNode,
                                       &CheckValueNodeRecord<CameraVsBoneYawOffsetData>);

}  // namespace

float AnimCameraVsBoneYawOffsetNode::YawOffset(const Vector3& cameraForward, const Matrix& bone) {
  Quaternion rotation;
  rotation.FromMatrix(bone);
  // The bone's forward direction is its own negative y axis.
  const Vector3 boneForward = QuaternionRotate(rotation, {0.0f, -1.0f, 0.0f, 0.0f});
  // Wrapping keeps the short way round: headings 3.0 and -3.0 differ by 6.0, which wraps to about
  // -0.283 and gives about -0.09.
  return WrapAnglePi(HeadingOf(cameraForward) - HeadingOf(boneForward)) / kHalfTurn;
}

TypedValue* AnimCameraVsBoneYawOffsetNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  AnimCameraView& view = GetAnimCameraView();
  Vector3 forward;
  Matrix bone;
  // A missing camera or bone gives 0, the same answer as a camera looking along the bone.
  if (!view.CameraForward(ctx->owner, &forward) || !view.BoneMatrix(ctx->owner, data_->bone, &bone)) {
    return AnswerFloat(out, 0.0f);
  }
  return AnswerFloat(out, YawOffset(forward, bone));
}

}  // namespace zyn
