#pragma once
// Calls global functions of the page a browser shows. Arguments travel as data, never as script
// text, and every call reaches the page showing when it is made. Calls are asynchronous: the
// user interface never waits for the page.
#include <cstdarg>
#include <functional>
#include <string>

#include "platform/WebView.h"
#include "web/Variant.h"

namespace web {

class CWebPage {
 public:
  CWebPage() = default;
  virtual ~CWebPage() = default;

  // Takes the document (a browser's get_Document()). Null: false, and the held one stays.
  bool AttachDocument(platform::WebView* document);
  // Whether the held document still exists and shows a page.
  bool GetScriptObject() const;

  // The result of a call: whether the function existed and returned without an exception, and
  // what it returned.
  using ScriptResult = std::function<void(bool called, const Variant& result)>;

  // Calls the page's global function name with the pieces of argText (cut at ':', no empty
  // pieces, at most kMaxScriptArguments) as strings in text order, only if the page has such a
  // function. False when there is no document or too many pieces; the call is then not made.
  // result (may be empty) runs once the page has answered.
  bool CallScriptFunction(const std::string& name, ScriptResult result, const std::string& argText);

  // Sends the page's ClientCallJs the code and, when format is not null, the formatted text
  // (see FormatNotification).
  bool NotifyPage(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

 private:
  platform::WebView::Ref document_;
};

}  // namespace web
