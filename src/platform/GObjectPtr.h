#pragma once
// Owner types for GLib objects: each holds one reference (or one allocation) and gives it back
// when it goes. The deleters are defined beside GLib, so headers outside the platform layer
// can hold these owners without seeing GLib.
#include <memory>

typedef struct _GError GError;
typedef struct _GBytes GBytes;
typedef struct _GMainLoop GMainLoop;
typedef struct _GSource GSource;
typedef struct _GList GList;

namespace platform {

// Any GObject (widgets, cursors, pixbufs, web views ...): g_object_unref.
struct GObjectUnref {
  void operator()(void* object) const;
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Memory GLib hands over (strings from g_build_filename, g_utf8_make_valid ...): g_free.
struct GFree {
  void operator()(void* memory) const;
};
using GCharPtr = std::unique_ptr<char, GFree>;

struct GErrorFree {
  void operator()(GError* error) const;
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GBytesUnref {
  void operator()(GBytes* bytes) const;
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GMainLoopUnref {
  void operator()(GMainLoop* loop) const;
};
using GMainLoopPtr = std::unique_ptr<GMainLoop, GMainLoopUnref>;

struct GSourceUnref {
  void operator()(GSource* source) const;
};
using GSourcePtr = std::unique_ptr<GSource, GSourceUnref>;

// A list GLib hands over whose items are not ours (g_list_free: the links only).
struct GListFree {
  void operator()(GList* list) const;
};
using GListPtr = std::unique_ptr<GList, GListFree>;

}  // namespace platform
