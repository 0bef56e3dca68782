#pragma once

#include "TempSite.h"

// A temporary site with the demo catalogue loaded.
class DemoSite : public TempSite {
public:
    explicit DemoSite(const QString& settings = QString());
    int productKey(int headOfficeNumber) const; // PID of the product with that SID
};
