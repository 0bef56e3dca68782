#pragma once

#include "common/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <random>

// A till of the whole-day simulation: each step is what a screen of the till does with the
// order, shift and day rules, with the choices a customer or operator makes drawn from the
// step's seed. The steps and their answers are listed in sim_till.cpp.
class SimulatedTill {
public:
    SimulatedTill(QSqlDatabase db, QString localDataFolder, QString dayEndFolder, QString cardSettings);

    // Runs one step ("N verb arguments…") and returns its answer line.
    QString step(const QStringList& words);

private:
    struct Product {
        int key = 0;
        bool large = false; // has a large size
        bool meal = false;  // is offered as a meal
        QList<int> ingredients;
    };

    QString kiosk(const QString& id, std::mt19937& random);
    QString counter(const QString& id, std::mt19937& random, const QString& mode);
    QString pay(const QString& id, int orderKey, std::mt19937& random, bool die);
    QString dayEnd(const QString& id, bool dieAfterwards);
    QString rerunDayEnd(const QString& id, int dayKey);
    QString shiftEnd(const QString& id, int closingCents);
    QString safeDrop(const QString& id, int cents);
    QString updateCheck(const QString& id);

    const Product& anyProduct(std::mt19937& random) const;
    // The tenders a customer offers for `total`, as the tender screen takes them; `cashBack`
    // is the cash the card terminal handed out on top.
    struct Tenders;
    Tenders tendersFor(Currency total, std::mt19937& random);
    // A card sale on the terminal simulator, answering as `outcome` says.
    bool cardSale(Currency amount, const QString& outcome, int cashBackCents, Tenders& tenders);
    // The typed amount of `amount` keyed on the tender screen's keypad, digit by digit.
    static Currency keyed(Currency amount);
    QStringList cashCount(int cents) const;

    QSqlDatabase m_db;
    QString m_localData;
    QString m_dayEndFolder;
    QString m_cardSettings;
    QList<Product> m_products;
    int m_operator = 0;
};
