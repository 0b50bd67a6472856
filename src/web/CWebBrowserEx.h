#pragma once
// The browser control of both windows: a CWebBrowser with its own host settings controller.
#include "web/CWebBrowser.h"
#include "web/CWebUIController.h"

class CWebBrowserEx : public CWebBrowser {
 public:
  CWebBrowserEx();
  ~CWebBrowserEx() override;

  // Connects the controller to this control. False, with nothing changed, before the control
  // exists. Every successful call turns the 3D border off; the scroll bars only ever go off.
  bool AttachHostUI(bool showScrollBars);
  // Ends the controller's connection.
  void DetachHostUI();

  CWebUIController m_webUI;

 protected:
  void OnDestroyingView() override;
};
