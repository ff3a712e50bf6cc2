// Image types as the store reports them: the bits per pixel of the image. An image of any other
// type (1, 4, 16 or 32 bits) is shown but accepted by no operation.
#pragma once

namespace quno {

constexpr int kGrayImageType = 8;
constexpr int kColourImageType = 24;

}  // namespace quno
