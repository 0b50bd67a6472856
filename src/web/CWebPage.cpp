/*
 * Sends client calls and notifications into the page of the referenced web view. Text arguments
 * are split at ':' and handed to an embedded call script as a data list, and the page's answer
 * becomes a Variant for the caller's callback. Every call returns false until a document with a
 * page has been attached.
 */
#include "web/CWebPage.h"

#include "web/ScriptValues.h"

namespace embedded {
extern const char call_function_js[];
}  // namespace embedded

namespace web {

bool CWebPage::AttachDocument(platform::WebView* document) {
  if (document == nullptr) return false;
  document_ = platform::WebView::Ref(document);
  return true;
}

bool CWebPage::GetScriptObject() const {
  platform::WebView* view = document_.get();
  return view != nullptr && view->HasDocument();
}

bool CWebPage::CallScriptFunction(const std::string& name, ScriptResult result, const std::string& argText) {
  if (!GetScriptObject()) return false;
  std::vector<std::string> pieces = SplitArgumentText(argText);
  // The whole call is refused here, before anything is sent: nine pieces are not cut down to
  // eight.
  if (pieces.size() > kMaxScriptArguments) return false;
  platform::WebView::ScriptArguments arguments;
  arguments.strings["name"] = name;
  arguments.lists["args"] = std::move(pieces);
  document_.get()->CallFunction(embedded::call_function_js, arguments,
                                [result = std::move(result)](bool ok, const platform::ScriptValue& value) {
                                  // A failed call hands the callback an Empty Variant instead of
                                  // converting the returned value.
                                  if (result) result(ok, ok ? VariantFromScript(value) : Variant{});
                                });
  return true;
}

bool CWebPage::NotifyPage(int code, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatNotificationV(code, format, arguments);
  va_end(arguments);
  return CallScriptFunction("ClientCallJs", {}, text);
}

}  // namespace web
