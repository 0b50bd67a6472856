#pragma once
// What a title-strip button of a type does, in words: the name assistive technology reads
// for a button that has neither a tip nor a caption. Empty for types that do nothing here.
#include <string>

namespace game {

std::string GameButtonMeaning(int type);

}  // namespace game
