/*
 * Rejects the QDialog that is the active modal widget on each 10 ms tick between start() and
 * stop(); other modal widgets are left alone.
 */
#include "widgets/ScreenCloser.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

ScreenCloser::ScreenCloser(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [] {
        if (auto* screen = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            screen->done(QDialog::Rejected);
    });
}

void ScreenCloser::start() { m_timer->start(); }

void ScreenCloser::stop() { m_timer->stop(); }
