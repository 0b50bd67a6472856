#pragma once
// Values between page script and the client: what a page's call hands over becomes an
// argument record, and the client's text for a page function becomes its arguments.
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/WebView.h"
#include "web/Variant.h"

namespace web {

// One value as a script engine hands it to the host: strings String, integral numbers that fit
// 32 bits I4, other numbers Double, booleans Bool, everything else Empty.
Variant VariantFromScript(const platform::ScriptValue& value);

// The arguments of one call, in call order, as the record the host reads: last argument first.
ArgumentRecord RecordFromScriptArguments(const std::vector<platform::ScriptValue>& arguments);

// The pieces of text cut at ':' in text order; separators at either end or in runs give no
// empty pieces.
std::vector<std::string> SplitArgumentText(const std::string& text);

// The most pieces one page call takes; longer texts are not sent at all.
constexpr std::size_t kMaxScriptArguments = 8;

// The text of a page notification: the code in decimal and, when format is not null, ':' and
// the formatted text, cut to 63 bytes (never inside a UTF-8 character).
std::string FormatNotification(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string FormatNotificationV(int code, const char* format, va_list arguments)
    __attribute__((format(printf, 2, 0)));

}  // namespace web
