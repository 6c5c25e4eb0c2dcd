/*
 * Ties the session clock to session creation: Init builds the clock's class and registers its
 * well-known entry, and the component's constructor installs a start hook that makes the clock
 * from that entry. Init therefore has to run before a session is created. The same constructor
 * makes SessionClock::GetTime the source of both session time hooks.
 */
#include "net/objects/session/SessionClockExtension.h"

#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOClass.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/session/SessionControl.h"

namespace Corvane {

void SessionClockExtDDLDeclarations::Init() {
  // With the counter at 7 the class gets id 12 and the counter moves on to 13, so the id must be
  // read before AdvanceClassID.
  const uint32_t classId = GetNextClassID() + kClassOffset;
  DOClass* clockClass = new _DOC_SessionClock(classId);
  clockClass->RegisterUpdateProtocols(0);
  AdvanceClassID(kClassIdsTaken);
  ClockEntry().Register(classId);
}

SessionClockExtDDLDeclarations& SessionClockExtDDLDeclarations::Get() {
  static SessionClockExtDDLDeclarations declarations;
  return declarations;
}

WellKnownDOHandle& SessionClockExtDDLDeclarations::ClockEntry() {
  static WellKnownDOHandle entry;
  return entry;
}

SessionClockExtension::SessionClockExtension() : SystemComponent(u"SessionClock extension") {
  SessionControl::AddSessionStartHook(&CreateClock);
  SetSessionTimeHooks(&SessionClock::GetTime, &SessionClock::GetTime);
}

SessionClockExtension::~SessionClockExtension() {
  // Clears the hooks only while they are still the clock's, so a time source installed later stays
  // in place.
  if (GetDataSetTimeHook() == &SessionClock::GetTime) SetSessionTimeHooks(nullptr, nullptr);
}

bool SessionClockExtension::BeginTermination() {
  SessionControl::RemoveSessionStartHook(&CreateClock);
  return true;
}

bool SessionClockExtension::IsClockSynchronised() {
  SessionClock* clock = SessionClock::GetCurrent();
  return clock != nullptr && clock->IsSynchronised();
}

void SessionClockExtension::CreateClock() { SessionClock::CreateForNewSession(SessionClockExtDDLDeclarations::ClockEntry()); }

}  // namespace Corvane
