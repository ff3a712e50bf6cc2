// Loops that are also compiled for wider vectors: a function marked QUNO_VECTOR_CLONES exists in
// versions for AVX-512 (x86-64-v4), AVX2 and the baseline, and the processor's best one is chosen
// when the program loads. Not part of the public interface (imaging.h does not include it).
//
// x86-64-v4 has fused multiply-add instructions, but the build never contracts a product and a sum
// into one (-ffp-contract=off): every version rounds exactly alike, and they differ only in how
// many samples one instruction handles.
#pragma once

// GCC on x86-64 Linux; Clang does not clone function templates, and there the baseline is built.
// ThreadSanitizer cannot run the choice of version, which happens before it starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define QUNO_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QUNO_VECTOR_CLONES
#endif
