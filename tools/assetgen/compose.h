// Composed previews for the contact sheet: pictures drawn the way the game draws them, at the places the
// screens put them.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace assetgen {

using SurfacePtr = std::shared_ptr<cairo_surface_t>;

// A picture as a cairo surface; key: a colour to leave out (no mask), or a negative value for none.
SurfacePtr ToSurface(const Picture& picture, int32_t key);

std::vector<std::pair<std::string, SurfacePtr>> ComposeViews(const GameData& data);

}  // namespace assetgen
