#pragma once

#include <QLocale>

// Gives the test's program the machine locale `name` ("de_DE") while it lives, and puts back the
// one it found.
class LocaleOfTheTill {
public:
    explicit LocaleOfTheTill(const char* name) { QLocale::setDefault(QLocale(QLatin1String(name))); }
    ~LocaleOfTheTill() { QLocale::setDefault(m_before); }
    LocaleOfTheTill(const LocaleOfTheTill&) = delete;
    LocaleOfTheTill& operator=(const LocaleOfTheTill&) = delete;

private:
    const QLocale m_before;
};
