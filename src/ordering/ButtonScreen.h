#pragma once

#include "data/SiteSettings.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QScrollArea;
class TouchButton;

// What the department and product screens share: they cover the screen area they are given,
// build their buttons once the window is up, and lay them out in rows in a scroll box.
class ButtonScreen : public QDialog {
    Q_OBJECT
public:
    ButtonScreen(QWidget* area, const QString& formName);

    QScrollArea* sBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Builds the screen's buttons; runs once, after the window is on screen.
    virtual void WMLoadControls() = 0;

    // A button in the scroll box with the caption, picture (from Res/Glyphs) and colours.
    TouchButton* addButton(const QString& caption, int tag, const QString& glyph, const std::optional<int>& background,
                           int font);
    // Lays the visible buttons with a tag > 0 out in rows of `columns` (0: as many as the width
    // takes); `adjustSpacing` centres captions.
    void placeButtons(const ButtonLook& look, int top, bool adjustSpacing, int columns = 0);
    // The width buttons are laid out in: the scroll box less its scroll bar, whether or not
    // the bar shows yet, so the last column never ends up under it.
    int boxWidth() const;
    QList<TouchButton*> buttons() const { return m_buttons; }
    TouchButton* insertButton(int index, TouchButton* button);
    // A 200x100 (or `size`) button of the bottom bar with a standard picture.
    QPushButton* bottomButton(const char* name, const QString& caption, int standardPixmap, QSize size = {200, 100});

    QWidget* fParentControl = nullptr;

private:
    QWidget* m_contents = nullptr;
    QList<TouchButton*> m_buttons;
    bool m_loaded = false;
};
