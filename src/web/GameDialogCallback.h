#pragma once
// window.external of the game page: JsCallClient (dispatch id 100) hands the call's arguments
// to the game window.
#include "web/ClientCall.h"

namespace web {

class GameDialogCallback : public ClientCall {
 public:
  static constexpr int kJsCallClientId = 100;

  // Only "JsCallClient", letter case counting.
  HRESULT GetIDsOfNames(const std::string& name, int& dispatchId) override;
  // Id 100 goes to theApp.m_pGameDlg when there is one; the page always sees success.
  HRESULT Invoke(int dispatchId, const ArgumentRecord& arguments) override;
};

}  // namespace web
