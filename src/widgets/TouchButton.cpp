/*
 * Paints a touch button by hand from the fields its setters store. The setters that change the
 * look call update(), and paintEvent then reads the fields afresh: the plate first, then the
 * picture, then the caption in the room the picture left. Pressing, clicking and the enabled state
 * come from QAbstractButton. storedColour stands apart and turns a stored number into an optional
 * colour.
 */
#include "widgets/TouchButton.h"

#include "widgets/WidgetLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

TouchButton::TouchButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    // The accessible name has "&&" reduced to "&", while text() keeps the raw caption that
    // paintEvent reduces for itself.
    setAccessibleName(QString(caption).replace(QLatin1String("&&"), QLatin1String("&")));
    setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard focus where it was, for example in an entry field.
    setFocusPolicy(Qt::NoFocus);
}

void TouchButton::setGlyphLayout(GlyphLayout layout)
{
    m_layout = layout;
    update();
}

void TouchButton::setSpacing(int pixels)
{
    m_spacing = pixels;
    update();
}

void TouchButton::setColours(std::optional<QColor> background, std::optional<QColor> font)
{
    m_background = background;
    m_font = font;
    update();
}

void TouchButton::setFiller(bool filler)
{
    m_filler = filler;
    // Being disabled is what stops clicks; painting nothing would not be enough.
    setEnabled(!filler);
    setAccessibleName(QString());
    update();
}

QSize TouchButton::sizeHint() const { return {200, 100}; }

void TouchButton::paintEvent(QPaintEvent*)
{
    if (m_filler)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 pixel pen lies outside the path, so the inset keeps the whole outline within
    // the widget.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(frame, 8, 8);
    QColor base = m_background.value_or(QColor(0xF4, 0xF6, 0xF8));
    // Darkened before the fill and the caption's contrast check, so both follow the pressed state.
    if (isDown())
        base = base.darker(120);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, m_background ? base : base.lighter(103));
    fill.setColorAt(1, m_background ? base : base.darker(108));
    p.fillPath(path, fill);
    p.setPen(QPen(m_background ? base.darker(130) : QColor(0xA0, 0xA8, 0xB0), 1.5));
    p.drawPath(path);

    const QPixmap picture = icon().pixmap(iconSize());
    QRect content = rect().adjusted(8, 6, -8, -6);
    QRect textRect = content;
    // The picture takes a strip on its side and textRect gives that strip up. With Centre textRect
    // stays whole, so the caption is drawn over the picture.
    if (!picture.isNull()) {
        const QSize ps = picture.size();
        QRect pr(QPoint(0, 0), ps);
        switch (m_layout) {
        case GlyphLayout::Left:
            pr.moveCenter(QPoint(content.left() + ps.width() / 2, content.center().y()));
            textRect.setLeft(pr.right() + m_spacing);
            break;
        case GlyphLayout::Right:
            pr.moveCenter(QPoint(content.right() - ps.width() / 2, content.center().y()));
            textRect.setRight(pr.left() - m_spacing);
            break;
        case GlyphLayout::Top:
            pr.moveCenter(QPoint(content.center().x(), content.top() + ps.height() / 2));
            textRect.setTop(pr.bottom() + 2);
            break;
        case GlyphLayout::Bottom:
            pr.moveCenter(QPoint(content.center().x(), content.bottom() - ps.height() / 2));
            textRect.setBottom(pr.top() - 2);
            break;
        case GlyphLayout::Centre: pr.moveCenter(content.center()); break;
        }
        p.drawPixmap(pr, picture);
    }
    QString caption = text();
    // "&&" is parked as \x01 while single ampersands are removed, then returns as one: "Fish &&
    // Chips" prints as "Fish & Chips" and "&Save" as "Save".
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const QColor text =
        m_font.value_or(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A caption in a colour that does not stand out from the button's own is made readable.
    p.setPen(m_background && isEnabled() ? readableOn(base, text) : text);
    // A long caption is set smaller until it fits the button.
    QFont f = font();
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The wrapped caption must lie strictly inside textRect. The size drops a point at a time and
    // stops at 7; what still sticks out is cut off by the clip.
    while (f.pointSize() > 7 && !textRect.contains(QFontMetrics(f).boundingRect(textRect, flags, caption), true))
        f.setPointSize(f.pointSize() - 1);
    p.setFont(f);
    p.setClipRect(textRect);
    p.drawText(textRect, flags, caption);
}

std::optional<QColor> storedColour(int value)
{
    if (value < 0)
        return std::nullopt;
    // For example 33023 is 0x0080FF: red 255, green 128, blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
