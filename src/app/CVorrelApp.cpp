#include "app/CVorrelApp.h"

CVorrelApp theApp;

CVorrelApp::CVorrelApp() = default;
CVorrelApp::~CVorrelApp() = default;

bool CVorrelApp::InitInstance() { return false; }
int CVorrelApp::ExitInstance() { return 0; }
void CVorrelApp::EnsureDesktopEntry() const {}
