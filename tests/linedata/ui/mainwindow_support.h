#pragma once
// Set-up shared by the main window's tests.

namespace zem::test {

// Fresh shared records and window registry, with the main window and the
// windows it opens (line data, statistics, tools) registered.
void startMainWindowTest();

} // namespace zem::test
