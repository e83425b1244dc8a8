#pragma once

#include "judgeddrive.h"

#include <QString>

namespace korvane {

// The full report's part on the drive's own tests: a test running now, the last self-tests
// (kind, result, power-on hour, first failing block) and the count of its error log. Empty for
// a drive that can neither test itself nor logs errors.
QString selfTestSection(const JudgedDrive& drive);

} // namespace korvane
