#pragma once
// The call by which a duplica asks its master for the whole object. It completes with
// success once the object enters the store, or with the outcome the master answers (a
// CALL_OUTCOME under the call id the object-duplication call register gave it); it
// expires 30 s after it starts, and fails when its master's station goes. A failed fetch
// that was marked so removes the half-made duplica (a well-known object is never removed
// so).
//
//   Corvane::FetchContext::StartFetching(duplica);   // on entering DuplicaFetching
//
//   Corvane::FetchContext fetch(handle, master, true, true);   // a synchronous fetch:
//   if (fetch.StartFetch()) ...                                // the object is here

#include <cstdint>

#include "net/kit/objects/DOHandle.h"
#include "net/objects/calls/DOCallContext.h"

namespace Corvane {

class DuplicatedObject;

class FetchContext final : public DOCallContext {
 public:
  static constexpr uint32_t kTimeoutMs = 30000;

  /// A synchronous fetch makes its start wait for the outcome.
  FetchContext(DOHandle object, DOHandle master, bool removeOnFailure, bool synchronous = false);
  /// A call still in progress ends cancelled, so the core and the object forget it.
  ~FetchContext() override;
  uint32_t GetKind() const override { return kKindFetch; }
  DOHandle GetObject() const { return object_; }
  DOHandle GetMaster() const { return master_; }
  bool RemovesOnFailure() const { return removeOnFailure_; }

  /// Starts the call: registered (its key for the expiry, its call id for the answer) and
  /// pending on the DOCore with a deadline 30 s ahead unless one was set, then completed at
  /// once when the object is here already, else FETCH goes to the master. False
  /// (0xE000000E) while the DOCore is closing or absent, or when the call cannot start or
  /// the object may not be added. A synchronous fetch
  /// then waits, outside the store lock, until the call ends or its deadline passes, and
  /// answers whether it succeeded.
  bool StartFetch();
  /// What the duplica does on entering DuplicaFetching: nothing while its master's
  /// station or the local one is leaving, else a fetch that lets itself go when it ends.
  static void StartFetching(DuplicatedObject& object);
  /// Ends a fetch in progress as failed ("local station leaving") and leaves its object
  /// as it is: its DOCore goes away.
  void Abandon();

 protected:
  void OnCompletion() override;
  /// The object and the station the call is about.
  void DescribeCall(StringStream& text) const override;

 private:
  /// The start under the store lock, without the wait.
  bool Begin();

  DOHandle object_;
  DOHandle master_;
  bool removeOnFailure_;
};

}  // namespace Corvane
