/*
 * Blends each new value and its square into running averages, from which the spread is derived
 * without keeping past samples.
 */
#include "core/ProfileStat.h"

#include <cmath>

void CProfileStat::Reset() {
  for (int i = 0; i < kLevels; ++i) m_average[i] = m_square[i] = 0.0;
}

void CProfileStat::Seed(double value) {
  for (int i = 0; i < kLevels; ++i) {
    m_average[i] = value;
    m_square[i] = value * value;
  }
}

void CProfileStat::Add(double value, const double keep[kLevels]) {
  for (int i = 0; i < kLevels; ++i) {
    // With keep 0.9 and a seed of 10, adding 20 gives average 11 and square 130, hence a deviation
    // of sqrt(130 - 121) = 3.
    m_average[i] = (1.0 - keep[i]) * value + keep[i] * m_average[i];
    m_square[i] = (1.0 - keep[i]) * value * value + keep[i] * m_square[i];
  }
}

double CProfileStat::StdDev(int level) const {
  const double variance = m_square[level] - m_average[level] * m_average[level];
  return variance < 0.0 ? 0.0 : std::sqrt(variance);
}
