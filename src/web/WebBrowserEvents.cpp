/*
 * Default event handlers that ignore every event, so an owner overrides only the ones it needs.
 */
#include "web/WebBrowserEvents.h"

namespace web {

void WebBrowserEvents::BeforeNavigate2(int, const std::string&) {}
void WebBrowserEvents::TopLevelNavigationStarted(int, const std::string&) {}
void WebBrowserEvents::NavigateComplete2(int, const std::string&) {}
void WebBrowserEvents::DocumentComplete(int, const std::string&) {}

}  // namespace web
