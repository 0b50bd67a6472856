// Names and types of the pkg: scheme, without a page.
#include "web/PackageScheme.h"

#include <gtest/gtest.h>

namespace {

TEST(PackageScheme, AddressesNameExactlyOneItem) {
  struct Case {
    std::string uri;
    std::optional<std::string> item;
  } cases[] = {
      {"pkg:///web/index.html", "web/index.html"},
      {"pkg:///Web/Index.HTML", "Web/Index.HTML"},
      {"pkg:///web/a.html?x=1#top", "web/a.html"},
      {"pkg:///web/%E4%B8%AD%20x.png", "web/\xe4\xb8\xad x.png"},
      {"pkg:///web/100%", "web/100%"},
      {"PKG:///a.css", "a.css"},
      {"pkg:///", std::nullopt},
      {"pkg://host/web/a.html", std::nullopt},
      {"pkg:web/a.html", std::nullopt},
      {"file:///web/a.html", std::nullopt},
      {"pkg:///a%00b", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(web::PackageItemFromUri(c.uri), c.item) << c.uri;
}

TEST(PackageScheme, TypesComeFromTheExtension) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {
      {"web/a.html", "text/html"},   {"a.HTM", "text/html"},          {"s.css", "text/css"},
      {"c.js", "text/javascript"},   {"i.png", "image/png"},          {"i.JPG", "image/jpeg"},
      {"i.gif", "image/gif"},        {"i.svg", "image/svg+xml"},      {"d.json", "application/json"},
      {"t.txt", "text/plain"},       {"f.woff2", "font/woff2"},       {"noext", "application/octet-stream"},
      {"dir.v2/file", "application/octet-stream"}, {"x.unknown", "application/octet-stream"},
  };
  // The type follows the extension after a dot in the last path segment, in any case.
  // "dir.v2/file" has its dot only in a directory name, so it gets application/octet-stream.
  for (const Case& c : cases) EXPECT_EQ(web::MimeTypeForItem(c.name), c.type) << c.name;
}

}  // namespace
