// Image types as the store reports them: the bits per pixel of the image, named with the image
// kinds of the operations (kGrayImageType, kColourImageType in operations/planes.h).
#pragma once

#include "operations/planes.h"
