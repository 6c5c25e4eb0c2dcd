#pragma once
// The part of an entry that every entry has: the URL it was built for, the service root
// cut from it, the entity tag the service gave for optimistic concurrency, and the one
// write it may have in flight. Writes start on the game thread and their listener hears
// the completion there, through the notices.
//
//   Feldra::ZAtomEntry entry("https://h:443/svc/Players('x')");
//   entry.GetServiceRoot();                     // "https://h:443/svc/"
//   entry.Delete(listener);                     // DELETE with If-Match: the entity tag

#include "online/feldra/core/IInputStream.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/ZCallback.h"
#include "online/feldra/net/ZRequestStatus.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZHttpRequest;
class ZProperty;
class ZRequestManager;
class ZNoticeQueue;

/// Hears a write's completion: HTTP status, request error as result, state.
using ZWriteListener = ZCallback<const ZRequestStatus&>;

/// Where entries' writes go: the request manager and the game's notice queue.
struct ZEntryWriteContext {
  ZRequestManager* requests = nullptr;
  ZNoticeQueue* notices = nullptr;
};

/// The running library's context (null members while it is not running), or the one a
/// ScopedEntryWriteContext installed.
ZEntryWriteContext GetEntryWriteContext();

class ScopedEntryWriteContext {
 public:
  explicit ScopedEntryWriteContext(const ZEntryWriteContext& context);
  ~ScopedEntryWriteContext();
  ScopedEntryWriteContext(const ScopedEntryWriteContext&) = delete;
  ScopedEntryWriteContext& operator=(const ScopedEntryWriteContext&) = delete;

 private:
  const ZEntryWriteContext* previous_;
  ZEntryWriteContext context_;
};

class ZAtomEntry : public ZDataObject {
 public:
  enum State : int32_t { kNew = 0, kIdle = 1, kDeleting = 2, kUpdating = 3, kCreating = 4 };
  static constexpr int32_t kWriteTimeoutSeconds = 30;

  /// An entry for the printed URL; its service root is the URL up to its last '/'.
  explicit ZAtomEntry(const ZString& urlText);
  /// Cancels a write in flight without telling its listener.
  ~ZAtomEntry() override;
  ZAtomEntry(const ZAtomEntry&) = delete;
  ZAtomEntry& operator=(const ZAtomEntry&) = delete;

  /// Entries of both kinds are of the entity class.
  bool IsKindOf(int32_t classNumber) const override;

  virtual bool HasEntityTag() const { return entityTag_.HasContent(); }
  virtual const ZString& GetEntityTag() const { return entityTag_; }
  virtual void SetEntityTag(const ZString& tag) { entityTag_ = tag; }
  const ZString& GetUrlText() const { return urlText_; }
  int32_t GetState() const { return state_; }
  bool IsWriting() const { return request_ != nullptr; }

  // Each write answers true once its request is submitted. A write started while another
  // is in flight cancels the earlier one first, whose listener then hears state 5.
  // `statusOut`, when given, receives HTTP status, server error and result at completion.
  // `body`, when given to create or replace, is sent in place of the JSON text (the entry
  // owns it from then on) and its size announced as the length.

  /// POST to the URL text: the entry's JSON, or no body for an entry that writes none.
  bool Create(const ZWriteListener& listener, ZRequestStatus* statusOut = nullptr, IInputStream* body = nullptr);
  /// MERGE (POST with "X-HTTP-Method") of the given properties only, to the URI.
  bool Update(const TList<ZProperty*>& properties, const ZWriteListener& listener, ZRequestStatus* statusOut = nullptr);
  /// PUT of the entry's JSON to the URI.
  bool Replace(const ZWriteListener& listener, ZRequestStatus* statusOut = nullptr, IInputStream* body = nullptr);
  /// DELETE of the URI.
  bool Delete(const ZWriteListener& listener, ZRequestStatus* statusOut = nullptr);
  /// Cancels the write in flight without telling its listener; the state becomes 1.
  void CancelRequest();

  /// The write's stages, in the request manager's pass.
  bool SendBody(ZHttpRequest* request);
  void OnCreated(ZHttpRequest* request, int32_t requestError);
  void OnUpdated(ZHttpRequest* request, int32_t requestError);
  void OnReplaced(ZHttpRequest* request, int32_t requestError);
  bool FinishWrite(ZHttpRequest* request, int32_t requestError);

 protected:
  /// Whether creating the entry sends its JSON; a bare entry sends no body.
  virtual bool CreatesWithJson() const { return false; }
  /// Drops what the service's copy of a created entry replaces.
  virtual void ClearContent() {}

 private:
  enum class Write { kCreate, kUpdate, kReplace, kDelete };
  struct WriteData;
  bool StartWrite(Write write, const TList<ZProperty*>* properties, const ZWriteListener& listener,
                  ZRequestStatus* statusOut, IInputStream* body);
  bool FillBody(Write write, const TList<ZProperty*>* properties, WriteData& data);
  /// Ends the write in flight: its listener hears state 5 when `tell` is set.
  void CancelInFlight(bool tell);
  void TakeEntityTag(ZHttpRequest* request);

  ZString entityTag_{""};
  ZString urlText_;
  int32_t state_ = kNew;
  ZHttpRequest* request_ = nullptr;  // owned by the request manager; its context is the WriteData
};

}  // namespace Feldra
