#include "web/CWebBrowserEx.h"

CWebBrowserEx::CWebBrowserEx() = default;

// The controller ends its connection before the base part takes the view away.
CWebBrowserEx::~CWebBrowserEx() { DetachHostUI(); }

bool CWebBrowserEx::AttachHostUI(bool showScrollBars) {
  if (view_ == nullptr) return false;
  m_webUI.show3DBorder = false;
  if (!showScrollBars) m_webUI.showScrollBars = false;
  m_webUI.ConnectBrowser(view_.get());
  return true;
}

void CWebBrowserEx::DetachHostUI() { m_webUI.ConnectBrowser(nullptr); }

void CWebBrowserEx::OnDestroyingView() { DetachHostUI(); }
