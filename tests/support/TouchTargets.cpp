/*
 * Walks the buttons below a widget and describes those that break a size rule, so an empty list is
 * a pass. It measures current sizes, so the widget must be laid out first.
 */
#include "TouchTargets.h"

#include <QAbstractButton>
#include <QFontInfo>

namespace {
constexpr int kFingerPixels = 44;
constexpr int kBodyTextPixels = 16;
} // namespace

QStringList tooSmallToTouch(const QWidget* root)
{
    QStringList small;
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // Visibility is judged relative to root, so root itself need not be on the screen.
        if (!b->isVisibleTo(root) || b->inherits("QScrollBar"))
            continue;
        const QString name = b->objectName().isEmpty() ? b->text() : b->objectName();
        if (b->width() < kFingerPixels || b->height() < kFingerPixels)
            small << QStringLiteral("%1 %2x%3").arg(name).arg(b->width()).arg(b->height());
        // Separate from the size test: a 40x50 button with a 14 pixel caption gives two entries.
        if (!b->text().isEmpty() && QFontInfo(b->font()).pixelSize() < kBodyTextPixels)
            small << QStringLiteral("%1 caption %2 px").arg(name).arg(QFontInfo(b->font()).pixelSize());
    }
    return small;
}

QStringList cutCaptions(const QWidget* root)
{
    QStringList cut;
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // An equal width passes: with 120 pixels available, a hint of 120 is fine and 121 is
        // reported.
        if (!b->isVisibleTo(root) || b->text().isEmpty() || b->sizeHint().width() <= b->width())
            continue;
        cut << QStringLiteral("%1 needs %2 px, has %3")
                   .arg(b->objectName().isEmpty() ? b->text() : b->objectName())
                   .arg(b->sizeHint().width())
                   .arg(b->width());
    }
    return cut;
}
