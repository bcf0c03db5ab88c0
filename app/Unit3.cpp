/*
 * Defines the addform pointer and publishes Taddform with no fields or handlers.
 */
#include "Unit3.h"

Taddform* addform = nullptr;

Taddform::Taddform(TComponent* Owner) : TForm(Owner) {}

const vcl::FormClass& Taddform::FormClass() const
{
    static const vcl::FormClass published("Taddform");
    return published;
}
