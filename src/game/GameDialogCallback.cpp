/*
 * Answers the page's name lookup for JsCallClient only, and passes that call's arguments to the
 * window's handler.
 */
#include "game/GameDialogCallback.h"

namespace game {

web::HRESULT GameDialogCallback::GetIDsOfNames(const std::string& name, int& dispatchId) {
  if (name != "JsCallClient") return web::E_NOTIMPL;
  dispatchId = kJsCallClientId;
  return web::S_OK;
}

web::HRESULT GameDialogCallback::Invoke(int dispatchId, const web::ArgumentRecord& arguments) {
  if (dispatchId == kJsCallClientId && handler_) handler_(arguments);
  return web::S_OK;
}

}  // namespace game
