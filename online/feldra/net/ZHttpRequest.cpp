#include "online/feldra/net/ZHttpRequest.h"

#include <algorithm>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "online/feldra/net/ZHttpConnection.h"

namespace Feldra {

ZRequestIdentity CurrentRequestIdentity() {
  ZRequestIdentity identity;
  const ZGameInterface standIn;  // before start-up: the same constant identity
  const ZGameInterface* game = GetGameInterface();
  if (game == nullptr) game = &standIn;
  identity.buildId = game->GetBuildTag();
  identity.gameName = game->GetGameName();
  identity.gameVersion = game->GetGameVersion();
  if (ZAuthTicket* ticket = ZAuthTicket::Get()) identity.ticket = ticket->Read();
  return identity;
}

ZHttpRequest::ZHttpRequest(const ZUrl& url, const void* owner, bool keepAliveOnRelease, int32_t timeoutSeconds)
    : url_(url), owner_(owner), timeoutSeconds_(timeoutSeconds), keepAliveOnRelease_(keepAliveOnRelease) {
  if (ZObjectLockRegistry* locks = ZObjectLockRegistry::Get()) locks->Register(owner_);
  Reset();
}

ZHttpRequest::~ZHttpRequest() {
  // The registry may have gone before the requests at the library's end, with every record.
  if (ZObjectLockRegistry* locks = ZObjectLockRegistry::Peek()) locks->Unregister(owner_);
}

void ZHttpRequest::Reset() {
  contentLength_ = 0;
  method_ = ZString("");
  accept_ = ZString("");
  contentType_ = ZString("");
  headers_.Clear();
  userHeaders_.Clear();
  chunked_ = false;
}

ZString ZHttpRequest::SendHead(bool absoluteTarget) {
  responseBody_.SkipAll();
  response_.Reset();
  responseBody_.Init(ZHttpStreamReader::kNoLength, false);
  body_.Rewind();
  headers_.Clear();
  error_ = kRequestOk;
  transportError_ = kRequestOk;
  AddStandardHeaders(userHeaders_, {contentType_, contentLength_, chunked_}, CurrentRequestIdentity(), &headers_);
  writer_.Set(contentLength_, chunked_, sendRate_);
  writerSet_ = true;
  if (body_.Available() != 0 && !writer_.Accept(body_.Available())) {
    SetError(kRequestBodyNotSent);
    return ZString("");
  }
  SetStatus(contentLength_ != 0 ? kSendingBody : kAwaitingResponse);
  return WriteRequestHead({method_, &url_, accept_, keepAlive_, absoluteTarget}, headers_);
}

bool ZHttpRequest::WriteBody(const void* bytes, uint32_t n) {
  if (bytes == nullptr || n == 0) return true;
  // Before the first send the body is only bounded by its length; after it, the writer counts.
  const bool fits = writerSet_ ? writer_.Accept(n)
                               : chunked_ || static_cast<uint64_t>(body_.Size()) + n <= contentLength_;
  ZMemoryBuffer* block = fits ? ZMemoryBuffer::Create(n, bytes, n) : nullptr;
  if (block == nullptr) {
    SetError(kRequestBodyNotSent);
    return false;
  }
  body_.AppendBuffer(block);
  return true;
}

bool ZHttpRequest::SendBodyFrom(IInputStream& stream) {
  char piece[kSendPieceBytes];
  while (!stream.IsAtEnd()) {
    const uint32_t got = stream.Read(piece, kSendPieceBytes);
    if (got == 0 || !WriteBody(piece, got)) {
      SetError(kRequestBodyNotSent);
      return false;
    }
  }
  return true;
}

bool ZHttpRequest::FinishChunked() {
  if (!chunked_) return true;
  if (writer_.Finish()) return true;
  SetError(kRequestBodyNotSent);
  return false;
}

uint32_t ZHttpRequest::TakeBody(int64_t now, void* destination, uint32_t room) {
  const uint32_t n = writer_.Take(now, std::min(room, body_.Available()));
  return n == 0 ? 0 : body_.Read(destination, n);
}

bool ZHttpRequest::Abort() {
  if (HasStatus(kFinished)) return false;
  ZObjectLockGuard owner(owner_);
  closeWanted_.store(true, std::memory_order_release);
  SetError(kRequestAborted);
  return true;
}

void ZHttpRequest::AbortAndFail() {
  closeWanted_.store(true, std::memory_order_release);
  SetError(kRequestAborted);
  SetStatus(kAborted);
}

bool ZHttpRequest::IsResponseComplete() const {
  if (connection_ == nullptr || connection_->IsDone() || IsCloseWanted()) return true;
  return connection_->IsHeadRead() && responseBody_.AtEnd();
}

void ZHttpRequest::SetStatus(int32_t status) {
  ZLockGuard guard(lock_);
  if (status_ != kFinished) status_ = status;
}

int32_t ZHttpRequest::GetStatus() {
  ZLockGuard guard(lock_);
  return status_;
}

bool ZHttpRequest::HasStatus(int32_t mask) { return (GetStatus() & mask) != 0; }

bool ZHttpRequest::IsIdle() {
  const int32_t status = GetStatus();
  return status == 0 || status == kCompleted;
}

bool ZHttpRequest::IsActive() {
  const int32_t status = GetStatus();
  return status != 0 && status != kCompleted && status != kFinished;
}

void ZHttpRequest::SetError(int32_t code) {
  error_ = code;
  ZErrorContext::Get().SetLastError(ResultFromRequestStatus(code));
}

int32_t ZHttpRequest::GetError() const {
  if (const int32_t own = error_.load(); own != kRequestOk) return own;
  if (response_.GetError() != kRequestOk) return response_.GetError();
  return transportError_;
}

}  // namespace Feldra
