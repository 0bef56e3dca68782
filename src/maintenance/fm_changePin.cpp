#include "maintenance/fm_changePin.h"

#include "data/OperatorPins.h"
#include "data/dm_main.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString typeName(int type)
{
    switch (type) {
    case ltEngineer: return QStringLiteral("engineer");
    case ltManager: return QStringLiteral("manager");
    case ltOperator: return QStringLiteral("operator");
    case ltCustomer: return QStringLiteral("kiosk");
    case ltPrepScreen: return QStringLiteral("display");
    default: return QStringLiteral("type %1").arg(type);
    }
}

} // namespace

TfmChangePin::TfmChangePin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmChangePin"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setFontPixelSize(this, 18);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Whose PIN:"), this));
    lbOperators = new QListWidget(this);
    lbOperators->setObjectName(QStringLiteral("lbOperators"));
    lbOperators->setAccessibleName(QStringLiteral("Operators"));
    for (const OperatorPins::Operator& op : OperatorPins::active(dm->conx())) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(op.name, typeName(op.type)), lbOperators);
        item->setData(Qt::UserRole, op.opId);
        item->setSizeHint(QSize(0, 48));
    }
    lbOperators->setCurrentRow(0);
    left->addWidget(lbOperators, 1);
    layout->addLayout(left, 1);

    // The keys' side keeps its width whatever the message says: nothing moves under a finger.
    auto* keysSide = new QWidget(this);
    keysSide->setFixedWidth(300);
    auto* right = new QVBoxLayout(keysSide);
    right->setContentsMargins(0, 0, 0, 0);
    const auto field = [&](const QString& caption, const char* name) {
        right->addWidget(new QLabel(caption, this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(caption);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMinimumHeight(44);
        right->addWidget(edit);
        return edit;
    };
    edPin = field(QStringLiteral("New PIN:"), "edPin");
    edAgain = field(QStringLiteral("Once more:"), "edAgain");
    // The keys type into the field last tapped, the first one to begin with.
    m_typing = edPin;
    for (QLineEdit* edit : {edPin, edAgain})
        edit->installEventFilter(this);

    // The PIN pad's keys, and one to start a field again.
    auto* keys = new QGridLayout;
    const QStringList captions = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "*", "0", "#"};
    for (int i = 0; i < captions.size(); ++i) {
        const QString key = captions[i];
        auto* button = new QPushButton(key, this);
        button->setObjectName(key == QLatin1String("*")   ? QStringLiteral("cmStar")
                              : key == QLatin1String("#") ? QStringLiteral("cmHash")
                                                          : QStringLiteral("cm") + key);
        button->setMinimumSize(64, 56);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        keys->addWidget(button, i / 3, i % 3);
    }
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("cmClear"));
    clear->setMinimumHeight(56);
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] { m_typing->clear(); });
    keys->addWidget(clear, 4, 0, 1, 3);
    right->addLayout(keys);

    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    lbMessage->setFixedHeight(3 * lbMessage->fontMetrics().lineSpacing()); // nothing moves when it speaks
    right->addWidget(lbMessage);
    auto* buttons = new QHBoxLayout;
    cmSave = new QPushButton(QStringLiteral("Save"), this);
    cmSave->setObjectName(QStringLiteral("cmSave"));
    cmClose = new QPushButton(QStringLiteral("Close"), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    for (QPushButton* button : {cmSave, cmClose}) {
        button->setMinimumSize(120, 56);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    right->addLayout(buttons);
    layout->addWidget(keysSide);
    connect(cmSave, &QPushButton::clicked, this, &TfmChangePin::save);
    connect(cmClose, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(std::max(640, sizeHint().width()), std::max(520, sizeHint().height()));
}

bool TfmChangePin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == edPin || watched == edAgain))
        m_typing = static_cast<QLineEdit*>(watched);
    return QDialog::eventFilter(watched, event);
}

void TfmChangePin::press(const QString& key) { m_typing->insert(key); }

void TfmChangePin::save()
{
    const QListWidgetItem* chosen = lbOperators->currentItem();
    if (!chosen) {
        lbMessage->setText(QStringLiteral("Choose whose PIN to change."));
        return;
    }
    if (edPin->text() != edAgain->text()) {
        lbMessage->setText(QStringLiteral("The two PINs differ: type the new PIN twice."));
        edAgain->clear();
        m_typing = edAgain;
        return;
    }
    QString refusal;
    try {
        refusal = OperatorPins::change(dm->conx(), chosen->data(Qt::UserRole).toInt(), edPin->text(), dm->pinSalt(),
                                       dm->settings().tillName);
    } catch (const std::exception& error) {
        refusal = QString::fromStdString(error.what());
    }
    edPin->clear();
    edAgain->clear();
    m_typing = edPin;
    lbMessage->setText(refusal.isEmpty() ? QStringLiteral("The PIN of %1 is changed.").arg(chosen->text()) : refusal);
}

void ShowChangePin(QWidget* parent)
{
    TfmChangePin screen(parent);
    screen.exec();
}
