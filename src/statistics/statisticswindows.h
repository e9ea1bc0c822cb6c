#pragma once
// Registers the windows of the statistics part of the program with the
// window registry (role names such as "probit").

namespace zem {

void registerStatisticsWindows();

} // namespace zem
