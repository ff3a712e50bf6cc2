/*
 * Settles which compiled version of the vector loops runs, by detecting the widest the processor
 * supports and letting an environment setting narrow it.
 */
#include "imaging/vector_targets.h"

#include <cstdlib>
#include <cstring>

namespace quno::detail {

VectorVersion SupportedVectorVersion() {
#if QUNO_HAS_VECTOR_VERSIONS
  __builtin_cpu_init();
  // Widest first: a processor with x86-64-v4 also passes the avx2 test.
  if (__builtin_cpu_supports("x86-64-v4")) return VectorVersion::kAvx512;
  if (__builtin_cpu_supports("avx2")) return VectorVersion::kAvx2;
#endif
  return VectorVersion::kBaseline;
}

VectorVersion VectorVersionFor(const char* setting, VectorVersion supported) {
  if (setting == nullptr) return supported;
  for (const VectorVersion version :
       {VectorVersion::kBaseline, VectorVersion::kAvx2, VectorVersion::kAvx512}) {
    // Relies on the enumerators running from narrowest to widest: "avx512" with kAvx2 supported
    // gives kAvx2.
    if (std::strcmp(setting, VectorVersionName(version)) == 0)
      return version < supported ? version : supported;
  }
  return supported;
}

VectorVersion ActiveVectorVersion() {
  // Initialised once, even under concurrent first calls; later changes to QUNO_VECTOR have no
  // effect.
  static const VectorVersion version =
      VectorVersionFor(std::getenv("QUNO_VECTOR"), SupportedVectorVersion());
  return version;
}

const char* VectorVersionName(VectorVersion version) {
  switch (version) {
    case VectorVersion::kAvx512:
      return "avx512";
    case VectorVersion::kAvx2:
      return "avx2";
    case VectorVersion::kBaseline:
      break;
  }
  return "baseline";
}

}  // namespace quno::detail
