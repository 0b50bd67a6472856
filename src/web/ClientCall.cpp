/*
 * A default scripting object that knows no method: both the name lookup and the call answer
 * E_NOTIMPL.
 */
#include "web/ClientCall.h"

namespace web {

HRESULT ClientCall::GetIDsOfNames(const std::string&, int&) { return E_NOTIMPL; }
HRESULT ClientCall::Invoke(int, const ArgumentRecord&) { return E_NOTIMPL; }

}  // namespace web
