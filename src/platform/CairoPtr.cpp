/*
 * The deleters behind the owner types in CairoPtr.h, each releasing one cairo reference, so only
 * this file includes cairo.
 */
#include "platform/CairoPtr.h"

#include <cairo.h>

namespace platform {

void CairoDestroy::operator()(cairo_t* cr) const { cairo_destroy(cr); }
void CairoSurfaceDestroy::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
void CairoRegionDestroy::operator()(cairo_region_t* region) const { cairo_region_destroy(region); }

}  // namespace platform
