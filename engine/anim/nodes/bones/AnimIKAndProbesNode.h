#pragma once
// "IKAndProbes" and "IKAndProbes_TraitModified" (game node types): while their state is active
// the chains their record lists are switched on in the owner's IK component (acquired, use-
// counted) with their targets, and switched off again (released) when the disable input turns
// true or the state ends. The trait-modified form takes the chain list of the first trait rule
// the owner's character matches. Targets lie on the hosted graph's source object (unless the
// record keeps them on the object itself); each advance runs the record's probes through the
// source's family record for the animated object.
//
//   inputs: 0 pose, 1 disable (truth); output 0: the pose

#include <cstdint>

#include "engine/anim/nodes/bones/AnimIKAndProbesData.h"
#include "engine/anim/nodes/poses/AnimPoseInputNode.h"

namespace zyn {

class IKComponent;
class Instance;

class AnimIKAndProbesNode : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "IKAndProbes";

  AnimIKAndProbesNode(AnimGraph* graph, const IKAndProbesData* data, const char* blockName = kTypeName);

  /// Activates the inputs, then switches the chains on unless input 1 is true.
  void Activate(AnimInstanceContext* ctx) override;
  /// Deactivates the inputs and switches the chains off when on.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Follows input 1 (true: off, false: on), marks the owner's transform for a rebuild, runs
  /// the probes, then advances the inputs.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;

  /// The chain entries this node switches for the context's owner.
  virtual const IKAndProbesChainEntry* ChainList(AnimInstanceContext* ctx, uint32_t* count) const;
  bool IsOn(AnimInstanceContext* ctx) const;

 protected:
  const IKAndProbesData* data_;

 private:
  void SwitchOn(AnimInstanceContext* ctx);
  void SwitchOff(AnimInstanceContext* ctx);
  bool Disabled(AnimInstanceContext* ctx) const;
  void RunProbes(AnimInstanceContext* ctx);
  /// The hosted graph's source object, else the owner.
  Instance* SourceObject(AnimInstanceContext* ctx) const;
  uint32_t blockIndex_;
};

class AnimIKAndProbesNode_TraitModified final : public AnimIKAndProbesNode {
 public:
  static constexpr const char* kTypeName = "IKAndProbes_TraitModified";
  AnimIKAndProbesNode_TraitModified(AnimGraph* graph, const IKAndProbesData* data)
      : AnimIKAndProbesNode(graph, data, kTypeName) {}
  /// The first rule whose required trait the owner holds and whose excluded one it does not;
  /// else the record's own list.
  const IKAndProbesChainEntry* ChainList(AnimInstanceContext* ctx, uint32_t* count) const override;
};

}  // namespace zyn
