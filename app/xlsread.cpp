// zemxlsread: reads an Excel 97-2003 workbook (.xls) through libfreexl for
// Zem Line's workbook reader, in a process of its own. The library is not
// hardened against damaged files; here a crash, a runaway allocation or an
// endless loop ends only this process, and the program reports the file as
// unreadable.
//
//   zemxlsread PATH         lists the sheets
//   zemxlsread PATH INDEX   gives the cells of sheet INDEX (from 0)
//
// Output on standard output, one item per line; a text is given as its
// byte length followed by a blank and its UTF-8 bytes:
//   S <len> <name>                   a sheet name
//   I <row> <col> <int>              an integer cell (row, col from 0)
//   D <row> <col> <%.17g>            a floating-point cell
//   T <row> <col> <len> <text>       a text, date or time cell
//   END                              the end of a complete answer
// On failure: "E <freexl error code>" and exit status 2.

#include <freexl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

void limitResources()
{
    // Enough for any real workbook; a file that claims more fails here.
    rlimit memory{};
    memory.rlim_cur = memory.rlim_max = static_cast<rlim_t>(1024) * 1024 * 1024;
    setrlimit(RLIMIT_AS, &memory);
    rlimit cpu{};
    cpu.rlim_cur = cpu.rlim_max = 60;
    setrlimit(RLIMIT_CPU, &cpu);
    rlimit core{};
    setrlimit(RLIMIT_CORE, &core);
}

void text(const char* s)
{
    const size_t n = s ? std::strlen(s) : 0;
    std::printf("%zu ", n);
    if (n)
        std::fwrite(s, 1, n, stdout);
    std::putchar('\n');
}

int fail(const void* handle, int code)
{
    std::printf("E %d\n", code);
    if (handle)
        freexl_close(handle);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    limitResources();
    if (argc < 2 || argc > 3)
        return fail(nullptr, FREEXL_NULL_ARGUMENT);
    const void* handle = nullptr;
    int rc = freexl_open(argv[1], &handle);
    if (rc != FREEXL_OK)
        return fail(handle, rc);
    unsigned int count = 0;
    rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK)
        return fail(handle, rc);

    if (argc == 2) {
        unsigned int password = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            return fail(handle, FREEXL_BIFF_OBFUSCATED);
        for (unsigned int i = 0; i < count && i < 65536; ++i) {
            const char* name = nullptr;
            rc = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
            if (rc != FREEXL_OK)
                return fail(handle, rc);
            std::fputs("S ", stdout);
            text(name);
        }
    } else {
        char* end = nullptr;
        const long index = std::strtol(argv[2], &end, 10);
        if (!end || *end || index < 0 || static_cast<unsigned long>(index) >= count)
            return fail(handle, FREEXL_BIFF_ILLEGAL_SHEET_INDEX);
        rc = freexl_select_active_worksheet(handle, static_cast<unsigned short>(index));
        if (rc != FREEXL_OK)
            return fail(handle, rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(handle, &rows, &columns);
        if (rc != FREEXL_OK)
            return fail(handle, rc);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned int c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK)
                    continue;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    std::printf("I %u %u %d\n", r, c, value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    std::printf("D %u %u %.17g\n", r, c, value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    std::printf("T %u %u ", r, c);
                    text(value.value.text_value);
                    break;
                default:
                    break;
                }
            }
        }
    }
    std::puts("END");
    freexl_close(handle);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
