// Used in a tree without the engine's clip, document and cipher writers.
#include "writers.h"

namespace assetgen {

std::unique_ptr<ProjectWriters> MakeProjectWriters() {
    return nullptr;
}

}  // namespace assetgen
