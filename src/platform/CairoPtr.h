#pragma once
// Owner types for cairo objects: each holds one reference and gives it back when it goes.
// Headers can hold them without including cairo.
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace platform {

struct CairoDestroy {
  void operator()(cairo_t* cr) const;
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* surface) const;
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;

struct CairoRegionDestroy {
  void operator()(cairo_region_t* region) const;
};
using CairoRegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDestroy>;

}  // namespace platform
