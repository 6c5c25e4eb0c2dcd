#pragma once
// Wake-up events of the file threads over the platform's auto-reset events, at most 64 per
// manager; WaitForAny returns the lowest-indexed signalled event (the first created wins).
//
//   MSFileEventManager manager;
//   FileEvent* quit = manager.CreateEvent();
//   FileEvent* wake = manager.CreateEvent();
//   if (manager.WaitForAny() == quit) return;

#include "engine/file/FileSystem.h"
#include "platform/threads/Event.h"

namespace zyn {

class MSFileEventManager : public FileEventManager {
 public:
  static constexpr int kMaxEvents = 64;

  class Event final : public FileEvent {
   public:
    Event(MSFileEventManager* manager, platform::Event* handle) : manager_(manager), handle_(handle) {}
    void Signal() override { handle_->Signal(); }
    void Release() override { delete this; }
    /// Removes the event from its manager.
    ~Event() override;

   private:
    friend class MSFileEventManager;
    MSFileEventManager* manager_;
    platform::Event* handle_;
  };

  /// Events still alive outlive the manager; their owners release them.
  ~MSFileEventManager() override;
  /// A new auto-reset event, not signalled; more than 64 is fatal.
  FileEvent* CreateEvent() override;
  /// Blocks until an event is signalled; returns the lowest-indexed one.
  FileEvent* WaitForAny() override;
  /// The lowest-indexed signalled event, or null without blocking.
  FileEvent* TakeSignalled() override;

 private:
  int count_ = 0;
  Event* events_[kMaxEvents] = {};
  platform::Event* handles_[kMaxEvents] = {};
};

}  // namespace zyn
