#pragma once
// The renderer's entry table, registered with the host at start-up. Render threads.
#include "hostapi/artisan.h"

namespace qf {

PR_ArtisanEntryPoints artisanEntryPoints();

}  // namespace qf
