// Thinning of binary objects to lines one sample wide.
#pragma once

namespace quno {

// Hilditch thinning of the 255 objects of a binary plane; out is written entirely (0 and 255).
void Thinning(const unsigned char* in, unsigned char* out, int xsize, int ysize);

namespace detail {

// Thinning as above, and for every sample the pass (1, 2, ...) that deleted it in passOf (xsize *
// ysize ints), 0 where no pass deleted it. Returns the number of passes that deleted a sample.
int ThinningWithPasses(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                       int* passOf);

}  // namespace detail

}  // namespace quno
