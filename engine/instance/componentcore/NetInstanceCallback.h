#pragma once
// A callback waiting for an instance's replicated object: the network manager runs it once
// the instance's object resolves, and drops it when the object has gone. Every component is
// one (its run creates the component's replicated object), so the network layer above queues
// components directly; a component's end tells that layer through the registered hook, so
// that no queued callback outlives its component.
//
//   manager.QueueInstanceCallback(instance, component);   // later: component.CreateNetObject()
//   zyn::SetNetCallbackGoneHook(&ForgetCallbacks);       // the network layer, at its start

namespace zyn {

class Instance;

class NetInstanceCallback {
 public:
  /// Runs with the instance whose replicated object is valid.
  virtual void Run(Instance& instance) = 0;

 protected:
  ~NetInstanceCallback() = default;
};

/// What a callback's end reports to the network layer above: the callback that goes.
using NetCallbackGoneHook = void (*)(NetInstanceCallback& callback);
/// Installs the hook (null: none, the default). Main thread.
void SetNetCallbackGoneHook(NetCallbackGoneHook hook);
/// Reports the callback's end to the hook in force, if any.
void ReportNetCallbackGone(NetInstanceCallback& callback);

}  // namespace zyn
