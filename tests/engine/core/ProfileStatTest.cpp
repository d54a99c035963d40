/*
 * Checks a running statistic that holds an average and an average of squares at several smoothing
 * levels, from which the standard deviation is derived.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ProfileStat.h"

TEST(ProfileStatTest, SeedTakesTheValueAtEveryLevelAndResetClears) {
  CProfileStat stat;
  stat.Seed(3.0);
  for (int i = 0; i < CProfileStat::kLevels; ++i) {
    EXPECT_DOUBLE_EQ(stat.m_average[i], 3.0);
    EXPECT_DOUBLE_EQ(stat.m_square[i], 9.0);
  }
  EXPECT_DOUBLE_EQ(stat.StdDev(1), 0.0);
  stat.Reset();
  for (int i = 0; i < CProfileStat::kLevels; ++i) {
    EXPECT_DOUBLE_EQ(stat.m_average[i], 0.0);
    EXPECT_DOUBLE_EQ(stat.m_square[i], 0.0);
  }
}

TEST(ProfileStatTest, AddKeepsTheGivenShareOfEachLevel) {
  CProfileStat stat;
  stat.Seed(2.0);
  const double keep[CProfileStat::kLevels] = {0.0, 0.5, 0.75};
  // Each level becomes keep * old + (1 - keep) * new. With 0.75 the average is 1.5 + 1 = 2.5 and
  // the square 0.75 * 4 + 0.25 * 16 = 7.
  stat.Add(4.0, keep);
  EXPECT_DOUBLE_EQ(stat.m_average[0], 4.0);
  EXPECT_DOUBLE_EQ(stat.m_average[1], 3.0);
  EXPECT_DOUBLE_EQ(stat.m_average[2], 2.5);
  EXPECT_DOUBLE_EQ(stat.m_square[0], 16.0);
  EXPECT_DOUBLE_EQ(stat.m_square[1], 10.0);
  EXPECT_DOUBLE_EQ(stat.m_square[2], 7.0);
  // Level 1: variance 10 - 9 = 1.
  EXPECT_DOUBLE_EQ(stat.StdDev(1), 1.0);
  EXPECT_DOUBLE_EQ(stat.StdDev(2), std::sqrt(7.0 - 6.25));
}

TEST(ProfileStatTest, StdDevOfANegativeVarianceIsZero) {
  CProfileStat stat;
  stat.m_average[1] = 2.0;
  stat.m_square[1] = 3.0;  // less than the average squared
  // The variance is 3 - 4 = -1, whose square root would be NaN. Rounding can cause this when the
  // values hardly differ.
  EXPECT_DOUBLE_EQ(stat.StdDev(1), 0.0);
}
