// The table `levelgen --report` prints: per level its shape, its difficulty
// curve (rings that must move, their travel, crossed links at the start) and
// what its start and chance give away; then the stretch averages and totals.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

/// The report for definitions[i] / answers[i] (true level i + 1).
std::string catalogueReport(const std::vector<std::string>& definitions, const std::vector<std::string>& answers);

}  // namespace levelgen
