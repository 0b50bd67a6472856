// Which frames may call window.external: the main document's site and the operator's list.
#include "web/BridgeReach.h"

#include <gtest/gtest.h>

#include "platform/Sites.h"

namespace {

// SiteOfHost lowercases the host and keeps the registrable domain, one label below the public
// suffix, so "a.b.example.co.uk" gives "example.co.uk". An IP address, localhost, a bare suffix
// such as "co.uk" or an empty host has no registrable domain and comes back as the whole
// lowercased host.
TEST(BridgeReach, SiteOfHostByThePublicSuffixList) {
  const struct {
    const char* host;
    const char* site;
  } cases[] = {
      {"www.example.com", "example.com"},
      {"a.b.example.co.uk", "example.co.uk"},
      {"WWW.Example.COM", "example.com"},
      {"example.com", "example.com"},
      {"user.github.io", "user.github.io"},  // a private suffix: each user is a site
      // No registrable domain: the whole host is the site.
      {"127.0.0.1", "127.0.0.1"},
      {"127.0.0.2", "127.0.0.2"},
      {"::1", "::1"},
      {"localhost", "localhost"},
      {"LOCALHOST", "localhost"},
      {"co.uk", "co.uk"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::SiteOfHost(c.host), c.site) << c.host;
}

TEST(BridgeReach, FramesOfTheMainSiteAndOfListedSitesMayCall) {
  // The operator's list is split on spaces and tabs and lowercased, and a leading dot is dropped,
  // so ".cdn.example" is kept as "cdn.example", as the Listed check on the next line confirms.
  const web::BridgeReach reach("partner.example  Portal.Test\t.cdn.example", &platform::SiteOfHost);
  EXPECT_EQ(reach.Listed(), (std::vector<std::string>{"partner.example", "portal.test", "cdn.example"}));
  const struct {
    const char* caller;
    const char* main;
    bool may;
  } cases[] = {
      {"https://game.example.com/x", "https://www.example.com/", true},  // same registrable domain
      {"http://example.com:8080/", "https://www.example.com/", true},    // scheme and port do not count
      {"https://ads.example.net/", "https://www.example.com/", false},
      {"https://example.com.evil.net/", "https://www.example.com/", false},
      {"https://www.partner.example/", "https://www.example.com/", true},  // listed
      {"https://a.b.portal.test/", "https://www.example.com/", true},
      {"https://partner.example.evil/", "https://www.example.com/", false},
      {"http://127.0.0.1:9/", "http://127.0.0.1:8/", true},  // hosts without a domain: the whole host
      {"http://localhost:9/", "http://127.0.0.1:8/", false},
      {"http://127.0.0.2:9/", "http://127.0.0.1:8/", false},
      {"http://127.0.0.1/", "http://localhost/", false},
      {"pkg:///ad.html", "pkg:///game.html", true},
      {"https://www.example.com/", "pkg:///game.html", false},
      {"pkg:///game.html", "https://www.example.com/", false},
      {"file:///game.html", "file:///game.html", false},  // other schemes have no site
      {"about:blank", "https://www.example.com/", false},
      {"data:text/html,x", "https://www.example.com/", false},
      {"", "https://www.example.com/", false},
      {"https://www.example.com/", "about:blank", false},
  };
  // The cases show a caller allowed when its site equals the main document's site or when its host
  // ends in a listed site at a dot. "partner.example.evil" is refused because the listed name is
  // not its ending. pkg: pages match only pkg: pages, and file:, about:, data: and empty callers
  // never match.
  for (const auto& c : cases) EXPECT_EQ(reach.MayCall(c.caller, c.main), c.may) << c.caller << " in " << c.main;
}

TEST(BridgeReach, SitesThePageScriptIsGiven) {
  const web::BridgeReach none("", &platform::SiteOfHost);
  // AllowedSites gives the main document's site, then the listed sites; a pkg: page is represented
  // by "pkg:", and about:blank yields an empty list.
  EXPECT_EQ(none.AllowedSites("https://www.example.com/game"), (std::vector<std::string>{"example.com"}));
  EXPECT_EQ(none.AllowedSites("pkg:///game.html"), (std::vector<std::string>{"pkg:"}));
  EXPECT_EQ(none.AllowedSites("http://127.0.0.1:8000/"), (std::vector<std::string>{"127.0.0.1"}));
  EXPECT_TRUE(none.AllowedSites("about:blank").empty());
  const web::BridgeReach listed("portal.test example.com", &platform::SiteOfHost);
  // With the list "portal.test example.com" and the main site example.com, example.com appears
  // once, so a listed site equal to the main site is not repeated.
  EXPECT_EQ(listed.AllowedSites("https://www.example.com/"), (std::vector<std::string>{"example.com", "portal.test"}));
  // A listed address is one host: nothing else ends in it.
  const web::BridgeReach address("10.0.0.1", &platform::SiteOfHost);
  EXPECT_TRUE(address.MayCall("http://10.0.0.1/", "https://www.example.com/"));
  EXPECT_FALSE(address.MayCall("http://evil.10.0.0.1/", "https://www.example.com/"));
}

}  // namespace
