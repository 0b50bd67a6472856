/*
 * The deleters behind the owner types in GObjectPtr.h; each makes the one GLib release call its
 * header names, so only this file needs the GLib headers.
 */
#include "platform/GObjectPtr.h"

#include <glib-object.h>

namespace platform {

void GObjectUnref::operator()(void* object) const { g_object_unref(object); }
void GFree::operator()(void* memory) const { g_free(memory); }
void GErrorFree::operator()(GError* error) const { g_error_free(error); }
void GBytesUnref::operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
void GMainLoopUnref::operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
void GSourceUnref::operator()(GSource* source) const { g_source_unref(source); }
void GListFree::operator()(GList* list) const { g_list_free(list); }

}  // namespace platform
