#pragma once
// The scripting object a page reaches as window.external. The base knows no method; the game
// window's GameDialogCallback answers JsCallClient.
#include <cstdint>
#include <string>

#include "web/Variant.h"

namespace web {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

class ClientCall {
 public:
  ClientCall() = default;
  virtual ~ClientCall() = default;
  ClientCall(const ClientCall&) = delete;
  ClientCall& operator=(const ClientCall&) = delete;

  // The dispatch id of a method name, or E_NOTIMPL for a name this object does not know.
  virtual HRESULT GetIDsOfNames(const std::string& name, int& dispatchId);
  // Calls the method with the arguments (last argument first).
  virtual HRESULT Invoke(int dispatchId, const ArgumentRecord& arguments);
};

}  // namespace web
