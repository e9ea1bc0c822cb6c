#pragma once
// A paint device for tests of the figure replays: it records what is drawn
// in the painter's logical coordinates (twips in the replays) instead of
// drawing it.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <array>
#include <utility>
#include <vector>

namespace zem::test {

// A paint device that records lines, boxes, points, texts and pictures in
// the painter's logical coordinates (here: twips).
struct Drawn {
    std::vector<QLineF> lines;
    std::vector<QRectF> rects;
    std::vector<std::pair<QPointF, double>> points; // position, pen width
    std::vector<std::pair<QPointF, QString>> texts; // baseline origin, text
    std::vector<QRectF> pixmaps;
    std::vector<double> linePens; // pen widths, in the painter's units for a non-cosmetic pen
    // Pen colour and style of each line, and the colour of each text.
    std::vector<QColor> lineColors;
    std::vector<Qt::PenStyle> lineStyles;
    std::vector<QColor> textColors;
};

class RecordingEngine final : public QPaintEngine {
public:
    explicit RecordingEngine(Drawn& d) : QPaintEngine(QPaintEngine::AllFeatures), m_d(d) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_t = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();

    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            m_d.lines.push_back(m_t.map(lines[i]));
            m_d.linePens.push_back(m_pen.widthF());
            m_d.lineColors.push_back(m_pen.color());
            m_d.lineStyles.push_back(m_pen.style());
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawLines(std::array<QLineF, 1>{QLineF(lines[i])}.data(), 1);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_d.rects.push_back(m_t.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_d.rects.push_back(m_t.mapRect(QRectF(rects[i])));
    }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_d.points.emplace_back(m_t.map(points[i]), m_pen.widthF());
    }
    void drawPoints(const QPoint* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_d.points.emplace_back(m_t.map(QPointF(points[i])), m_pen.widthF());
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        m_d.texts.emplace_back(m_t.map(p), item.text());
        m_d.textColors.push_back(m_pen.color());
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { m_d.pixmaps.push_back(m_t.mapRect(r)); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    Drawn& m_d;
    QTransform m_t;
    QPen m_pen;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice() : m_engine(drawn) {}
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&m_engine); }
    Drawn drawn;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 20000;
        case PdmHeight: return 20000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1440;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * devicePixelRatioFScale();
        default: return 1000;
        }
    }

private:
    RecordingEngine m_engine;
};

} // namespace zem::test
