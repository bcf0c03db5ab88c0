#include "vcl/graphics/internal/HanFallback.h"

namespace vcl {
namespace {

QString& Family()
{
    static QString family;
    return family;
}

} // namespace

void SetHanFallbackFamily(const QString& family) { Family() = family; }

const QString& HanFallbackFamily() { return Family(); }

} // namespace vcl
