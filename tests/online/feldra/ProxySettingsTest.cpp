#include "online/feldra/net/ProxySettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/FakeEnvironment.h"

namespace {

TEST(ProxySettingsTest, TheEnvironmentNamesTheProxyAndHttpsAlwaysTunnels) {
  feldra_test::CountingAllocator allocator;
  const struct {
    std::map<std::string, std::string> variables;
    Feldra::ProxyMode mode;
    const char* host;
    int32_t port;
    const char* url;
  } cases[] = {
      {{}, Feldra::kProxyNone, "", 0, ""},
      {{{"https_proxy", "http://p.test:8080"}}, Feldra::kProxyTunnel, "p.test", 8080, "http://p.test:8080"},
      {{{"HTTPS_PROXY", "q.test"}}, Feldra::kProxyTunnel, "q.test", 80, "http://q.test:80"},
      {{{"https_proxy", "http://user:secret@p.test:3128/"}}, Feldra::kProxyTunnel, "p.test", 3128, "http://p.test:3128"},
      {{{"all_proxy", "socks5://s.test:1080"}, {"https_proxy", "p.test:1"}}, Feldra::kProxySocks5, "s.test", 1080,
       "socks5h://s.test:1080"},
      {{{"all_proxy", "socks5h://s.test"}}, Feldra::kProxySocks5, "s.test", 1080, "socks5h://s.test:1080"},
      {{{"all_proxy", "http://h.test:1"}}, Feldra::kProxyNone, "", 0, ""},  // only a SOCKS5 all_proxy is taken
      {{{"https_proxy", "p.test:99999"}}, Feldra::kProxyNone, "", 0, ""},
  };
  for (const auto& c : cases) {
    feldra_test::FakeEnvironment() = c.variables;
    Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment);
    EXPECT_EQ(Feldra::GetProxyMode(), c.mode) << c.url;
    EXPECT_EQ(std::string(Feldra::GetProxyHost().CStr()), c.host) << c.url;
    EXPECT_EQ(Feldra::GetProxyPort(), c.port) << c.url;
    EXPECT_EQ(std::string(Feldra::GetProxyUrl().CStr()), c.url);
  }
  feldra_test::FakeEnvironment() = {{"https_proxy", "p.test:8080"}, {"no_proxy", "localhost,.local"}};
  Feldra::ReadProxySettings(&feldra_test::ReadFakeEnvironment);
  EXPECT_EQ(std::string(Feldra::GetProxyBypass().CStr()), "localhost,.local");
  EXPECT_EQ(std::string(Feldra::GetProxyUrl().CStr()).find("secret"), std::string::npos);
  Feldra::ClearProxySettings();
  EXPECT_EQ(Feldra::GetProxyMode(), Feldra::kProxyNone);
}

}  // namespace
