/*
 * Defines the openform pointer and publishes Topenform with no fields or handlers.
 */
#include "Unit2.h"

Topenform* openform = nullptr;

Topenform::Topenform(TComponent* Owner) : TForm(Owner) {}

const vcl::FormClass& Topenform::FormClass() const
{
    static const vcl::FormClass published("Topenform");
    return published;
}
