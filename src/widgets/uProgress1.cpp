/*
 * Forwards progress calls to functions looked up at run time in a shared library. Show loads it
 * and fills the function pointers, SetProgress and SetStatus call through them, and Close hides
 * the window, unloads the library and enables the parent again.
 */
#include "widgets/uProgress1.h"

#include "platform/ProductFamily.h"

#include <QWidget>

QString CProgress::libraryFile(const QString& folder) { return folder + QStringLiteral("Gaugel.so"); }

CProgress::~CProgress() { Close(); }

void CProgress::Show(QWidget* parent, const QString& caption, unsigned char styles)
{
    m_parent = parent;
    if (m_parent)
        m_parent->setEnabled(false);
    // After a failed load m_lib stays set, so further calls do not try again until Close has reset
    // it.
    if (!m_lib) {
        m_lib = std::make_unique<QLibrary>(libraryFile(clientRoot()));
        if (m_lib->load()) {
            progShow = reinterpret_cast<decltype(progShow)>(m_lib->resolve("progress_show"));
            progSet = reinterpret_cast<decltype(progSet)>(m_lib->resolve("progress_set"));
            progStatus = reinterpret_cast<decltype(progStatus)>(m_lib->resolve("progress_status"));
        }
    }
    if (progShow)
        progShow(parent ? parent->window() : nullptr, caption.toLocal8Bit().constData(), styles);
}

void CProgress::SetProgress(int current, int total)
{
    if (progSet)
        progSet(current, total);
}

void CProgress::SetStatus(const QString& status)
{
    if (progStatus)
        progStatus(status.toLocal8Bit().constData());
}

void CProgress::Close()
{
    if (libraryLoaded()) {
        if (auto hide = reinterpret_cast<void (*)()>(m_lib->resolve("progress_hide")))
            hide();
        m_lib->unload();
    }
    // The pointers lead into the unloaded library, so they must be cleared with it.
    m_lib.reset();
    progShow = nullptr;
    progSet = nullptr;
    progStatus = nullptr;
    if (m_parent)
        m_parent->setEnabled(true);
}
