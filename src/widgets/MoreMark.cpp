#include "widgets/MoreMark.h"

#include "widgets/WidgetLook.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

namespace {

class Mark : public QLabel {
public:
    explicit Mark(QAbstractScrollArea* area) : QLabel(QStringLiteral("\u25BC more"), area), m_area(area)
    {
        setObjectName(QStringLiteral("lbMoreBelow"));
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents); // a tap goes to the button under it
        setStyleSheet(QStringLiteral("QLabel { background: rgba(40, 40, 40, 170); color: white; "
                                     "border-radius: 12px; padding: 4px 16px; }"));
        setFontPixelSize(this, 18);
        QScrollBar* bar = area->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &Mark::refresh);
        connect(bar, &QScrollBar::rangeChanged, this, &Mark::refresh);
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this); // narrower once the scroll bar shows
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched == m_area || watched == m_area->viewport()) &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            refresh();
        return QLabel::eventFilter(watched, event);
    }

private:
    void refresh()
    {
        const QScrollBar* bar = m_area->verticalScrollBar();
        const bool more = bar->maximum() > 0 && bar->value() < bar->maximum();
        if (more) {
            ensurePolished(); // the style sheet's padding counts in the size
            adjustSize();
            const QRect view = m_area->viewport()->geometry();
            move(view.right() - width() - 6, view.bottom() - height() - 6); // clear of centred captions
            raise();
        }
        setVisible(more);
    }

    QAbstractScrollArea* m_area;
};

} // namespace

QLabel* MoreMark::attach(QAbstractScrollArea* area) { return new Mark(area); }
