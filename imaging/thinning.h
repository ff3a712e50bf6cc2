// Thinning of binary objects to lines one sample wide.
#pragma once

namespace quno {

// Hilditch thinning of the 255 objects of a binary plane; out is written entirely (0 and 255).
void Thinning(const unsigned char* in, unsigned char* out, int xsize, int ysize);

}  // namespace quno
