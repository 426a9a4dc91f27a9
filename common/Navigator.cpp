/*
 * Hands out the context's navigator, aborting via qFatal when none was set.
 */
#include "Navigator.h"

#include "AppContext.h"

#include <QtGlobal>

Navigator &navigator(AppContext &context)
{
    Navigator *n = context.navigator();
    if (!n)
        qFatal("No navigator: the shell (or the test) must set one on the context");
    return *n;
}
