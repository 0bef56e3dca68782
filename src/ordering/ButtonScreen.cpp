/*
 * Builds a covering dialog whose buttons sit on one contents widget inside a scroll box. The first
 * show queues WMLoadControls on the event loop, where a subclass makes its buttons. They collect
 * in m_buttons, and placeButtons then gives them their geometry and sizes the contents widget.
 * Buttons therefore have to be added before placeButtons is called, and that call has to be
 * repeated when the list changes.
 */
#include "ordering/ButtonScreen.h"

#include "ordering/ButtonGrid.h"
#include "platform/AppPaths.h"
#include "widgets/CoveringScreen.h"
#include "widgets/MoreMark.h"
#include "widgets/PictureLoaders.h"
#include "widgets/TouchButton.h"
#include "widgets/WidgetLook.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

ButtonScreen::ButtonScreen(QWidget* area, const QString& formName)
    : QDialog(area ? area->window() : nullptr), fParentControl(area)
{
    setUpCoveringScreen(*this, area, formName, Qt::white);
    const QPalette pal = palette();

    sBox = new QScrollArea(this);
    sBox->setObjectName(QStringLiteral("sBox"));
    sBox->setFrameShape(QFrame::NoFrame);
    // The contents widget keeps the size placeButtons gives it; a resizable one would be fitted to
    // the viewport by the scroll area instead.
    sBox->setWidgetResizable(false);
    sBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contents = new QWidget;
    m_contents->setAutoFillBackground(true);
    m_contents->setPalette(pal);
    sBox->setWidget(m_contents);
    MoreMark::attach(sBox);
}

void ButtonScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    // Set before the timer is queued, so hiding and showing the screen again cannot build the
    // buttons twice.
    m_loaded = true;
    // The window is visible before the database is read.
    QTimer::singleShot(0, this, &ButtonScreen::WMLoadControls);
}

QPushButton* ButtonScreen::bottomButton(const char* name, const QString& caption, int standardPixmap, QSize size)
{
    auto* button = new QPushButton(style()->standardIcon(QStyle::StandardPixmap(standardPixmap)), caption, this);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    button->setFixedSize(size);
    button->setIconSize(QSize(48, 48));
    button->setCursor(Qt::PointingHandCursor);
    setFontPointSize(button, 18);
    return button;
}

int ButtonScreen::boxWidth() const
{
    return sBox->width() - sBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sBox);
}

// Qt hides a widget when its parent changes, so a button put in through here has to be shown by
// the caller, as addButton does; otherwise placeButtons skips it. The index decides its place in
// the layout order.
TouchButton* ButtonScreen::insertButton(int index, TouchButton* button)
{
    button->setParent(m_contents);
    m_buttons.insert(index, button);
    return button;
}

TouchButton* ButtonScreen::addButton(const QString& caption, int tag, const QString& glyph,
                                     const std::optional<int>& background, int font)
{
    auto* button = insertButton(int(m_buttons.size()), new TouchButton(caption));
    button->setObjectName(QStringLiteral("cmItem%1").arg(tag));
    button->setTag(tag);
    // The font colour counts only together with a background; without one the button keeps its own
    // colours. A stored font value that yields no colour becomes black.
    if (background)
        button->setColours(storedColour(*background), storedColour(font).value_or(QColor(Qt::black)));
    if (!glyph.isEmpty())
        LoadLMDSpeedButtonGlyph(AppPaths::programFolder() + QStringLiteral("Res/Glyphs/") + glyph, button, 64, 64);
    button->show(); // the screen is already visible when its buttons are made
    return button;
}

void ButtonScreen::placeButtons(const ButtonLook& look, int top, bool adjustSpacing, int columns)
{
    // Skipped buttons leave no hole, since positions are dealt out only to those collected here,
    // in list order.
    QList<TouchButton*> placed;
    for (TouchButton* b : m_buttons)
        if (!b->isHidden() && b->tag() > 0)
            placed << b;
    const int width = boxWidth();
    if (columns <= 0)
        columns = ButtonGrid::columnsFor(width, look.width);
    const QList<QRect> rects = ButtonGrid::place(int(placed.size()), width, columns, {look.width, look.height}, top);
    int bottom = top;
    for (int i = 0; i < placed.size(); ++i) {
        TouchButton* b = placed[i];
        b->setGeometry(rects[i]);
        setFontPointSize(b, look.fontSize);
        b->setGlyphLayout(look.glyphLayout);
        if (adjustSpacing) {
            // Measured after setFontPointSize, because the spacing depends on the caption's width
            // in the final font, wrapped at 66 pixels less than the button.
            const QFontMetrics metrics(b->font());
            const QRect extent = metrics.boundingRect(QRect(0, 0, look.width - 66, 10000), Qt::TextWordWrap, b->text());
            b->setSpacing(ButtonGrid::textSpacing(look.width, extent.width()));
        }
        bottom = std::max(bottom, rects[i].bottom());
    }
    // Leaves 64 pixels below the lowest button; with no buttons the height is top + 64.
    m_contents->resize(width, bottom + 64);
}
