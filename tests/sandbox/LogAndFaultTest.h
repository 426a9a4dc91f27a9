#pragma once

#include <QObject>

// The HTTPS log server, the certificate generator, the fault switches and the controls.
class LogAndFaultTest : public QObject
{
    Q_OBJECT
private slots:
    void logServerKeepsEventsPerDay();
    void logServerKeepsOnlyTheNewestEvents();
    void logServerRefuses_data();
    void logServerRefuses();
    void certificateServesLocalhostAndAddress_data();
    void certificateServesLocalhostAndAddress();
    void certificateMadeOnWorker_data();
    void certificateMadeOnWorker();
    void faults_data();
    void faults();
    void smsCodesAreListed();
    void chipsAreListedWithTheirLimits();
    void configurationIsCompleteAndFresh();
};
