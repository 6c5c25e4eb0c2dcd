#include "game/net/session/NetRMCContext.h"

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
  context->OnCompleted();
  context->completed_ = true;
}

Corvane::DOHandle HandleOfCalledObject(Corvane::DuplicatedObject* object) {
  const Corvane::DOHandle handle = object != nullptr ? object->PeekHandle() : Corvane::DOHandle();
  if (handle.GetValue() == 0) Corvane::SignalErrorCode(kErrorEmptyCallHandle);
  return handle;
}

}  // namespace zyn
