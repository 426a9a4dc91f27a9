/*
 * Runs the five sandbox test classes one after another in one process and turns their results into
 * a single exit code. Each object lives in its own block, so it is destroyed before the next class
 * starts.
 */
#include "ApiBehaviourTest.h"
#include "LogAndFaultTest.h"
#include "MoneyTest.h"
#include "OperationHistoryTest.h"
#include "SignInTest.h"

#include <QCoreApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Results depend on the time zone only through the sandbox's own fixed zone and clock.
    qputenv("TZ", "UTC");
    int failures = 0;
    {
        SignInTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        ApiBehaviourTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        MoneyTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        OperationHistoryTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        LogAndFaultTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    // The exit code is 1 whenever any class reported failures, whatever their total.
    return failures == 0 ? 0 : 1;
}
