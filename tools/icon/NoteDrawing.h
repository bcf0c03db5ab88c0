#pragma once
// The program icon: two beamed eighth notes, drawn from simple shapes.

#include "IndexedImage.h"

IndexedImage DrawNoteIcon();
