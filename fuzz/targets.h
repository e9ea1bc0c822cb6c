#pragma once
// The fuzz targets: one per reader of outside input. Each takes any bytes,
// runs them through the reader with no window, and must return without a
// crash, a leak, a hang or a runaway allocation. The libFuzzer programs
// (ZEM_BUILD_FUZZ) call them, and so does the replay of the corpora in the
// ordinary tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zem::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

int dataFile(const uint8_t* data, size_t size);
int version1File(const uint8_t* data, size_t size);
int defaultsFile(const uint8_t* data, size_t size);
int textImport(const uint8_t* data, size_t size);
int numberText(const uint8_t* data, size_t size);
int xlsx(const uint8_t* data, size_t size);
int ods(const uint8_t* data, size_t size);
// A whole .xls workbook, read through the reader process beside the program.
int xls(const uint8_t* data, size_t size);
int xlsAnswer(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name; // also the folder of its corpus
    Target run;
};

// Every target, by name.
const std::vector<NamedTarget>& targets();

} // namespace zem::fuzz
