#pragma once
// A unit of the kit that is initialised and terminated through one state machine, and
// groups of them whose state follows their members'.
//
//   Uninitialized -> Initializing -> Ready <-> InUse -> TerminationPending
//   Ready -> Terminating -> Terminated -> (Uninitialized or Initializing again)
//
//   group.AddComponent(component);      // the group holds a reference
//   group.Initialize();                 // members follow as the group's state is read
//   group.TestState(SpinTest::kNoTimeout);   // terminate and wait for Terminated
//
// Faulty and Inconsistent can be entered from anywhere and left to anywhere.

#include <cstdint>
#include <vector>

#include "net/kit/errors/Result.h"
#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/text/String.h"

namespace Corvane {

class SystemComponentGroup;

class SystemComponent : public RefCountedObject {
 public:
  enum State : uint32_t {
    kUninitialized = 1,
    kInitializing = 2,
    kReady = 4,
    kInUse = 8,
    kTerminating = 16,
    kTerminationPending = 32,
    kTerminated = 64,
    kFaulty = 128,
    kInconsistent = 256,
  };

  explicit SystemComponent(const char16_t* name);

  virtual const char16_t* GetTypeName() const { return u"SystemComponent"; }
  /// Describes the component in the trace (nothing for a plain component).
  virtual void Trace(uint32_t /*level*/) {}
  /// Whether the state machine allows the change.
  virtual bool CanSwitchTo(State target) const;
  /// Ready or InUse.
  virtual bool IsReady() { return (GetState() & (kReady | kInUse)) != 0; }
  /// The state, after UpdateState.
  virtual State GetState();

  /// Refused (false) when not allowed unless forced.
  bool SetState(State target, bool force = false);
  /// Starts or continues initialisation; returns the new state.
  State Initialize();
  /// Starts or continues termination; returns the new state.
  State Terminate();
  /// Terminates and waits (ms, SpinTest::kNoTimeout for no limit) for Terminated, driving
  /// the scheduler when nobody else does; 0x00010001 or 0x8001000B.
  Result TestState(uint32_t timeoutMs);

  const String& GetName() const { return name_; }
  uint32_t GetUseCount() const { return useCount_; }
  SystemComponentGroup* GetParent() const { return parent_; }

 protected:
  /// Called just before the state is stored.
  virtual void OnStateChange(State /*target*/) {}
  virtual void BeforeInitialize() { GetState(); }
  virtual void BeforeTerminate() { GetState(); }
  virtual bool BeginInitialization() { return true; }
  virtual bool ContinueInitialization() { return true; }
  virtual bool BeginTermination() { return true; }
  virtual bool ContinueTermination() { return true; }
  virtual void UpdateState() {}
  State GetStoredState() const { return state_; }

 private:
  friend class SystemComponentGroup;
  friend class SystemComponentUse;

  String name_;
  State state_ = kUninitialized;
  uint32_t useCount_ = 0;
  SystemComponentGroup* parent_ = nullptr;
};

/// Components whose state is the aggregate of their members'.
class SystemComponentGroup : public SystemComponent {
 public:
  explicit SystemComponentGroup(const char16_t* name) : SystemComponent(name) {}
  /// Lets each member go.
  ~SystemComponentGroup() override;

  const char16_t* GetTypeName() const override { return u"SystemComponentGroup"; }
  void Trace(uint32_t level) override;

  /// Appends a member (taking a reference) and becomes its parent.
  bool AddComponent(SystemComponent* component);
  /// Unlinks a member and lets its reference go; false when it is not one.
  bool RemoveComponent(SystemComponent* component);
  /// The state the members' states add up to.
  State GetAggregateState();
  size_t GetComponentCount() const { return members_.size(); }
  /// The member at the index, in the order they were added.
  SystemComponent* GetComponent(size_t index) const { return members_[index]; }

 protected:
  bool BeginInitialization() override { return GetAggregateState() == kReady; }
  bool ContinueInitialization() override { return GetAggregateState() == kReady; }
  bool BeginTermination() override { return GetAggregateState() == kTerminated; }
  bool ContinueTermination() override { return GetAggregateState() == kTerminated; }
  /// Drives the members while the group initialises or terminates.
  void UpdateState() override;

 private:
  std::vector<SystemComponent*> members_;
};

/// The root of the kit's components, with its "Core" group (and the "DOCore" and
/// "Session" groups once they are added).
class SystemComponents : public SystemComponentGroup {
 public:
  SystemComponents();
  SystemComponentGroup* GetCoreGroup() const { return core_; }
  SystemComponentGroup* GetDOCoreGroup() const { return doCore_; }
  SystemComponentGroup* GetSessionGroup() const { return session_; }
  void SetDOCoreGroup(SystemComponentGroup* group) { doCore_ = group; }
  void SetSessionGroup(SystemComponentGroup* group) { session_ = group; }

 private:
  SystemComponentGroup* session_ = nullptr;
  SystemComponentGroup* doCore_ = nullptr;
  SystemComponentGroup* core_ = nullptr;
};

/// Marks a component as used for a scope: a ready component is InUse while any guard
/// holds it; a termination asked meanwhile goes on when the last guard lets go.
class SystemComponentUse {
 public:
  SystemComponentUse(SystemComponent* component, const char16_t* caller);
  ~SystemComponentUse();
  SystemComponentUse(const SystemComponentUse&) = delete;
  SystemComponentUse& operator=(const SystemComponentUse&) = delete;

  bool IsAcquired() const { return acquired_; }
  /// Who uses the component, for traces.
  const char16_t* GetCaller() const { return caller_; }

 private:
  SystemComponent* component_;
  const char16_t* caller_;
  bool acquired_ = false;
};

}  // namespace Corvane
