// Loops that are also compiled for AVX2: the processor's best version of a function marked
// QUNO_ALSO_FOR_AVX2 is chosen when the program loads. Not part of the public interface
// (imaging.h does not include it).
//
// AVX2 brings no fused multiply-add (nor does the build contract products), so both versions
// round exactly alike; they differ only in how many samples one instruction handles.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define QUNO_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define QUNO_ALSO_FOR_AVX2
#endif
