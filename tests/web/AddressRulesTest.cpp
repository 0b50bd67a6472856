// The one rule for addresses that pages hand over: which may leave the client, and for what.
#include "web/AddressRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using web::AddressUse;
using web::AllowedAddress;

// Each row gives one address and whether each of the four uses should accept it. Across the rows,
// http and https pass every use, mailto passes only new windows, pkg: passes only the game address
// and the game view, and about:blank passes only the game view.
struct Case {
  const char* address;
  bool newWindow;    // opened by the desktop for a page's new window
  bool webPage;      // pay link, download opened in the browser
  bool gameAddress;  // the launcher's hand-over
  bool gameView;     // the game view's own document
};

// clang-format off
const Case kCases[] = {
    // address                                  new    web    game   view
    {"https://example.com/",                    true,  true,  true,  true},
    {"http://example.com/pay?a=1#x",            true,  true,  true,  true},
    {"HTTPS://EXAMPLE.COM/",                    true,  true,  true,  true},   // scheme case
    {"hTtP://a",                                true,  true,  true,  true},
    {"https://bücher.example/kasse",            true,  true,  true,  true},   // IDN host as UTF-8
    {"https://xn--bcher-kva.example/",          true,  true,  true,  true},   // and as punycode
    {"https://user:pw@example.com:8443/x",      true,  true,  true,  true},
    {"https://[::1]:8080/",                     true,  true,  true,  true},
    {"mailto:support@example.com",              true,  false, false, false},
    {"MAILTO:a@b",                              true,  false, false, false},
    {"pkg:///game.html",                        false, false, true,  true},
    {"PKG:///game.html",                        false, false, true,  true},
    {"about:blank",                             false, false, false, true},
    {"about:config",                            false, false, false, false},
    {"about:blank#x",                           false, false, false, false},
    {"file:///etc/passwd",                      false, false, false, false},
    {"FILE:///home/player/.ssh/id_rsa",         false, false, false, false},
    {"smb://host/share",                        false, false, false, false},
    {"sftp://host/file",                        false, false, false, false},
    {"vorrel-evil:run",                         false, false, false, false},   // another program's scheme
    {"steam://run/1",                           false, false, false, false},
    {"javascript:alert(1)",                     false, false, false, false},
    {"JavaScript:alert(1)",                     false, false, false, false},
    {"java\tscript:alert(1)",                   false, false, false, false},   // tabs vanish first
    {"data:text/html,<script>1</script>",       false, false, false, false},
    {"blob:https://example.com/1",              false, false, false, false},
    {"https://",                                false, false, false, false},   // no host
    {"https:example.com",                       false, false, false, false},   // no "//"
    {"https:\\\\example.com",                   false, false, false, false},
    {"http:/a",                                 false, false, false, false},
    {"https://exa mple.com/",                   false, false, false, false},   // space in the host
    {"https://a/\x01" "b",                      false, false, false, false},   // control inside
    {"mailto:",                                 false, false, false, false},
    {"pkg:",                                    false, false, false, false},
    {"/usr/bin/xterm",                          false, false, false, false},
    {"4",                                       false, false, false, false},
    {"pay?a=1",                                 false, false, false, false},   // no scheme
    {"httpx://a",                               false, false, false, false},
    {"",                                        false, false, false, false},
    {"   ",                                     false, false, false, false},
    {"1http://a",                               false, false, false, false},
};
// clang-format on

TEST(AddressRules, EachUseAllowsItsSchemesOnly) {
  // Each address is checked against all four uses, and the address is streamed into the failure
  // message so a failing row is easy to find. Only whether a value comes back is compared here;
  // the returned text is checked in the next test.
  for (const Case& c : kCases) {
    EXPECT_EQ(AllowedAddress(c.address, AddressUse::NewWindow).has_value(), c.newWindow) << c.address;
    EXPECT_EQ(AllowedAddress(c.address, AddressUse::WebPage).has_value(), c.webPage) << c.address;
    EXPECT_EQ(AllowedAddress(c.address, AddressUse::GameAddress).has_value(), c.gameAddress) << c.address;
    EXPECT_EQ(AllowedAddress(c.address, AddressUse::GameView).has_value(), c.gameView) << c.address;
  }
}

TEST(AddressRules, SpacesAndLineBreaksAreCleanedAsBrowsersDo) {
  const struct {
    const char* given;
    const char* handedOver;
  } cases[] = {
      {"  https://example.com/  ", "https://example.com/"},
      {"\n\thttps://example.com/\r\n", "https://example.com/"},
      {"ht\ntps://exa\tmple.com/", "https://example.com/"},
      {"\x01https://example.com/\x1f", "https://example.com/"},
      {"HTTPS://Example.com/Path", "HTTPS://Example.com/Path"},  // kept as given otherwise
  };
  for (const auto& c : cases) EXPECT_EQ(AllowedAddress(c.given, AddressUse::NewWindow), c.handedOver) << c.given;
  // Cleaning never turns a refused scheme into an allowed one.
  EXPECT_EQ(AllowedAddress(" \tjavascript:https://example.com/", AddressUse::NewWindow), std::nullopt);
}

TEST(AddressRules, SchemeAndHost) {
  const struct {
    const char* address;
    const char* scheme;
    const char* host;
  } cases[] = {
      {"HTTPS://WWW.Example.COM:8443/x", "https", "www.example.com"},
      {"http://user:pw@127.0.0.1:80/", "http", "127.0.0.1"},
      {"http://[::1]:80/", "http", "::1"},
      {"http://localhost?x", "http", "localhost"},
      {"pkg:///game.html", "pkg", ""},
      {"mailto:a@b", "mailto", ""},
      {" file:///etc", "file", ""},
      {"no scheme", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(web::SchemeOf(c.address), c.scheme) << c.address;
    EXPECT_EQ(web::HostOf(c.address), c.host) << c.address;
  }
}

}  // namespace
