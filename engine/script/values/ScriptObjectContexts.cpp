// A script object's execution contexts and states: starting, changing and resetting the
// state, running the contexts each frame, and calling methods from engine code.
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

void ScriptObject::Init() {
  // A state other than 0 skips everything here, the attaching of native members included.
  if (members_ == nullptr || members_[0] != 0) return;
  AttachMembers();
  StartState();
  // Runs the state's entry now with no time passing, instead of leaving it for the next Update.
  if (!contexts_.IsEmpty()) RunContexts(0.0f);
}

void ScriptObject::Reset() {
  if (!contexts_.IsEmpty()) ReleaseContexts();
  if (members_ != nullptr) members_[0] = 0;
}

void ScriptObject::Update(float timeStep) {
  if (!contexts_.IsEmpty()) RunContexts(timeStep);
}

void ScriptObject::Resume() {
  if (!contexts_.IsEmpty()) RunContexts(0.0f);
}

void ScriptObject::AddContext(ScriptSequence* context) {
  const bool wasEmpty = contexts_.IsEmpty();
  contexts_.Insert(contexts_.begin(), &context, &context + 1);
  // A mark in progress may have passed this object already and would then miss the context added
  // now.
  GCMarkIfMarking(context);
  if (wasEmpty) StartObjectThread();
}

void ScriptObject::StartState() {
  if (members_ == nullptr) return;
  const TypeRecord& record = type_->View();
  const uint32_t state = members_[0];
  if (state >= record.stateCount || state >= record.stateEntries.Count()) return;
  const MethodRecord* entry = record.stateEntries[state].Get();
  if (entry == nullptr) return;
  ScriptSequence* context = nullptr;
  if (entry->IsNative()) {
    // The data may name any native as an entry: only a latent thunk is called in that form.
    if (entry->thunk != 0 && entry->HasLatentThunk())
      context = reinterpret_cast<LatentThunk>(static_cast<uintptr_t>(entry->thunk))(this, 0, nullptr);
  } else {
    context = new ScriptExec(this, entry, 0, nullptr, nullptr);
  }
  if (context != nullptr) AddContext(context);
}

void ScriptObject::GotoState(uint32_t index) {
  if (ScriptExec::AnyRunning()) ScriptExec::FinishRunningFramesOf(this);
  if (!contexts_.IsEmpty()) {
    ReleaseContexts();
    if (!contexts_.IsEmpty()) return;
  }
  if (members_ == nullptr) return;
  members_[0] = static_cast<uint8_t>(index);
  StartState();
  Resume();
}

void ScriptObject::SetStateChecked(uint32_t index) {
  // With 3 state names, 1 and 2 are accepted, while 0 and 3 do nothing.
  if (index > 0 && index < type_->View().stateNames.Count()) GotoState(index);
}

void ScriptObject::RunContexts(float timeStep) {
  running_ = 1;
  // Contexts added while these run start with the next pass.
  Array<ScriptSequence*> snapshot = contexts_;
  for (ScriptSequence* context : snapshot) {
    context->Update(timeStep);
    // ReleaseContexts clears running_, so after a zero the rest of the snapshot may be released
    // and must not be updated. A nested RunContexts that finishes also leaves zero and so ends
    // this pass too.
    if (running_ == 0) return;  // released by a state change or a reset
  }
  running_ = 0;
  // Erasing moves the next context into slot i, so i advances only past pending ones: with a
  // finished A before a waiting B, A leaves slot 0 and B is then tested at 0.
  for (uint32_t i = 0; i < contexts_.Count();) {
    ScriptSequence* context = contexts_[i];
    if (context->IsPending()) {
      ++i;
      continue;
    }
    contexts_.EraseAt(i);
    ReleaseObject(context);
  }
  FlushDeferredReleases();
}

void ScriptObject::ReleaseContexts() {
  // The list is emptied before the first release, so a context added during a release lands in the
  // fresh list and stays there; GotoState looks for that. Clearing running_ stops a RunContexts
  // pass that led here.
  Array<ScriptSequence*> contexts = std::move(contexts_);
  contexts_.Clear();
  running_ = 0;
  for (ScriptSequence* context : contexts) ReleaseObject(context);
}

void ScriptObject::CallMethod(const MethodRecord* method, uint32_t argumentCount, const uint32_t* arguments,
                              void* result) {
  if (method == nullptr || members_ == nullptr) return;
  if (method->IsNative()) {
    if (method->thunk != 0) method->Thunk()(this, argumentCount, arguments, result);
    return;
  }
  auto* exec = new ScriptExec(this, method, argumentCount, arguments, result);
  {
    // The new context is in no list yet, so this reference keeps it alive while it runs.
    GCObjectRef held(exec);
    exec->Run(0.0f);
  }
  if (exec->IsPending()) AddContext(exec);
  else ReleaseObject(exec);
}

}  // namespace zyn
