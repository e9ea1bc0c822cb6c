// The relative results window's graph, legend, exports and line
// customisation.

#include "comparison/rtvoutwindow.h"

#include "platform/grid.h"
#include "results/graphpage.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace zem {

void RtvoutWindow::buildAxisLabels()
{
    RtvoutGraphState& g = m_graphState;
    auto make = [](QWidget* parent, const QString& name) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setFont(parent->font());
        return l;
    };
    for (int i = 0; i < 14; ++i) {
        g.label7[static_cast<std::size_t>(i)] = make(m_picture1, u"Label7_%1"_s.arg(i));
        g.label8[static_cast<std::size_t>(i)] = make(m_picture2, u"Label8_%1"_s.arg(i));
    }
    g.label10 = make(m_picture2, u"Label10"_s);
    g.label11 = make(m_picture2, u"Label11"_s);
    for (int i = 0; i < 11; ++i)
        g.label12[static_cast<std::size_t>(i)] = make(m_picture3, u"Label12_%1"_s.arg(i));
    for (int i = 0; i < 9; ++i)
        g.label13[static_cast<std::size_t>(i)] = make(m_picture4, u"Label13_%1"_s.arg(i));
}

// Code "1": the axes.
void RtvoutWindow::LayoutGraphAxes() {}

// Code "2": the plot coordinates of the lines (Grid4).
void RtvoutWindow::ComputeLineCoordinates() {}

// Code "3": the lines, the legend and the LD marks.
void RtvoutWindow::DrawGraphLines() {}

void RtvoutWindow::SaveResultsAsSpreadsheet() {}
void RtvoutWindow::CopyTables() {}
// Code "5": one printed copy of the table.
void RtvoutWindow::PrintTables() {}
void RtvoutWindow::SaveChartAsBitmap() {}
void RtvoutWindow::CopyGraphic() {}
// Code "6": one printed copy of the graph.
void RtvoutWindow::PrintGraph() {}
// The print button: the print dialog.
void RtvoutWindow::Command9_Click() {}

void RtvoutWindow::Grid3_EnterCell() {}
void RtvoutWindow::Grid3_DblClick() { ComLineColor_Click(); }
void RtvoutWindow::ComLineColor_Click() {}
// Code "8": the Customize line dialog's choice for the legend's current line.
void RtvoutWindow::ApplyCustomLine() {}

} // namespace zem
