#pragma once
// The daily infocast: the service operation "GetTodaysInfocast" fetching the day's news
// messages for the game's language, kept for an hour and shared by every caller. A call
// within the hour (same language, last fetch good) sends nothing: the caller's completion
// runs on the next step with the kept messages.
//
//   zyn::RCObjectRef<zyn::OLInfocastRequest> infocast(zyn::GetTodaysInfocast(&onInfocast, false));
//   ... onInfocast(result, request): request->GetMessageCount(), request->GetMessage(i)

#include <cstdint>
#include <vector>

#include "online/OLRequest.h"

namespace zyn {

class OLInfocastRequest final : public OLRequest {
 public:
  static constexpr uint32_t kMessageSize = 256;
  static constexpr double kKeptSeconds = 3600.0;
  static constexpr const char* kOperationName = "GetTodaysInfocast";
  static constexpr const char* kLocaleParameter = "s_locale";
  static constexpr const char* kMessageProperty = "s_message";
  static constexpr int32_t kRequestKind = 0;

  OLInfocastRequest(OLRequestCallback* completion, int32_t language);

  const char* GetServiceOperationName() const override { return kOperationName; }
  bool SetupCall(Feldra::ZQuery* query) override;
  void OnCompleted() override;

  /// No good result, another language now, no messages or messages an hour old.
  bool IsStale() const;
  uint32_t GetMessageCount() const { return static_cast<uint32_t>(messages_.size()); }
  const char* GetMessage(uint32_t index) const { return index < messages_.size() ? messages_[index].text : ""; }
  int32_t GetLanguage() const { return language_; }

 private:
  struct Entry {
    char text[kMessageSize];
  };
  std::vector<Entry> messages_;
  OnlineStopwatch ageTimer_;
  int32_t language_;
};

/// The process's infocast request, made anew (and sent) when there is none, it is stale or
/// `force` is set; kept as it is while busy; else given the completion and completed on the
/// next step without traffic. A counted pointer the caller may hold.
OLInfocastRequest* GetTodaysInfocast(OLRequestCallback* completion, bool force);
/// Lets go of the process's infocast (exit).
void ReleaseTodaysInfocast();

}  // namespace zyn
