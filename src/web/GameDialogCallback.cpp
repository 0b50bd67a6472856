/*
 * Maps the one name JsCallClient to its dispatch id and passes calls with that id to the
 * application's game dialog.
 */
#include "web/GameDialogCallback.h"

#include "app/CVorrelApp.h"
#include "game/CGameDialog.h"

namespace web {

HRESULT GameDialogCallback::GetIDsOfNames(const std::string& name, int& dispatchId) {
  if (name != "JsCallClient") return E_NOTIMPL;
  dispatchId = kJsCallClientId;
  return S_OK;
}

HRESULT GameDialogCallback::Invoke(int dispatchId, const ArgumentRecord& arguments) {
  // Other ids, and calls made while there is no dialog, are ignored but still report S_OK.
  if (dispatchId == kJsCallClientId && theApp.m_pGameDlg != nullptr) theApp.m_pGameDlg->HandlePageCommand(arguments);
  return S_OK;
}

}  // namespace web
