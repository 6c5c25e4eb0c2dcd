#pragma once
// Predicates over duplicated objects and their handles, shared by reference count. Each
// filter also bounds the handles that can match, so a walk in handle order skips the rest.
//
//   DOFilter* f = new AndDOFilter(new IsADOFilter(5), new NotDOFilter(new CoreDOFilter));
//   DOIterator it(&store.GetAll(), f);    // the iterator takes its own reference
//   f->Release();

#include <cstdint>

#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DuplicatedObject;

class DOFilter : public RefCountedObject {
 public:
  static constexpr uint32_t kLowestHandle = 0;
  static constexpr uint32_t kHighestHandle = 0xFFFFFFFFu;

  virtual bool MatchesHandle(DOHandle handle) = 0;
  virtual bool MatchesObject(DuplicatedObject* object) = 0;
  virtual void GetLowestHandle(DOHandle& lowest) { lowest = DOHandle(kLowestHandle); }
  virtual void GetHighestHandle(DOHandle& highest) { highest = DOHandle(kHighestHandle); }

  uint32_t LowestHandle();
  uint32_t HighestHandle();
};

/// Objects of exactly one class.
class IsADOFilter : public DOFilter {
 public:
  explicit IsADOFilter(uint32_t classId) : classId_(classId) {}
  bool MatchesHandle(DOHandle handle) override { return handle.GetClassId() == classId_; }
  bool MatchesObject(DuplicatedObject* object) override;
  void GetLowestHandle(DOHandle& lowest) override;
  void GetHighestHandle(DOHandle& highest) override;

 private:
  uint32_t classId_;
};

/// Objects of a class or of one derived from it. The bounds cover every class registered
/// when the filter is made.
class IsAKindOfDOFilter : public DOFilter {
 public:
  explicit IsAKindOfDOFilter(uint32_t classId);
  bool MatchesHandle(DOHandle handle) override { return IsKind(handle.GetClassId()); }
  bool MatchesObject(DuplicatedObject* object) override;
  void GetLowestHandle(DOHandle& lowest) override { lowest = DOHandle(lowest_); }
  void GetHighestHandle(DOHandle& highest) override { highest = DOHandle(highest_); }

 private:
  bool IsKind(uint32_t classId);

  uint32_t classId_;
  uint32_t lowest_ = kHighestHandle;
  uint32_t highest_ = kLowestHandle;
  // The last class asked and its answer (used under the store lock only).
  uint32_t cachedClassId_ = 0;
  bool cachedAnswer_ = false;
};

/// Combines two filters, whose references it takes over.
class PairDOFilter : public DOFilter {
 public:
  PairDOFilter(DOFilter* a, DOFilter* b) : a_(a), b_(b) {}
  ~PairDOFilter() override;
  PairDOFilter(const PairDOFilter&) = delete;
  PairDOFilter& operator=(const PairDOFilter&) = delete;

 protected:
  DOFilter* a_;
  DOFilter* b_;
};

class OrDOFilter : public PairDOFilter {
 public:
  using PairDOFilter::PairDOFilter;
  bool MatchesHandle(DOHandle handle) override { return a_->MatchesHandle(handle) || b_->MatchesHandle(handle); }
  bool MatchesObject(DuplicatedObject* object) override {
    return a_->MatchesObject(object) || b_->MatchesObject(object);
  }
  void GetLowestHandle(DOHandle& lowest) override;
  void GetHighestHandle(DOHandle& highest) override;
};

class AndDOFilter : public PairDOFilter {
 public:
  using PairDOFilter::PairDOFilter;
  bool MatchesHandle(DOHandle handle) override { return a_->MatchesHandle(handle) && b_->MatchesHandle(handle); }
  bool MatchesObject(DuplicatedObject* object) override {
    return a_->MatchesObject(object) && b_->MatchesObject(object);
  }
  void GetLowestHandle(DOHandle& lowest) override;
  void GetHighestHandle(DOHandle& highest) override;
};

/// The opposite of a filter (whose reference it takes over), over the whole handle range.
class NotDOFilter : public DOFilter {
 public:
  explicit NotDOFilter(DOFilter* a) : a_(a) {}
  ~NotDOFilter() override { a_->Release(); }
  NotDOFilter(const NotDOFilter&) = delete;
  NotDOFilter& operator=(const NotDOFilter&) = delete;
  bool MatchesHandle(DOHandle handle) override { return !a_->MatchesHandle(handle); }
  bool MatchesObject(DuplicatedObject* object) override { return !a_->MatchesObject(object); }

 private:
  DOFilter* a_;
};

class IsADuplicationMasterDOFilter : public DOFilter {
 public:
  bool MatchesHandle(DOHandle handle) override;
  bool MatchesObject(DuplicatedObject* object) override;
};

/// Objects whose well-known state is the one given.
class IsAWellKnownDOFilter : public DOFilter {
 public:
  explicit IsAWellKnownDOFilter(bool wellKnown) : wellKnown_(wellKnown) {}
  bool MatchesHandle(DOHandle handle) override;
  bool MatchesObject(DuplicatedObject* object) override;

 private:
  bool wellKnown_;
};

/// The kit's own objects (stations, the session, generators, the referee).
class CoreDOFilter : public DOFilter {
 public:
  bool MatchesHandle(DOHandle handle) override;
  bool MatchesObject(DuplicatedObject* object) override;
};

/// The game's objects.
class UserDOFilter : public DOFilter {
 public:
  bool MatchesHandle(DOHandle handle) override;
  bool MatchesObject(DuplicatedObject* object) override;
};

}  // namespace Corvane
