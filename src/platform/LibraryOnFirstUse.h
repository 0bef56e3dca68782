#pragma once

#include <QLibrary>
#include <QString>

// A system library the program loads the first time it needs it rather than at every start
// (libcurl with the libraries it brings, libcrypto): its functions by name, and why it could not
// be loaded or lacks one, if so. The library stays loaded once found.
class LibraryOnFirstUse {
public:
    // `what` names the library in the problem text ("The transfer library libcurl").
    LibraryOnFirstUse(const QString& name, int majorVersion, const QString& what);

    // The function `symbol`, cast to `Function`; null (and a problem noted) when missing.
    template <typename Function>
    Function function(const char* symbol)
    {
        auto found = reinterpret_cast<Function>(m_library.resolve(symbol));
        if (!found && m_problem.isEmpty())
            m_problem = m_what + QStringLiteral(" is not the one expected: ") + m_library.errorString();
        return found;
    }

    // Empty when the library and every function asked for were found.
    QString problem() const { return m_problem; }

private:
    QLibrary m_library;
    QString m_what;
    QString m_problem;
};
