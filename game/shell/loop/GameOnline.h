#pragma once
// The game's online layer as the start-up and exit run it: the online configuration, the
// service domain from the settings, the shell's hooks, the layer's creation and start, its
// script face, and at exit the summary line and the layer's end.
//
//   zyn::StartGameOnline();      // game initialisation
//   zyn::StopGameOnline();       // exit: logs "[Online] library ..., sign-in state ..."

#include "online/OLConfig.h"

namespace zyn {

/// The settings key and value of the services' domain (may carry ":port"); empty or absent:
/// offline.
constexpr const char* kOnlineSettingsKey = "SOFTWARE\\Orrelund\\Vallorn\\Online";
constexpr const char* kServiceDomainValue = "ServiceDomain";

/// {"Vallorn 9", "kolv", "VN9ProductID_G4W", 0, 1, game}.
const OLConfig& GameOnlineConfig();
/// Reads the service domain, installs the shell's hooks, creates the layer and starts it.
void StartGameOnline();
/// Logs the layer's summary line and destroys it.
void StopGameOnline();
/// The summary line's text (without the log's prefix).
void FormatOnlineSummary(char* buffer, unsigned size);

}  // namespace zyn
