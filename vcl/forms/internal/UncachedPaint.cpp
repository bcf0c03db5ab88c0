#include "vcl/forms/internal/UncachedPaint.h"

#include <QPixmapCache>

namespace vcl {

UncachedPaint::UncachedPaint() : limit_(QPixmapCache::cacheLimit()) { QPixmapCache::setCacheLimit(0); }

UncachedPaint::~UncachedPaint() { QPixmapCache::setCacheLimit(limit_); }

} // namespace vcl
