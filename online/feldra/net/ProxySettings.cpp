#include "online/feldra/net/ProxySettings.h"

#include <mutex>
#include <string>
#include <string_view>

namespace Feldra {
namespace {

constexpr int32_t kDefaultHttpProxyPort = 80;
constexpr int32_t kDefaultSocksPort = 1080;
constexpr int32_t kMaxPort = 65535;

struct Settings {
  ProxyMode mode = kProxyNone;
  std::string host;
  int32_t port = 0;
  std::string bypass;
};

std::mutex settingsLock;
Settings& Current() {
  static Settings settings;
  return settings;
}

const char* FirstOf(EnvironmentReader read, const char* lower, const char* upper) {
  const char* value = read(lower);
  if (value == nullptr || value[0] == 0) value = read(upper);
  return value != nullptr && value[0] != 0 ? value : nullptr;
}

/// "scheme://host:port/..." or "host:port" into host and port; false for no host or a bad port.
bool SplitProxy(std::string_view text, int32_t defaultPort, std::string* host, int32_t* port) {
  if (const size_t scheme = text.find("://"); scheme != std::string_view::npos) text.remove_prefix(scheme + 3);
  if (const size_t at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);  // no credentials kept
  text = text.substr(0, text.find('/'));
  const size_t colon = text.rfind(':');
  *port = defaultPort;
  if (colon != std::string_view::npos) {
    int64_t value = 0;
    const std::string_view digits = text.substr(colon + 1);
    if (digits.empty()) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      if (value > kMaxPort) return false;
    }
    *port = static_cast<int32_t>(value);
    text = text.substr(0, colon);
  }
  if (text.empty() || *port == 0) return false;
  host->assign(text);
  return true;
}

}  // namespace

bool ReadProxySettings(EnvironmentReader read) {
  Settings found;
  bool readable = true;
  if (const char* socks = FirstOf(read, "all_proxy", "ALL_PROXY");
      socks != nullptr && std::string_view(socks).rfind("socks5", 0) == 0) {
    readable = SplitProxy(socks, kDefaultSocksPort, &found.host, &found.port);
    if (readable) found.mode = kProxySocks5;
  }
  if (found.mode == kProxyNone) {
    if (const char* https = FirstOf(read, "https_proxy", "HTTPS_PROXY")) {
      readable = SplitProxy(https, kDefaultHttpProxyPort, &found.host, &found.port);
      if (readable) found.mode = kProxyTunnel;
    }
  }
  if (found.mode != kProxyNone) {
    if (const char* bypass = FirstOf(read, "no_proxy", "NO_PROXY")) found.bypass = bypass;
  }
  if (!readable) found = Settings{};  // a proxy that cannot be read is not half used
  std::lock_guard<std::mutex> guard(settingsLock);
  Current() = found;
  return readable;
}

ProxyMode GetProxyMode() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return Current().mode;
}

ZString GetProxyHost() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return ZString(Current().host.c_str());
}

int32_t GetProxyPort() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return Current().port;
}

ZString GetProxyBypass() {
  std::lock_guard<std::mutex> guard(settingsLock);
  return ZString(Current().bypass.c_str());
}

ZString GetProxyUrl() {
  std::lock_guard<std::mutex> guard(settingsLock);
  const Settings& settings = Current();
  if (settings.mode == kProxyNone) return ZString("");
  const std::string url = std::string(settings.mode == kProxySocks5 ? "socks5h://" : "http://") + settings.host +
                          ":" + std::to_string(settings.port);
  return ZString(url.c_str());
}

void ClearProxySettings() {
  std::lock_guard<std::mutex> guard(settingsLock);
  Current() = Settings{};
}

}  // namespace Feldra
