#include "vcl/graphics/internal/HanFallback.h"

namespace vcl {
namespace {

struct Choice {
    QString han;
    QString missingDefault;
};

Choice& Chosen()
{
    static Choice choice;
    return choice;
}

} // namespace

void SetHanFallbackFamily(const QString& family, const QString& missingDefault) { Chosen() = {family, missingDefault}; }

const QString& HanFallbackFamily() { return Chosen().han; }

QStringList FormFontFamilies(const QString& name)
{
    const Choice& chosen = Chosen();
    if (chosen.han.isEmpty())
        return {name, QStringLiteral("sans-serif")};
    if (!chosen.missingDefault.isEmpty() && name.compare(chosen.missingDefault, Qt::CaseInsensitive) == 0)
        return {chosen.han};
    return {name, QStringLiteral("sans-serif"), chosen.han};
}

} // namespace vcl
