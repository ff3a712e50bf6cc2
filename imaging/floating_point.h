// Included first by every kernel source: the floating-point rules the exact results depend on,
// held in the sources themselves as well as by the build's flags.
#pragma once

#include <limits>

// No contraction: a fused multiply-add rounds once where the formulas round twice, and changes
// results (every wavelet band, for one). GCC does not read the standard pragma, so it gets its own.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

// The formulas' extended intermediates must hold at least the 64 bits of the x87 format, so that
// the products of the double constants with samples are exact. The steps whose result depends on
// rounding to exactly 64 bits are emulated (imaging/extended_arithmetic.h); what is left gives the
// same bits with the 64-bit format and with IEEE quadruple precision, which the literal-value tests
// check on both.
static_assert(std::numeric_limits<long double>::digits == 64 ||
                  std::numeric_limits<long double>::digits == 113,
              "QUNO's kernels need a long double of 64 bits (x87 extended: GCC or Clang on x86-64 "
              "Linux, MinGW-w64 GCC) or 113 bits (GCC or Clang on aarch64 Linux). MSVC's long "
              "double is a plain double and gives other results.");
