/*
 * Decides what an operation does to a duplicated object, by the state the object is in. A state
 * function handles a signal, moves to another state, or returns its parent, which is asked next.
 * Master and Duplica are the two main branches under Root, and their substates tell how far
 * publication, fetching or removal has come. Entry and exit signals keep the fetching flag and the
 * store's selections of masters and duplicas in step with the state.
 */
#include "net/objects/DuplicatedObjectStates.h"

#include "net/kit/log/Log.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/FetchContext.h"

namespace Corvane {

namespace {

using States = DuplicatedObjectStates;
using Record = StateMachine::TransitionRecord;

DuplicatedObject& Object(StateMachine& m) { return static_cast<DuplicatedObject&>(m); }

// Unchecked: the caller must have compared e.signal with the matching operation id first.
template <class T>
T& As(StateMachine::QEvent& e) {
  return static_cast<T&>(e);
}

bool IsLocal(DOHandle station) {
  DOHandle local = DOCore::GetLocalStation();
  // An empty handle counts as local, also while there is no local station.
  return station.IsEmpty() || station == local;
}

// Only the object the store holds for its handle joins or leaves the masters or duplicas:
// another object that claims the same handle must not stand in for it or take it out.
void AddToStoreSelection(DuplicatedObject& o, Selection& (DOStore::*selection)()) {
  DOStore* store = DOStore::GetInstance();
  if (store != nullptr && store->Find(o.PeekHandle()) == &o) (store->*selection)().Add(o);
}

void RemoveFromStoreSelection(DuplicatedObject& o, Selection& (DOStore::*selection)()) {
  if (DOStore* store = DOStore::GetInstance()) store->RemoveFrom((store->*selection)(), o);
}

void AddToStore(DuplicatedObject& o) {
  if (DOStore* store = DOStore::GetInstance()) store->Add(o);
}

void Dispatch(DuplicatedObject& o, CallMethodOperation& call) {
  if (DOClass* c = o.GetClass()) {
    c->DispatchRMCCall(call);
  } else {
    call.SetResult(0x80060007u);
  }
}

// An update without a class or a stream is dropped. The index is checked before the class reads
// with it: an unknown one is logged, its bytes stay unread and the object keeps its state.
void ApplyUpdate(DuplicatedObject& o, UpdateDataSetOperation& update) {
  DOClass* c = o.GetClass();
  if (c == nullptr || update.GetStream() == nullptr) return;
  if (update.IsAllDataSets()) {
    c->ReadAllDataSets(o, *update.GetStream());
  } else if (c->GetDataSetDescriptor(update.GetIndex()) == nullptr) {
    Corvane::Trace(kLogFatal, "Received an update message for an invalid DataSet (%u)", unsigned{update.GetIndex()});
  } else {
    c->ReadDataSet(o, *update.GetStream(), update.GetIndex());
  }
}

}  // namespace

StateMachine::Result States::InitialPseudoState(StateMachine& m, QEvent&) { return m.InitialTransition(&Root); }

StateMachine::Result States::Root(StateMachine& m, QEvent& e) {
  switch (e.signal) {
    case StateMachine::kSignalQuery:
      return StateMachine::Parent(&StateMachine::Top);
    case StateMachine::kSignalInitial:
      return m.InitialTransition(&Initial);
    case StateMachine::kSignalEntry:
    case StateMachine::kSignalExit:
      return StateMachine::Handled();
    default: {
      // No state took the operation: the object cannot be trusted any more.
      As<Operation>(e).Refuse(kRefusedNoState);
      Object(m).Trace(1);
      static Record site;
      return m.Transition(&Faulty, site);
    }
  }
}

// The parent is Top and not Root, so later operations do not come back to Root's default case. No
// transition in these states leads out of Faulty.
StateMachine::Result States::Faulty(StateMachine&, QEvent&) { return StateMachine::Parent(&StateMachine::Top); }

StateMachine::Result States::Initial(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  if (e.signal == kOpCreateMaster) {
    auto& create = As<CreateMasterOperation>(e);
    if (create.GetObjectID() != 0) {
      // Set before the transition, because the entry of Master stores the object under its handle
      // when the id is not 0.
      o.SetObjectId(create.GetObjectID());
      o.SetMasterStation(create.GetMaster());
      static Record site;
      return m.Transition(&MasterCreated, site);
    }
    static Record site;
    return m.Transition(&MasterCreatedNoID, site);
  }
  if (e.signal == kOpAddToStore && !As<AddToStoreOperation>(e).IsPublishedByMaster()) {
    auto& add = As<AddToStoreOperation>(e);
    o.AddToStore(add);
    // With a local origin the datasets still have to be fetched; an addition from another station
    // makes the duplica published at once.
    if (IsLocal(add.GetOrigin())) {
      static Record site;
      return m.Transition(&DuplicaFetching, site);
    }
    static Record site;
    return m.Transition(&DuplicaPublished, site);
  }
  return StateMachine::Parent(&Root);
}

StateMachine::Result States::Master(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  switch (e.signal) {
    case StateMachine::kSignalEntry:
      // Id 0 is skipped here and made good at the exit of MasterCreatedNoID. The store comes
      // first, as AddToStoreSelection adds only an object the store finds under its handle. A
      // published object is in the store already: a duplica that becomes master changes selections
      // only.
      if (o.PeekHandle().GetObjectId() != 0) {
        if (!o.HasFlag(DuplicatedObject::kFlagPublished)) AddToStore(o);
        AddToStoreSelection(o, &DOStore::GetMasters);
      }
      return StateMachine::Handled();
    case StateMachine::kSignalExit:
      RemoveFromStoreSelection(o, &DOStore::GetMasters);
      return StateMachine::Handled();
    // Taken and ignored; passed on, it would reach Root and make the object Faulty.
    case kOpFaultRecovery:
      return StateMachine::Handled();
    case kOpCallMethod:
      Dispatch(o, As<CallMethodOperation>(e));
      return StateMachine::Handled();
    case kOpChangeDupSet:
      o.ChangeDuplicationSet(As<ChangeDupSetOperation>(e));
      return StateMachine::Handled();
    default:
      return StateMachine::Parent(&Root);
  }
}

StateMachine::Result States::MasterCreated(StateMachine& m, QEvent& e) {
  if (e.signal == kOpAddToStore && As<AddToStoreOperation>(e).IsPublishedByMaster()) {
    Object(m).AddToStore(As<AddToStoreOperation>(e));
    static Record site;
    return m.Transition(&MasterPublished, site);
  }
  return StateMachine::Parent(&Master);
}

StateMachine::Result States::MasterCreatedNoID(StateMachine& m, QEvent& e) {
  // Master's entry ran while the id was 0 and stored nothing, and the move to MasterPublished
  // stays within Master, so that entry does not run again.
  if (e.signal == StateMachine::kSignalExit) {
    // Publication has given the object its id by now.
    AddToStore(Object(m));
    AddToStoreSelection(Object(m), &DOStore::GetMasters);
    return StateMachine::Handled();
  }
  return StateMachine::Parent(&MasterCreated);
}

StateMachine::Result States::MasterPublished(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  switch (e.signal) {
    case StateMachine::kSignalEntry:
      o.SetFlag(DuplicatedObject::kFlagPublished, true);
      return StateMachine::Handled();
    case kOpRemoveFromStore: {
      o.RemoveFromStoreStep(As<RemoveFromStoreOperation>(e));
      static Record site;
      return m.Transition(&MasterRemoved, site);
    }
    case kOpChangeMasterStation: {
      auto& change = As<ChangeMasterStationOperation>(e);
      bool fromHere = IsLocal(change.GetOldMaster());
      // A change that ApplyMasterChange ignores, or one whose old master is elsewhere, leaves the
      // state alone. Otherwise the copy goes straight to DuplicaReady without a fetch, as it was
      // the master copy until now.
      if (o.ApplyMasterChange(change) && fromHere) {
        static Record site;
        return m.Transition(&DuplicaReady, site);
      }
      return StateMachine::Handled();
    }
    default:
      return StateMachine::Parent(&Master);
  }
}

StateMachine::Result States::MasterRemoved(StateMachine& m, QEvent& e) {
  // A removed master that is revived publishes itself again instead of going Faulty.
  if (e.signal == kOpAddToStore && As<AddToStoreOperation>(e).IsPublishedByMaster()) {
    Object(m).AddToStore(As<AddToStoreOperation>(e));
    static Record site;
    return m.Transition(&MasterPublished, site);
  }
  return StateMachine::Parent(&Master);
}

StateMachine::Result States::Duplica(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  switch (e.signal) {
    case StateMachine::kSignalEntry:
      // Unlike Master's entry this adds nothing to the store itself: the object was put there by
      // AddToStore or while it was a master.
      AddToStoreSelection(o, &DOStore::GetDuplicas);
      return StateMachine::Handled();
    case StateMachine::kSignalExit:
      RemoveFromStoreSelection(o, &DOStore::GetDuplicas);
      return StateMachine::Handled();
    case kOpFaultRecovery:
      return StateMachine::Handled();
    case kOpCallMethod:
      Dispatch(o, As<CallMethodOperation>(e));
      return StateMachine::Handled();
    case kOpUpdateDataSet:
      ApplyUpdate(o, As<UpdateDataSetOperation>(e));
      return StateMachine::Handled();
    case kOpChangeDupSet:
      o.ChangeDuplicationSet(As<ChangeDupSetOperation>(e));
      return StateMachine::Handled();
    default:
      return StateMachine::Parent(&Root);
  }
}

StateMachine::Result States::DuplicaPublished(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  switch (e.signal) {
    case StateMachine::kSignalEntry:
      o.SetFlag(DuplicatedObject::kFlagPublished, true);
      return StateMachine::Handled();
    case kOpRemoveFromStore: {
      o.RemoveFromStoreStep(As<RemoveFromStoreOperation>(e));
      static Record site;
      return m.Transition(&DuplicaRemoved, site);
    }
    case kOpChangeMasterStation: {
      auto& change = As<ChangeMasterStationOperation>(e);
      bool toHere = IsLocal(change.GetNewMaster().GetHandle());
      uint32_t reason = change.GetReason();
      if (!o.ApplyMasterChange(change)) return StateMachine::Handled();
      // Crossing from Duplica to Master moves the object from the store's duplicas to its masters,
      // through the exit and entry signals.
      if (toHere) {
        static Record site;
        return m.Transition(&MasterPublished, site);
      }
      // With another station as master, reason 0 sends the copy to fetch again; other reasons keep
      // it in the state it is in.
      if (reason != 0) return StateMachine::Handled();
      static Record site;
      return m.Transition(&DuplicaFetching, site);
    }
    default:
      return StateMachine::Parent(&Duplica);
  }
}

StateMachine::Result States::DuplicaFetching(StateMachine& m, QEvent& e) {
  DuplicatedObject& o = Object(m);
  switch (e.signal) {
    case StateMachine::kSignalEntry:
      o.SetFlag(DuplicatedObject::kFlagFetching, true);
      FetchContext::StartFetching(o);
      return StateMachine::Handled();
    case StateMachine::kSignalExit:
      o.SetFlag(DuplicatedObject::kFlagFetching, false);
      return StateMachine::Handled();
    case kOpAddToStore:
      if (!As<AddToStoreOperation>(e).IsPublishedByMaster()) {
        o.AddToStore(As<AddToStoreOperation>(e));
        static Record site;
        return m.Transition(&DuplicaReady, site);
      }
      break;
    case kOpCallMethod:
    case kOpUpdateDataSet:
    case kOpChangeMasterStation:
    case kOpChangeDupSet:
      // Another station already knows the object: it is complete, and the operation is
      // handled there.
      if (!IsLocal(As<Operation>(e).GetOrigin())) {
        // The operation is handed out again after the transition, so an update that arrives during
        // the fetch is applied by Duplica, further up the chain from DuplicaReady, and not lost.
        // Operations of local origin go to the parent and do not end the fetch this way.
        e.redispatch = 1;
        static Record site;
        return m.Transition(&DuplicaReady, site);
      }
      break;
    default:
      break;
  }
  return StateMachine::Parent(&DuplicaPublished);
}

// Handles nothing itself; being here means that no fetch is under way.
StateMachine::Result States::DuplicaReady(StateMachine&, QEvent&) { return StateMachine::Parent(&DuplicaPublished); }

StateMachine::Result States::DuplicaRemoved(StateMachine& m, QEvent& e) {
  if (e.signal == kOpAddToStore && !As<AddToStoreOperation>(e).IsPublishedByMaster()) {
    // The removed copy is added again and then fetched anew whatever the operation's origin, while
    // Initial looks at the origin first.
    Object(m).AddToStore(As<AddToStoreOperation>(e));
    static Record site;
    return m.Transition(&DuplicaFetching, site);
  }
  return StateMachine::Parent(&Duplica);
}

}  // namespace Corvane
