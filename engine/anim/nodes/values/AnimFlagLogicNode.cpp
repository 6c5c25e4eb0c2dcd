/*
 * Computes a truth value from up to two inputs by the operation in the node's record. The
 * constructor turns that operation into an input count, and EvaluateValue reads the inputs again
 * on each query of output 0, so no state is kept per instance.
 */
#include "engine/anim/nodes/values/AnimFlagLogicNode.h"

#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

namespace {

uint32_t FlagLogicInputs(int32_t operation) {
  // The range test relies on the two-input operations being numbered 0 to 3 without a gap, with
  // kNot outside them.
  if (operation >= FlagLogicData::kAnd && operation <= FlagLogicData::kNotOr) return 2;
  return operation == FlagLogicData::kNot ? 1 : 0;
}

void CreateFlagLogicNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                         const uint32_t* keyField) {
  // Operation -1 matches no case, so a node without a record has no inputs and answers false.
  static const FlagLogicData kFalse = {-1};
  const auto* data = static_cast<const FlagLogicData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimFlagLogicNode))) AnimFlagLogicNode(graph, data != nullptr ? data : &kFalse);
  AddNodeLinks(memory, links, node);
}

const char* CheckFlagLogicData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(FlagLogicData)) ? nullptr
                                                         : "a FlagLogic node's record lies outside the object data";
}

const AnimNodeRegistrar kFlagLogicType(AnimFlagLogicNode::kTypeName, &CreateFlagLogicNode, &CheckFlagLogicData);

}  // namespace

AnimFlagLogicNode::AnimFlagLogicNode(AnimGraph* graph, const FlagLogicData* data)
    : AnimValueNode(graph, 1, FlagLogicInputs(data->operation)), data_(data) {}

TypedValue* AnimFlagLogicNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  bool result = false;
  if (pin == 0) {
    // Testing the link first keeps an unlinked input from being evaluated. Both linked inputs are
    // read even when the first alone would decide the result.
    const bool a = IsLinked(0) && InputValue(ctx, 0).ToBool();
    const bool b = IsLinked(1) && InputValue(ctx, 1).ToBool();
    switch (data_->operation) {
      case FlagLogicData::kAnd:
        result = a && b;
        break;
      case FlagLogicData::kOr:
        result = a || b;
        break;
      case FlagLogicData::kNotAnd:
        result = !(a && b);
        break;
      case FlagLogicData::kNotOr:
        result = !(a || b);
        break;
      case FlagLogicData::kNot:
        result = !a;
        break;
      default:
        break;
    }
  }
  *out = TypedValue::Bool(result ? 1 : 0);
  return out;
}

}  // namespace zyn
