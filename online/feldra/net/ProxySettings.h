#pragma once
// The proxy the system names for the services' traffic, read once at the network's
// start from the environment: "https_proxy" (or "HTTPS_PROXY") an HTTPS proxy reached
// through a CONNECT tunnel, "all_proxy" with a socks5 scheme a SOCKS5 proxy, and
// "no_proxy" the hosts that go direct. HTTPS traffic always tunnels through an HTTP
// proxy, so no request and no ticket ever passes a proxy in the clear.
//
//   Feldra::ReadProxySettings(&std::getenv);
//   if (Feldra::GetProxyMode() == Feldra::kProxyTunnel) ...

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

enum ProxyMode : int32_t { kProxyNone = 0, kProxyTunnel = 1, kProxySocks5 = 2, kProxyPlainHttp = 3 };

using EnvironmentReader = const char* (*)(const char* name);

/// Reads the settings through `read` (the process environment in the program); true
/// when a proxy was found or none is named.
bool ReadProxySettings(EnvironmentReader read);
ProxyMode GetProxyMode();
ZString GetProxyHost();
int32_t GetProxyPort();
/// The hosts that bypass the proxy, as "no_proxy" names them; empty for none.
ZString GetProxyBypass();
/// The proxy as the transport takes it ("socks5h://host:port" or "http://host:port"); empty for none.
ZString GetProxyUrl();
/// Back to no proxy.
void ClearProxySettings();

}  // namespace Feldra
