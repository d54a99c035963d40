// The smoothed statistic of one measured quantity: the latest value (level 0) and exponential
// averages of it and of its square with two time constants (levels 1 and 2).
#pragma once

class CProfileStat {
 public:
  static constexpr int kLevels = 3;

  void Reset();
  // Every level takes the value as it is.
  void Seed(double value);
  // Each level keeps keep[i] of its old value and takes the rest from the new one.
  void Add(double value, const double keep[kLevels]);
  // 0 when rounding makes the variance negative.
  double StdDev(int level) const;

  double m_average[kLevels] = {0.0, 0.0, 0.0};
  double m_square[kLevels] = {0.0, 0.0, 0.0};
};
