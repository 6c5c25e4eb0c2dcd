#include "game/net/session/NetRMCContext.h"

#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DuplicatedObject.h"

namespace zyn {

BaseNetRMCContext::BaseNetRMCContext(Corvane::DOHandle target, bool blocking) : Corvane::RMCContext(target, blocking) {
  RegisterCallback(&BaseNetRMCContext::CompletionStep, this, true);
}

void BaseNetRMCContext::AddResultFlags(Corvane::DOHandle target) {
  AddFlags(Corvane::CallContext::kReleaseOnCompletion);
  if (target.GetValue() == 0) AddFlags(Corvane::CallContext::kToMaster);
}

void BaseNetRMCContext::CompletionStep(Corvane::CallContext* /*context*/, void* self) {
  auto* context = static_cast<BaseNetRMCContext*>(self);
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (NetComLayer::OnKeepAliveThread() && manager != nullptr) {
    // The game's part waits for the main thread; the reference keeps the context until then
    // (the kit may release its own as soon as its callbacks have run).
    context->AddRef();
    manager->GetDeferredCalls().Post(&BaseNetRMCContext::CompleteOnMainThread, context);
    return;
  }
  context->OnCompleted();
  context->completed_ = true;
}

void BaseNetRMCContext::CompleteOnMainThread(void* self) {
  auto* context = static_cast<BaseNetRMCContext*>(self);
  context->OnCompleted();
  context->completed_ = true;
  context->Release();
}

Corvane::DOHandle HandleOfCalledObject(Corvane::DuplicatedObject* object) {
  const Corvane::DOHandle handle = object != nullptr ? object->PeekHandle() : Corvane::DOHandle();
  if (handle.GetValue() == 0) Corvane::SignalErrorCode(kErrorEmptyCallHandle);
  return handle;
}

}  // namespace zyn
