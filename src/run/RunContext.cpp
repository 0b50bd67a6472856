/*
 * Picks the confirmation caption and loads skin bitmaps from the package, reporting only
 * unreadable items.
 */
#include "run/RunContext.h"

namespace run {

std::string RunContext::ConfirmationCaption() const {
  return config.initname.empty() ? exeBaseName : config.initname;
}

bool RunContext::LoadSkinBitmap(const std::string& name, package::Bitmap& bitmap) const {
  const package::Result loaded = config.LoadPackageBitmap(name, bitmap);
  // Any other failure, such as bytes that do not decode, returns false quietly.
  if (loaded.failure == package::Failure::kItemUnreadable && reportImageFailure) reportImageFailure(loaded.failure);
  return static_cast<bool>(loaded);
}

}  // namespace run
