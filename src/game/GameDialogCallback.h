#pragma once
// window.external of the game page: JsCallClient (dispatch id 100) hands the call's arguments
// to the function the game window gave it.
#include <functional>

#include "web/ClientCall.h"
#include "web/Variant.h"

namespace game {

class GameDialogCallback : public web::ClientCall {
 public:
  static constexpr int kJsCallClientId = 100;

  // Receives each JsCallClient call's arguments (last argument first).
  using PageCommandHandler = std::function<void(const web::ArgumentRecord& arguments)>;

  // An empty handler: calls are accepted and go nowhere.
  explicit GameDialogCallback(PageCommandHandler handler = {}) : handler_(std::move(handler)) {}

  // Only "JsCallClient", letter case counting.
  web::HRESULT GetIDsOfNames(const std::string& name, int& dispatchId) override;
  // Id 100 goes to the handler when there is one; the page always sees success.
  web::HRESULT Invoke(int dispatchId, const web::ArgumentRecord& arguments) override;

 private:
  PageCommandHandler handler_;
};

}  // namespace game
