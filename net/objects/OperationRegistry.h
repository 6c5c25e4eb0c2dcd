#pragma once
// The callbacks that see every operation, ordered by priority, and the operations in
// progress (innermost last). Operations run them around their execution: priorities
// -1024..-513 and -511..-1 before, 1..511 and 513..1024 after; -512, 0 and 512 are never
// called by an execution.
//
//   Corvane::OperationRegistry registry;            // OperationRegistry::GetInstance() == &registry
//   registry.RegisterOperationCallback(&watcher);   // watcher.GetPriority() decides its turn

#include <cstdint>
#include <vector>

namespace Corvane {

class Operation;

class OperationCallback {
 public:
  explicit OperationCallback(int priority) : priority_(priority) {}
  virtual ~OperationCallback() = default;
  virtual void OnOperation(Operation& operation) = 0;
  int GetPriority() const { return priority_; }

 private:
  int priority_;
};

class OperationRegistry {
 public:
  OperationRegistry();
  ~OperationRegistry();
  OperationRegistry(const OperationRegistry&) = delete;
  OperationRegistry& operator=(const OperationRegistry&) = delete;

  /// The registry in force, or null.
  static OperationRegistry* GetInstance();

  /// After every callback of a lower or equal priority.
  void RegisterOperationCallback(OperationCallback* callback);
  /// False when it was not registered.
  bool UnregisterOperationCallback(OperationCallback* callback);
  /// Every callback whose priority lies in [low, high], in list order.
  void CallCallbacks(int low, int high, Operation& operation) {
    // Most bands of most executions hold no callback: they are passed over in line.
    if (callbacks_.empty() || callbacks_.front()->GetPriority() > high || callbacks_.back()->GetPriority() < low) return;
    CallBand(low, high, operation);
  }
  /// The operation enters, then callbacks -1024..-1.
  void PushCurrentOperation(Operation& operation);
  /// Callbacks 1..1024, then the operation leaves.
  void PopCurrentOperation(Operation& operation);
  /// The innermost operation in progress, or null.
  Operation* GetCurrentOperation() const { return current_.empty() ? nullptr : current_.back(); }
  /// The operations in progress, outermost first.
  void EnterInProgress(Operation& operation) { current_.push_back(&operation); }
  void LeaveInProgress(Operation& operation) {
    // Operations end innermost first; one that ends out of turn is looked for.
    if (!current_.empty() && current_.back() == &operation) {
      current_.pop_back();
    } else {
      LeaveOutOfTurn(operation);
    }
  }

 private:
  void CallBand(int low, int high, Operation& operation);
  void LeaveOutOfTurn(Operation& operation);

  std::vector<OperationCallback*> callbacks_;
  std::vector<Operation*> current_;
  OperationRegistry* previous_;
};

}  // namespace Corvane
