/*
 * Filters repeated calls from several consumers through a small per-instance block, so that the
 * pipeline base class sees one activation and one advance per serial.
 */
#include "engine/anim/nodes/values/AnimSharedInputNode.h"

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"

namespace zyn {

namespace {

constexpr uint32_t kNoSerial = 0xFFFFFFFFu;

struct SharedInputBlock {
  uint32_t lastAdvanceSerial;
  uint8_t activated;
};

// The sentinel differs from ordinary serials, so the first advance gets through.
void InitSharedInputBlock(void* memory) {
  auto* block = static_cast<SharedInputBlock*>(memory);
  block->lastAdvanceSerial = kNoSerial;
  block->activated = 0;
}

}  // namespace

AnimSharedInputNode::AnimSharedInputNode(AnimGraph* graph, uint32_t outputCount, const char* blockName)
    : AnimValueNode(graph, outputCount, 1),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(SharedInputBlock), &InitSharedInputBlock, nullptr, blockName)) {}

void AnimSharedInputNode::Activate(AnimInstanceContext* ctx) {
  auto* block = AnimBlock<SharedInputBlock>(ctx, blockIndex_);
  if (block->activated != 0) return;
  // Set before the base call, so a repeat arriving during it stops at the check above.
  block->activated = 1;
  AnimPipelineNode::Activate(ctx);
}

void AnimSharedInputNode::Deactivate(AnimInstanceContext* ctx) {
  auto* block = static_cast<SharedInputBlock*>(ctx->PeekBlock(blockIndex_));
  // No count of consumers is kept: the first call that finds a block shuts the input down, and a
  // call that finds none does nothing.
  if (block == nullptr) return;
  if (block->activated != 0) AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimSharedInputNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  auto* block = AnimBlock<SharedInputBlock>(ctx, blockIndex_);
  if (block->lastAdvanceSerial == record.updateSerial) return;
  block->lastAdvanceSerial = record.updateSerial;
  AnimPipelineNode::Advance(ctx, record);
}

}  // namespace zyn
