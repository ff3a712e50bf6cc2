/*
 * Checks which vector version is chosen from a setting and the widest version the processor
 * supports, first with made-up pairs, then for the machine running the test.
 */
#include "imaging/vector_targets.h"

#include <gtest/gtest.h>

namespace quno::detail {
namespace {

constexpr VectorVersion kBaseline = VectorVersion::kBaseline;
constexpr VectorVersion kAvx2 = VectorVersion::kAvx2;
constexpr VectorVersion kAvx512 = VectorVersion::kAvx512;

struct VersionCase {
  const char* setting;
  VectorVersion supported;
  VectorVersion expected;
};

// A version is never wider than the processor's, whatever the setting asks for.
TEST(VectorVersionFor, FollowsTheSettingUpToTheProcessor) {
  // Names must match exactly: "AVX2" on a kAvx512 processor is ignored like a null setting and
  // gives kAvx512. A known name is capped, so "avx512" on kAvx2 gives kAvx2.
  const VersionCase cases[] = {
      {nullptr, kAvx512, kAvx512},      {nullptr, kBaseline, kBaseline},
      {"baseline", kAvx512, kBaseline}, {"avx2", kAvx512, kAvx2},
      {"avx512", kAvx512, kAvx512},     {"avx512", kAvx2, kAvx2},
      {"avx2", kBaseline, kBaseline},   {"", kAvx2, kAvx2},
      {"AVX2", kAvx512, kAvx512},       {"avx", kAvx512, kAvx512},
      {"sse2", kAvx2, kAvx2},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(VectorVersionFor(c.setting, c.supported), c.expected)
        << "QUNO_VECTOR=" << (c.setting ? c.setting : "(unset)") << ", processor "
        << VectorVersionName(c.supported);
  }
}

TEST(ActiveVectorVersion, IsOneTheProcessorRuns) {
  // Compares enumerators, so VectorVersion has to stay ordered from narrowest to widest.
  EXPECT_LE(ActiveVectorVersion(), SupportedVectorVersion());
#if !QUNO_HAS_VECTOR_VERSIONS
  EXPECT_EQ(SupportedVectorVersion(), kBaseline);
#endif
}

}  // namespace
}  // namespace quno::detail
