/*
 * Draws the compare view's toolbar glyphs as vector shapes through a QIconEngine, so each icon
 * stays sharp at any size and follows the palette. compareGlyph wraps a GlyphEngine that holds the
 * chosen CompareGlyph in a QIcon. Qt then calls paint directly, or pixmap and scaledPixmap, which
 * paint into a transparent pixmap. paint takes the button-text colour from the application
 * palette, maps the 16 by 16 design grid onto the target rectangle and hands the painter to draw.
 * The static triangle helpers build the arrowheads that draw combines with bars and strokes.
 */
#include "compare/CompareGlyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace lexmint {

namespace {

// Shapes are laid out on a 16 by 16 grid and scaled to the size asked for.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(CompareGlyph glyph) : m_glyph(glyph) {}

    // The state argument is ignored, so on and off icons look the same.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QApplication::palette();
        // Only Disabled gets its own colour; Normal, Active and Selected all use the active
        // ButtonText.
        QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                      QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Translating and then scaling maps grid point (16,16) to the rect's bottom-right corner.
        // For a 24 by 24 rect the factor is 1.5, so grid x 8 lands 12 pixels in.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        // Shapes are filled without an outline unless a case sets a pen. save and restore around
        // draw return the caller's painter unchanged.
        painter->setBrush(colour);
        painter->setPen(Qt::NoPen);
        draw(*painter, colour);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device-independent pixels. At scale 2, a 16 by 16 request gives a 32 by 32 pixmap
    // with ratio 2, painted into the 16 by 16 logical rect.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

    // The glyph is the engine's whole state, so a copy needs nothing else.
    QIconEngine *clone() const override { return new GlyphEngine(m_glyph); }

private:
    static void triangle(QPainter &p, QPointF a, QPointF b, QPointF c)
    {
        const QPointF points[] = {a, b, c};
        p.drawPolygon(points, 3);
    }
    // A downward arrowhead across x 2.5 to 13.5 with its tip at x 8, height below top. down(p,
    // 4.5, 7) spans y 4.5 to 11.5, centred on the grid.
    static void down(QPainter &p, qreal top, qreal height)
    {
        triangle(p, {2.5, top}, {13.5, top}, {8, top + height});
    }
    // The mirror of down: the base lies at bottom and the tip height above it at x 8.
    static void up(QPainter &p, qreal bottom, qreal height)
    {
        triangle(p, {2.5, bottom}, {13.5, bottom}, {8, bottom - height});
    }
    // A leftward arrowhead with its tip at (x, y), 0.6 of size wide and size tall. left(p, 1.5, 8,
    // 11) runs from x 1.5 to 8.1 and y 2.5 to 13.5.
    static void left(QPainter &p, qreal x, qreal y, qreal size)
    {
        triangle(p, {x, y}, {x + size * 0.6, y - size / 2}, {x + size * 0.6, y + size / 2});
    }

    // Most cases fill with the brush paint set. Undo, Accept and Header switch to a pen, and the
    // save and restore in paint undo those changes.
    void draw(QPainter &p, const QColor &colour) const
    {
        switch (m_glyph) {
        case CompareGlyph::Next:
            down(p, 4.5, 7);
            break;
        case CompareGlyph::Previous:
            up(p, 11.5, 7);
            break;
        // Two stacked arrowheads of height 6 whose tops lie 7 apart, shorter than the single
        // arrow's 7 so that both fit on the grid.
        case CompareGlyph::TenForward:
            down(p, 1.5, 6);
            down(p, 8.5, 6);
            break;
        case CompareGlyph::TenBack:
            up(p, 7.5, 6);
            up(p, 14.5, 6);
            break;
        // The arrowhead ends at y 9.5, leaving a gap of 2 above the bar at 11.5.
        case CompareGlyph::Last:
            down(p, 2.5, 7);
            p.drawRect(QRectF(2.5, 11.5, 11, 2));
            break;
        case CompareGlyph::First:
            p.drawRect(QRectF(2.5, 2.5, 11, 2));
            up(p, 13.5, 7);
            break;
        case CompareGlyph::CopyEntry:
            // The arrowhead ends at x 8.1, so the bar starting at 7.5 overlaps it slightly and the
            // two read as one arrow.
            left(p, 1.5, 8, 11);
            p.drawRect(QRectF(7.5, 6.5, 7, 3));
            break;
        case CompareGlyph::CopyAndNext:
            left(p, 1, 5.5, 9);
            p.drawRect(QRectF(6, 4.3, 7, 2.4));
            triangle(p, {8.5, 9.5}, {15, 9.5}, {11.75, 14.5});
            break;
        case CompareGlyph::CopyAll:
            left(p, 0.5, 8, 11);
            left(p, 7.5, 8, 11);
            break;
        // The arc is stroked with a flat-capped pen; then the filled triangle at its start at
        // (4.5, 6.5) forms the arrowhead.
        case CompareGlyph::Undo: {
            QPen pen(colour, 2.0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath arc;
            arc.moveTo(4.5, 6.5);
            arc.cubicTo(8, 3, 14.5, 4.5, 13.5, 9.5);
            arc.cubicTo(13, 12.5, 10, 13.5, 7.5, 13.5);
            p.drawPath(arc);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            triangle(p, {1.5, 8.5}, {2.5, 2.5}, {7.5, 6.5});
            break;
        }
        case CompareGlyph::Accept: {
            QPen pen(colour, 2.4);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const QPointF tick[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
            p.drawPolyline(tick, 3);
            break;
        }
        // A page outline with a filled band at the top and three text lines, each 1 unit thick and
        // centred on its y.
        case CompareGlyph::Header: {
            p.setPen(QPen(colour, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3, 1.5, 10, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(QRectF(3, 1.5, 10, 4));
            for (qreal y : {8.0, 10.5, 13.0})
                p.drawRect(QRectF(5, y - 0.5, 6, 1));
            break;
        }
        case CompareGlyph::ToRight:
            p.drawRect(QRectF(1.5, 6.5, 7, 3));
            triangle(p, {14.5, 8}, {8, 2.5}, {8, 13.5});
            break;
        }
    }

    CompareGlyph m_glyph;
};

} // namespace

QIcon compareGlyph(CompareGlyph glyph)
{
    return QIcon(new GlyphEngine(glyph));
}

} // namespace lexmint
