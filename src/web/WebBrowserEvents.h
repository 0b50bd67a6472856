#pragma once
// What a browser control tells its owner, keyed by the control's id.
#include <string>

namespace web {

class WebBrowserEvents {
 public:
  virtual ~WebBrowserEvents() = default;
  // A navigation of the control is about to start (its target address). The navigation goes
  // ahead; an owner that ends its window during this call stops it with the window.
  virtual void BeforeNavigate2(int controlId, const std::string& url);
  // The control's top-level document started loading url: unlike BeforeNavigate2, never a
  // frame's navigation.
  virtual void TopLevelNavigationStarted(int controlId, const std::string& url);
  // The control committed to a new document.
  virtual void NavigateComplete2(int controlId, const std::string& url);
  // The document finished loading.
  virtual void DocumentComplete(int controlId, const std::string& url);
};

}  // namespace web
