#pragma once

#include "data/dm_main.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

// Benchmarks run headless unless a platform is chosen (QT_QPA_PLATFORM).
inline void useOffscreenScreensUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The middle value of a series of timings.
inline double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A temporary site folder whose shared settings area and message folder stay inside it.
class BenchSite {
public:
    BenchSite()
    {
        qputenv("ORVANTA_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        qputenv("ORVANTA_BUS_DIR", (dir.path() + "/bus").toLocal8Bit());
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// Points the program at the bench site and creates it (databases and start-up rows).
inline std::unique_ptr<Tdm> prepareSite(const BenchSite& site)
{
    AppPaths::setProgramName("Orvanta");
    AppPaths::setSiteFolder(site.path());
    auto module = std::make_unique<Tdm>();
    module->PerformDBChecks();
    return module;
}

// The start the database benchmarks share: headless screens (chosen before the application
// object is made, hence the comma in its initialiser), the application object and a fresh site
// with its data module.
class BenchProgram {
public:
    BenchProgram(int& argc, char** argv)
        : m_app((useOffscreenScreensUnlessSet(), argc), argv), m_dm(prepareSite(m_site))
    {}
    Tdm& dm() { return *m_dm; }
    QString sitePath() const { return m_site.path(); }

private:
    QApplication m_app;
    BenchSite m_site;
    std::unique_ptr<Tdm> m_dm;
};
