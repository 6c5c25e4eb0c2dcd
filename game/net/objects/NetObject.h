#pragma once
// The root of the game's replicated classes, over the generated NetObject: the life cycle
// every replicated object shares. A settled master is initialised when the kit sets it up;
// any other copy waits in the network manager's pending objects until its priority pass
// finds it relevant to the session state. Until it is initialised a duplica is not ready and
// the call-approval hook keeps remote calls away from it. The network manager runs PreUpdate
// on duplicas before the game update and PostUpdate on masters after it.
//
//   if (object->IsSettledMaster()) { change; object->UpdateDataSet(&object->m_dsState); }
//   else  -> the remote call to the master
//
// A game object also survives its master's fault and migrates when its station leaves.

#include <cstdint>

#include "game/net/generated/NetObject_DO.h"

namespace Corvane {
class DataSet;
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetObject : public Corvane::_DO_NetObject {
 public:
  NetObject() = default;
  bool SurvivesMasterFault() override { return true; }
  bool MigratesOnLocalLeave(uint32_t /*flag*/) override { return true; }
  /// Forwards to OnOperationBegin.
  void OperationBegin(Corvane::DOOperation& operation) override;
  /// Runs the set-up hook once the object has entered the store, then OnOperationEnd.
  void OperationEnd(Corvane::DOOperation& operation) override;

  /// The set-up hook: a settled master is initialised at once, any other copy is queued in
  /// the network manager (while it is host or client).
  virtual void OnSetUp();
  /// Before and after a core operation of the kit on the object.
  virtual void OnOperationBegin(Corvane::DOOperation& /*operation*/) {}
  virtual void OnOperationEnd(Corvane::DOOperation& /*operation*/) {}
  /// The object's initialisation; the base only marks it done.
  virtual void Initialize() { initialized_ = true; }
  /// The initialisation pass: 1 before 0 before -1 within a frame.
  virtual int8_t GetInitPriority() { return 0; }
  /// The session states (bit per state index) in which the object may be initialised; 0
  /// places no restriction.
  virtual uint32_t GetEventMask() { return 0; }
  /// TestEventBit of the session manager's current state index.
  virtual bool IsRelevantForSession();
  /// True for a negative bit or a mask of 0, else whether the mask holds bit (bit mod 32).
  virtual bool TestEventBit(int32_t bit);
  /// True on the duplication master or once initialised.
  virtual bool IsReady();
  /// Duplica side, once a frame before the game update: applies received state.
  virtual void PreUpdate() {}
  /// Master side, once a frame after the game update: publishes changed state.
  virtual void PostUpdate() {}
  /// The network debugger's object view.
  virtual void DebugDescribe() {}
  virtual void DebugDumpDataSets() {}

  bool IsInitialized() const { return initialized_; }
  /// The duplication master with no core operation (a change of master) pending: the
  /// authority test of every replicated setter.
  bool IsSettledMaster() const { return IsADuplicationMaster() && !HasPendingOperation(); }
  /// Sends the dataset to the duplicas now, stamped with the session time; false (with the
  /// kit's error) off the master or for a dataset not of the class.
  bool UpdateDataSet(Corvane::DataSet* dataset);
  using Corvane::DuplicatedObject::UpdateDataSet;
  /// Evaluates the duplica's extrapolated datasets at the session time (refused on the
  /// master).
  bool RefreshDataSets();
  /// Deletes the object from the session when this station masters it; else false.
  bool DeleteIfMaster();

 private:
  bool initialized_ = false;
};

}  // namespace zyn
