#include "FuzzCheck.h"

#include <QLoggingCategory>

void silenceDiagnostics()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
}

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceDiagnostics();
    return 0;
}
