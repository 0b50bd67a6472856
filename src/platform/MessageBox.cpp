/*
 * Shows a modal GTK message box, or hands the request to a replacement handler when one is set.
 * The types and answers use the MB_ and ID values from the headers.
 */
#include "platform/MessageBox.h"

#include <gtk/gtk.h>

#include "platform/Window.h"

namespace platform {

namespace {
// The translation domain of GTK 3's own texts.
constexpr const char* kToolkitDomain = "gtk30";

MessageBoxHandler& Handler() {
  // A function-local static, so the handler exists on first use from any caller.
  static MessageBoxHandler handler;
  return handler;
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type, const Window* owner) {
  if (Handler()) return Handler()(MessageBoxRequest{text, caption, type, owner});

  // The low four bits choose the buttons: MB_CONFIRM, 0x3101, gives 1, OK and Cancel, and its
  // 0x100 bit makes Cancel the default.
  const bool okCancel = (type & 0xF) == MB_OKCANCEL;
  // Without a display, the answer is that of a closed box.
  if (!gtk_init_check(nullptr, nullptr)) return okCancel ? IDCANCEL : IDOK;

  GtkWindow* parent = owner != nullptr ? owner->NativeWindow() : nullptr;
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s",
                                             text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  // GTK's own labels in the user's language (its message catalogue), with their mnemonics.
  gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext(kToolkitDomain, "_OK"), GTK_RESPONSE_OK);
  if (okCancel) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext(kToolkitDomain, "_Cancel"), GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                    (type & MB_DEFBUTTON2) != 0 ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
  } else {
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  if (response == GTK_RESPONSE_OK) return IDOK;
  // Any response but OK, closing the box included, is Cancel for an OK and Cancel box and OK
  // otherwise.
  return okCancel ? IDCANCEL : IDOK;
}

}  // namespace platform
