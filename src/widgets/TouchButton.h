#pragma once

#include "data/SiteSettings.h"

#include <QAbstractButton>
#include <QColor>
#include <optional>

// The large picture-and-text button of the touch screens: a picture placed left, right, above
// or below a word-wrapped caption, an optional button colour and font colour, and a `tag`
// carrying what the button stands for (a department, a product, a fixed choice).
class TouchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TouchButton(const QString& caption = QString(), QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setGlyphLayout(GlyphLayout layout);
    GlyphLayout glyphLayout() const { return m_layout; }
    // Space between picture and caption.
    void setSpacing(int pixels);
    int spacing() const { return m_spacing; }
    // A flat button in its own colour (nullopt: the standard look).
    void setColours(std::optional<QColor> background, std::optional<QColor> font);
    bool hasOwnColour() const { return m_background.has_value(); }
    // A filler keeps a cell of the grid free: drawn as empty space, never clicked.
    void setFiller(bool filler);
    bool isFiller() const { return m_filler; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag = 0;
    GlyphLayout m_layout = GlyphLayout::Left;
    int m_spacing = 4;
    std::optional<QColor> m_background;
    std::optional<QColor> m_font;
    bool m_filler = false;
};

// A stored colour value (red in the low byte) as a QColor; -1 means "none".
std::optional<QColor> storedColour(int value);
