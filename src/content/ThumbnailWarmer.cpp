// Placeholder definitions; the real ones replace this file.
#include "content/ThumbnailWarmer.h"

namespace tv::content {

void ThumbnailWarmer::Update() {}

}  // namespace tv::content
