// The fonts the screens are drawn in are the program's choice, not the machine's: every
// designed family resolves to the registered family whatever else is installed (the set-up
// installs a desktop's usual fonts, Cantarell among them, so that this is tried).
#include "../support/TempSite.h"

#include "widgets/AdvDialogs.h"
#include "widgets/ProgramFonts.h"
#include "widgets/QNCalendr.h"
#include "widgets/fm_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Every caption of `screen` (labels, buttons, fields) that is drawn in a family other than the
// chosen ones, as "objectName: family".
QStringList captionsInOtherFamilies(QWidget& screen)
{
    const QStringList chosen = {ProgramFonts::sansFamily(), ProgramFonts::monoFamily()};
    QStringList others;
    QList<QWidget*> captions;
    for (QLabel* label : screen.findChildren<QLabel*>())
        captions << label;
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        captions << button;
    for (QLineEdit* field : screen.findChildren<QLineEdit*>())
        captions << field;
    for (QWidget* caption : captions) {
        const QString family = QFontInfo(caption->font()).family();
        if (!chosen.contains(family))
            others << caption->objectName() + QStringLiteral(": ") + family;
    }
    return others;
}

} // namespace

TEST(ProgramFonts, EveryDesignedFamilyResolvesToTheChosenOne)
{
    struct Case {
        const char* designed;
        QString chosen;
    };
    const Case cases[] = {
        {"Segoe UI", ProgramFonts::sansFamily()},
        {"Tahoma", ProgramFonts::sansFamily()},
        {"Arial", ProgramFonts::sansFamily()},
        {"Arial Black", ProgramFonts::sansFamily()},
        {"Arial Rounded MT Bold", ProgramFonts::sansFamily()},
        {"Arial Unicode MS", ProgramFonts::sansFamily()},
        {"Lucida Sans Typewriter", ProgramFonts::monoFamily()},
    };
    for (const Case& c : cases)
        for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            const QFontInfo info(QFont(QLatin1String(c.designed), 12, weight));
            EXPECT_EQ(info.family(), c.chosen) << c.designed << " weight " << weight;
            EXPECT_EQ(info.bold(), weight == QFont::Bold) << c.designed;
        }
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), ProgramFonts::sansFamily());
}

TEST(ProgramFonts, CaptionsOfTheWidgetKitScreensAreDrawnInTheChosenFamilies)
{
    TempSite site;
    site.start();
    QWidget area;
    area.resize(800, 600);

    TMessageForm message("Saved", {"&Ok"}, DialogIcon::Information, "", 40, false, false);
    TMessageForm question(QString("word ").repeated(40), {"&Yes", "&No"}, DialogIcon::Question, "", 40, false, false);
    TfmDialog dialog(&area);
    TQNCalendr dateField;
    struct Screen {
        const char* name;
        QWidget* widget;
    };
    for (const Screen& screen : {Screen{"message", &message}, Screen{"question", &question}, Screen{"dialog", &dialog},
                                 Screen{"date-field", &dateField}}) {
        screen.widget->grab().save(artifactFolder() + QStringLiteral("fonts-%1.png").arg(screen.name));
        EXPECT_EQ(captionsInOtherFamilies(*screen.widget), QStringList()) << screen.name;
    }
}
