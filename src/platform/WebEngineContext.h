#pragma once
// Inside the platform layer only: the engine context that the profile made.
#include "platform/WebRendering.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitDownload WebKitDownload;

namespace platform {

// The shared context (made with a default profile when nothing configured it first).
WebKitWebContext* SharedWebContext();
// How the views of the shared context draw.
const WebRendering& SharedWebRendering();

// Stops a download before it writes anything and tells the view it came from (WebView.cpp).
void RefuseDownload(WebKitDownload* download);

}  // namespace platform
