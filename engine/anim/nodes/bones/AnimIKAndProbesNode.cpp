/*
 * Switches a set of IK chains on and off for an animated object and runs its family probes on each
 * advance. One byte per instance context says whether the node is on: Activate clears it, Advance
 * compares it with the disable input and acts only on a difference, and Deactivate switches off
 * before giving the byte back. SwitchOn and SwitchOff both get their entries from ChainList, which
 * the trait form overrides to pick a rule's list. The record checks bound the lists that these
 * methods later index without tests of their own.
 */
#include "engine/anim/nodes/bones/AnimIKAndProbesNode.h"

#include <cstring>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "engine/anim/nodes/poses/AnimHostedNode.h"
#include "engine/anim/nodes/bones/AnimIKComponents.h"
#include "engine/anim/nodes/bones/AnimMarkerIndices.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

constexpr uint32_t kDisableInput = 1;
constexpr uint8_t kSelectBone = 1;
constexpr uint8_t kSelectMarker = 2;
// Position and orientation kinds are numbered separately: TargetOf pairs position 4 with
// orientation 3, and position 5 with orientation 5.
constexpr uint32_t kPositionOfBone = 4;
constexpr uint32_t kPositionOfTransform = 5;
constexpr uint32_t kOrientOfBone = 3;
constexpr uint32_t kOrientOfTransform = 5;
constexpr uint32_t kNoOrientation = 0;
constexpr uint32_t kCurve = 0;
constexpr uint16_t kNoProbe = 0xFFFF;

// Serves nodes without a record: its counts are zero, so the null list pointers are not followed.
const IKAndProbesData kNoChains = {};

// An empty list passes whatever its pointer is, null included.
bool Holds(const AnimDataExtent& extent, const void* pointer, uint64_t count, uint64_t size) {
  if (count == 0) return true;
  // The product is 64 bits wide and is compared with the extent before the cast. With a 32-bit
  // size_t, 357913942 rules of 12 bytes make 4294967304, which the cast alone would cut to 8.
  return pointer != nullptr && count * size <= extent.end - extent.begin &&
         extent.Holds(pointer, static_cast<size_t>(count * size), 2);
}

const char* CheckPlain(const IKAndProbesData* d, const AnimDataExtent& extent) {
  // Only the 20 bytes before the rules field are needed, so a plain record may end there.
  if (!extent.Holds(d, kIKAndProbesPlainBytes)) return "an IK-and-probes record lies outside the object data";
  if (!Holds(extent, d->probes.Get(), d->probeCount, sizeof(uint16_t)) ||
      !Holds(extent, d->chains.Get(), d->chainCount, sizeof(IKAndProbesChainEntry))) {
    return "an IK-and-probes list lies outside the object data";
  }
  return nullptr;
}

template <class Node>
void CreateIKNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*, const uint32_t* keyField) {
  const auto* data = static_cast<const IKAndProbesData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph, data != nullptr ? data : &kNoChains);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kIKAndProbesType(AnimIKAndProbesNode::kTypeName, &CreateIKNode<AnimIKAndProbesNode>,
                                         &CheckIKAndProbesRecord);
const AnimNodeRegistrar kIKAndProbesTraitType(AnimIKAndProbesNode_TraitModified::kTypeName,
                                              &CreateIKNode<AnimIKAndProbesNode_TraitModified>,
                                              &CheckIKAndProbesTraitRecord);

// The target a chain entry asks for, on `target`'s instance; marker ids are looked up in the
// animated object's marker table.
IKTarget TargetOf(const IKAndProbesTarget& record, InstanceHandle target, const Instance* animated) {
  IKTarget t = {};
  t.point = {0.0f, 0.0f, 0.0f, 0.0f};
  t.matrix.SetIdentity();
  t.instance = target;
  // Selector 1 takes the value as a bone index whatever its sign. With a selector other than 1 and
  // 2 the sign decides: 7 gives position kind 5 with bone 7, and -7 gives position kind 4 with
  // bone 7.
  if (record.selector == kSelectBone || (record.selector != kSelectMarker && record.value >= 0)) {
    t.positionKind = kPositionOfTransform;
    t.bone = record.value;
  } else if (record.selector == kSelectMarker) {
    t.positionKind = kPositionOfBone;
    // No such marker: a negative bone, which the IK component leaves where it was.
    t.bone = animated != nullptr ? GetAnimMarkerIndices().FindMarkerIndex(*animated, record.value) : -1;
  } else {
    t.positionKind = kPositionOfBone;
    t.bone = -record.value;
  }
  t.orientationKind = record.orient == 0 ? kNoOrientation
                                         : (t.positionKind == kPositionOfTransform ? kOrientOfTransform : kOrientOfBone);
  return t;
}

}  // namespace

const char* CheckIKAndProbesRecord(const void* parameters, const AnimDataExtent& extent) {
  return CheckPlain(static_cast<const IKAndProbesData*>(parameters), extent);
}

const char* CheckIKAndProbesTraitRecord(const void* parameters, const AnimDataExtent& extent) {
  const auto* d = static_cast<const IKAndProbesData*>(parameters);
  // The rule fields lie behind the plain part, so the full 28 bytes must be inside the data before
  // they are read.
  if (!extent.Holds(d, sizeof(IKAndProbesData))) return "an IK-and-probes record lies outside the object data";
  if (const char* why = CheckPlain(d, extent)) return why;
  if (!Holds(extent, d->rules.Get(), d->ruleCount, sizeof(IKAndProbesTraitRule))) {
    return "an IK-and-probes trait rule lies outside the object data";
  }
  // The rule array is proved before it is indexed. Each rule's list is checked, because the traits
  // decide only at run time which one is used.
  for (uint32_t r = 0; r < d->ruleCount; ++r) {
    const IKAndProbesTraitRule& rule = d->rules.Get()[r];
    if (!Holds(extent, rule.chains.Get(), rule.chainCount, sizeof(IKAndProbesChainEntry))) {
      return "a trait rule's chain list lies outside the object data";
    }
  }
  return nullptr;
}

AnimIKAndProbesNode::AnimIKAndProbesNode(AnimGraph* graph, const IKAndProbesData* data, const char* blockName)
    : AnimPoseInputNode(graph, 2), data_(data), blockIndex_(graph->ReserveInstanceBlock(1, nullptr, nullptr, blockName)) {}

bool AnimIKAndProbesNode::IsOn(AnimInstanceContext* ctx) const { return *AnimBlock<uint8_t>(ctx, blockIndex_) != 0; }

// An unlinked disable input leaves the node enabled.
bool AnimIKAndProbesNode::Disabled(AnimInstanceContext* ctx) const {
  return IsLinked(kDisableInput) && InputValue(ctx, kDisableInput).ToBool();
}

const IKAndProbesChainEntry* AnimIKAndProbesNode::ChainList(AnimInstanceContext*, uint32_t* count) const {
  *count = data_->chainCount;
  return data_->chains.Get();
}

// The first matching rule wins, so the order of the rules matters. With required 5 and excluded 9,
// a character with trait 5 alone matches, while one with both goes on to the next rule. A matching
// rule with no chains gives an empty list; the record's own list is used only when no rule matches
// or there is no owner.
const IKAndProbesChainEntry* AnimIKAndProbesNode_TraitModified::ChainList(AnimInstanceContext* ctx,
                                                                         uint32_t* count) const {
  if (ctx->owner != nullptr) {
    DamageServices& traits = DamageServicesSlot().Get();
    for (uint32_t r = 0; r < data_->ruleCount; ++r) {
      const IKAndProbesTraitRule& rule = data_->rules.Get()[r];
      if (rule.required == kNoTrait || !traits.CharacterHasTrait(*ctx->owner, rule.required)) continue;
      if (rule.excluded != kNoTrait && traits.CharacterHasTrait(*ctx->owner, rule.excluded)) continue;
      *count = rule.chainCount;
      return rule.chains.Get();
    }
  }
  return AnimIKAndProbesNode::ChainList(ctx, count);
}

// The result is null only when there is neither a hosted source nor an owner.
Instance* AnimIKAndProbesNode::SourceObject(AnimInstanceContext* ctx) const {
  Instance* source = HostedSourceObject(ctx);
  return source != nullptr ? source : ctx->owner;
}

void AnimIKAndProbesNode::SwitchOn(AnimInstanceContext* ctx) {
  *AnimBlock<uint8_t>(ctx, blockIndex_) = 1;
  // The byte is already set at this point, so an object without an IK component counts as on and
  // Advance does not call SwitchOn again each time.
  IKComponent* ik = GetAnimIKComponents().For(ctx->owner);
  if (ik == nullptr) return;
  const InstanceHandle self = ctx->owner != nullptr ? ctx->owner->handle : InstanceHandle{0, 0};
  const Instance* source = data_->targetsOnSelf != 0 ? ctx->owner : SourceObject(ctx);
  // Without a source object the targets fall back to the animated object's own handle.
  const InstanceHandle onSource = source != nullptr ? source->handle : self;
  Matrix frame;
  frame.SetIdentity();
  uint32_t count = 0;
  const IKAndProbesChainEntry* entries = ChainList(ctx, &count);
  for (uint32_t i = 0; i < count; ++i) {
    const IKAndProbesChainEntry& entry = entries[i];
    const int32_t chain = ik->FindChain(entry.chainId);
    if (chain < 0) continue;   // the object's IK set-up has no such chain
    IKAndProbesTarget record = entry.target;
    InstanceHandle target = onSource;
    // A nonzero targetSource uses the entry's target on the source object. Zero uses the chain's
    // default target on the animated object itself, or the entry's target there when the chain has
    // no default.
    if (entry.targetSource == 0) {
      const uint8_t* fallback = ik->GetChainDefaultTarget(chain);
      // The default comes as plain bytes in the 10-byte target layout, so it is copied rather than
      // cast. The copy also replaces the blend times, which is why they are put back next.
      if (fallback != nullptr) memcpy(&record, fallback, sizeof record);
      record.blendIn = entry.target.blendIn;    // the entry's own blend times in either case
      record.blendOut = entry.target.blendOut;
      target = self;
    }
    // The blend time is passed in frames, not seconds: 15 goes in as 15.0 and means half a second.
    ik->AcquireChain(chain, static_cast<float>(entry.target.blendIn), kCurve);
    ik->SetChainTarget(chain, TargetOf(record, target, ctx->owner), frame);
  }
}

void AnimIKAndProbesNode::RunProbes(AnimInstanceContext* ctx) {
  if (ctx->owner == nullptr || data_->probeCount == 0) return;
  // The owner is known to be there, so SourceObject cannot answer null and the dereference below
  // holds.
  const Instance* source = SourceObject(ctx);
  AnimFamilyProbes& probes = GetAnimFamilyProbes();
  for (uint32_t i = 0; i < data_->probeCount; ++i) {
    const uint16_t probe = data_->probes.Get()[i];
    // An empty entry skips only itself; later probes in the list still run.
    if (probe == kNoProbe) continue;
    if (!probes.RunProbe(*source, probe, *ctx->owner)) return;   // the source has no family record
  }
}

void AnimIKAndProbesNode::SwitchOff(AnimInstanceContext* ctx) {
  *AnimBlock<uint8_t>(ctx, blockIndex_) = 0;
  IKComponent* ik = GetAnimIKComponents().For(ctx->owner);
  if (ik == nullptr) return;
  uint32_t count = 0;
  const IKAndProbesChainEntry* entries = ChainList(ctx, &count);
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t chain = ik->FindChain(entries[i].chainId);
    // The blend-out time is the entry's own, even where SwitchOn took the target from the chain's
    // default.
    if (chain >= 0) ik->ReleaseChain(chain, static_cast<float>(entries[i].target.blendOut), kCurve);
  }
}

void AnimIKAndProbesNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  *AnimBlock<uint8_t>(ctx, blockIndex_) = 0;
  // The byte is cleared before this test, so a node that starts disabled is off, and Advance
  // switches it on once the input allows it.
  if (!Disabled(ctx)) SwitchOn(ctx);
}

void AnimIKAndProbesNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  // The block must outlive this step, since both IsOn and SwitchOff use the byte in it.
  if (IsOn(ctx)) SwitchOff(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimIKAndProbesNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  const bool disabled = Disabled(ctx);
  // The input is read once and both tests use that answer, so at most one switch happens per
  // advance, and none while input and byte agree.
  if (disabled && IsOn(ctx)) SwitchOff(ctx);
  else if (!disabled && !IsOn(ctx)) SwitchOn(ctx);
  if (TransformComponent* transform = TransformComponent::Of(ctx->owner)) {
    transform->flags |= TransformComponent::kDirty;   // the chains move the bones: rebuild
  }
  // Probes run whether or not the chains are switched on; the disable input governs only the
  // chains.
  RunProbes(ctx);
  AnimPipelineNode::Advance(ctx, record);
}

}  // namespace zyn
