/*
 * Loads the library in the constructor, where a failure becomes problem text instead of an
 * exception.
 */
#include "platform/LibraryOnFirstUse.h"

LibraryOnFirstUse::LibraryOnFirstUse(const QString& name, int majorVersion, const QString& what)
    : m_library(name, majorVersion), m_what(what)
{
    if (!m_library.load())
        m_problem = what + QStringLiteral(" cannot be loaded: ") + m_library.errorString();
}
