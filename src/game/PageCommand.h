#pragma once
// Reading a JsCallClient call of the game page into what the game window does.
#include <string>

#include "web/Variant.h"

namespace game {

struct PageCommand {
  enum class Kind {
    None,      // no arguments, an unknown code, or a missing or unusable text
    Quit,      // code 1: end the game window at once
    SetPayLink,  // code 4: the first type-12 button's address becomes `text`
    SetTitle,  // code 6: the title becomes title + "-" + `text`
  };
  Kind kind = Kind::None;
  std::string text;
  bool operator==(const PageCommand&) const = default;
};

// The longest text a command takes, in bytes with its terminator (the text travelled in a
// fixed 256-byte field).
constexpr std::size_t kPageTextField = 256;

// The code is the first argument (the record's last element): a string read as a decimal
// number, an Int or UInt its value, any other kind (I4 included) 0. Codes 4 and 6 take their
// text from the second-to-last argument (element 1; with two arguments that is the code
// itself), which must be a string that fits the field.
PageCommand DecodePageCommand(const web::ArgumentRecord& arguments);

// The code of a string argument: leading white space, an optional sign, digits up to the
// first other character; no digits give 0. Saturates at the 32-bit limits.
int ParseCommandCode(const std::string& text);

}  // namespace game
