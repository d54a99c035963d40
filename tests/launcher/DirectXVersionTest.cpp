/*
 * Checks which version strings DirectXVersionPasses accepts: the second and third numbers decide,
 * so 4.08.01 and 5.09.00 pass while 4.08.00 and 5.08.00 fail, and text without usable numbers or a
 * null pointer fails too.
 */
#include "launcher/DirectXVersion.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

struct Case {
  const char* version;
  bool passes;
};

class DirectXVersion : public ::testing::TestWithParam<Case> {};

TEST_P(DirectXVersion, PassesFromEightPointOne) { EXPECT_EQ(DirectXVersionPasses(GetParam().version), GetParam().passes); }

// The parts count as numbers, not text: 4.8.1 passes without leading zeros. 4.08 needs a third
// part to pass, 4.09 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectXVersion,
    ::testing::Values(Case{"4.09.00.0904", true},   // 9.0c
                      Case{"4.08.01.0810", true},   // 8.1
                      Case{"4.08.00.0400", false},  // 8.0
                      Case{"4.07.00.0700", false},
                      Case{"5.08.00.0400", false},  // the major does not count
                      Case{"5.09.00.0904", true}, Case{"0.08.01", true}, Case{"4.10.00.0000", true},
                      Case{"4.8.1", true}, Case{"4.08", false}, Case{"4.09", true}, Case{"", false},
                      Case{"DirectX", false}, Case{"4.-9.5", false}),
    [](const ::testing::TestParamInfo<Case>& i) { return testsupport::CaseName(i.param.version); });

TEST(DirectXVersionNull, Fails) { EXPECT_FALSE(DirectXVersionPasses(nullptr)); }

}  // namespace
