#pragma once
// Which addresses from a page may leave the client or show in it. Pages and everything they
// embed are outside input: an address they hand over goes to the desktop, or becomes the game
// address, only when its scheme is one that the use allows. One rule for every such address.
#include <optional>
#include <string>
#include <string_view>

namespace web {

enum class AddressUse {
  NewWindow,    // a page's new window, opened by the desktop: http, https, mailto
  WebPage,      // the pay button's address, a download opened in the browser: http, https
  GameAddress,  // what the launcher hands over: http, https, pkg
  GameView,     // the game view's own document: http, https, pkg, about:blank
};

// The address as it may be used, or nullopt when the use does not allow it. Leading and
// trailing spaces and control characters are dropped and tabs and line breaks removed
// (browsers ignore them too, so "java\tscript:" is still javascript:); the scheme's letter
// case does not count. http and https need "//" and a host without spaces; mailto and pkg
// need something after the colon. Control characters elsewhere refuse the address.
std::optional<std::string> AllowedAddress(std::string_view address, AddressUse use);

// The scheme in lower case ("" when the address has none), after the same clean-up.
std::string SchemeOf(std::string_view address);

// The host of an address with an authority ("scheme://[user@]host[:port]/..."), in lower
// case, without brackets around an IPv6 literal; "" when there is none.
std::string HostOf(std::string_view address);

}  // namespace web
