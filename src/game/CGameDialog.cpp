#include "game/CGameDialog.h"

CGameDialog::CGameDialog() : platform::Window(platform::Window::Options{}) {}
CGameDialog::~CGameDialog() = default;

void CGameDialog::HandlePageCommand(const web::ArgumentRecord&) {}
