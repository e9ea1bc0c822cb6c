// Excel 97-2003 workbooks (.xls), read through libfreexl. The library keeps
// the cells of one sheet at a time; the reader selects a sheet when a cell
// of another one is asked for.

#include "platform/numbertext.h"
#include "platform/workbook_p.h"

#include <QFile>
#include <freexl.h>

namespace zem::workbook_detail {

namespace {

WorkbookError freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return WorkbookError{WorkbookError::FileNotFound, QStringLiteral("File not found")};
    case FREEXL_INSUFFICIENT_MEMORY:
        return tooLarge();
    case FREEXL_BIFF_OBFUSCATED:
        return invalidFormat(QStringLiteral("the workbook is protected by a password"));
    default:
        return invalidFormat();
    }
}

class XlsBackend : public Workbook::Backend {
public:
    ~XlsBackend() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    std::optional<WorkbookError> load(const QString& path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (rc != FREEXL_OK)
            return freexlError(rc);
        unsigned int password = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            return freexlError(FREEXL_BIFF_OBFUSCATED);
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return invalidFormat();
        if (count > static_cast<unsigned int>(MaxSheets))
            return tooLarge();
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                return invalidFormat();
            m_names.append(name ? QString::fromUtf8(name) : QString());
        }
        return std::nullopt;
    }

    QStringList sheetNames() const override { return m_names; }

    WorkbookCell cell(int sheetIndex, int row, int col) override
    {
        WorkbookCell result;
        if (m_selected != sheetIndex) {
            m_selected = -1;
            const int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheetIndex));
            if (rc != FREEXL_OK ||
                freexl_worksheet_dimensions(m_handle, &m_rows, &m_columns) != FREEXL_OK) {
                result.error = freexlError(rc == FREEXL_OK ? FREEXL_ILLEGAL_CELL_ROW_COL : rc);
                return result;
            }
            m_selected = sheetIndex;
        }
        const auto r = static_cast<unsigned int>(row - 1);
        const auto c = static_cast<unsigned int>(col - 1);
        if (r >= m_rows || c >= m_columns)
            return result;
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK)
            return result;
        switch (value.type) {
        case FREEXL_CELL_INT:
            result.text = QString::number(value.value.int_value);
            break;
        case FREEXL_CELL_DOUBLE:
            result.text = plainText(value.value.double_value);
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            result.text = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
            break;
        default:
            break;
        }
        return result;
    }

private:
    const void* m_handle = nullptr;
    QStringList m_names;
    int m_selected = -1;
    unsigned int m_rows = 0;
    unsigned short m_columns = 0;
};

} // namespace

std::unique_ptr<Workbook::Backend> openXls(const QString& path, std::optional<WorkbookError>& error)
{
    auto backend = std::make_unique<XlsBackend>();
    error = backend->load(path);
    if (error)
        return nullptr;
    return backend;
}

} // namespace zem::workbook_detail
