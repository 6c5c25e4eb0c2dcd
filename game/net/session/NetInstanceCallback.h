#pragma once
// A callback waiting for an instance's replicated object: the network manager runs it once
// the instance's object resolves, and drops it when the object has gone.
//
//   manager.QueueInstanceCallback(instance, component);   // component: a NetInstanceCallback

namespace zyn {

class Instance;

class NetInstanceCallback {
 public:
  /// Runs with the instance whose replicated object is valid.
  virtual void Run(Instance& instance) = 0;

 protected:
  ~NetInstanceCallback() = default;
};

}  // namespace zyn
